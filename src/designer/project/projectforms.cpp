/*
 * Commands that add, copy, rename, reorder, delete and revert the project's forms, plus the rules
 * and messages they share for form names and files. Each command first returns early while a build
 * runs (RefusedDuringBuild). It then checks the name with IsValidFormName, FreeFormName and
 * FormFilesThere, changes the files in ProjectDir through gate or CopyFile, and keeps
 * DesignFormStore, BuildFormStore and the FormList m_forms in step. The event filter on the name
 * field drops characters a name can't hold and renames on Enter. The commands share ProjectDir,
 * SelectedObjectIndex and the two stores as global state.
 */
#include "designer/project/projectforms.h"

#include "builder/exebuilder.h"
#include "builder/scriptrefs.h"
#include "common/sytax.h"
#include "designer/designerservices.h"
#include "designer/designerstate.h"
#include "designer/formio/formbridge.h"
#include "designer/formio/offscreenform.h"
#include "designer/guarded.h"
#include "designer/messages.h"
#include "designer/project/buildguard.h"
#include "designer/project/formlist.h"
#include "designer/project/projectcommands.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "designer/surface/objectnames.h"
#include "platform/filegate.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "projectfiles/formfile.h"
#include "projectfiles/inibox.h"
#include "projectfiles/projectconfig.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>

namespace vrl {

namespace {

// Only ASCII letters count, so a name with Cyrillic or other non-Latin letters is refused.
bool isLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The path in ProjectDir of the form's file with that extension, matched without regard to case,
// so "main" finds an existing Main.vnf.
QString formFile(const QString &name, QLatin1StringView ext)
{
    return resolveCaseInsensitive(ProjectDir, name + ext);
}

// Temples/Def plus the extension in the program folder, with both steps matched without regard to
// case: the blank form a new form starts from.
QString defaultFormFile(QLatin1StringView ext)
{
    return resolveCaseInsensitive(resolveCaseInsensitive(ProgramDir, QStringLiteral("Temples")),
                                  QStringLiteral("Def") + ext);
}

// Loads a file into a store; a file that cannot be read leaves an empty store of that name.
void loadStore(TIniBox &box, const QString &name, const QString &file)
{
    try {
        box.loadFile(name, file);
    } catch (const Exception &e) {
        // The failure is only logged; the caller goes on with an empty form of that name.
        LogLine(e.message());
        box.ini(name);
    }
}

// Hides the "Loading..." panel on every way out.
struct LoadingPanel {
    // Shown on construction and hidden in the destructor, so an exception thrown while the form
    // loads still hides the panel.
    explicit LoadingPanel(DesignerServices *m) : main(m) { main->ShowLoadingPanel(); }
    ~LoadingPanel() { main->HideLoadingPanel(); }
    DesignerServices *main;
};

} // namespace

// For example "Form_1" passes, while "1Form", "_a", "Форма" and the empty string fail.
bool IsValidFormName(const QString &text)
{
    if (text.isEmpty() || !isLetter(text[0]))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (!isLetter(text[i]) && !(text[i] >= u'0' && text[i] <= u'9') && text[i] != u'_')
            return false;
    return true;
}

// This checks keystrokes only; NewForm and RenameForm check the whole text again with
// IsValidFormName. For example, "7" is dropped at caret 0 but accepted at caret 3.
bool FormNameKeyAccepted(QChar c, int caretPosition)
{
    if (isLetter(c) || c == u'_')
        return true;
    return caretPosition > 0 && c >= u'0' && c <= u'9';
}

QStringList FormFilesThere(const QString &folder, const QString &name)
{
    QStringList files;
    for (const QLatin1StringView ext : {formfile::kDesignExt, formfile::kBuildExt}) {
        const QFileInfo file(resolveCaseInsensitive(folder, name + ext));
        // exists() follows links, so a link whose target is gone would read as absent; isSymLink
        // still counts it. Files come out in order: design file, then build file.
        if (file.exists() || file.isSymLink())
            files << file.filePath();
    }
    return files;
}

// The plain name when it is free. Otherwise the loop tries name1, name2 and so on with no upper
// bound, and stops at the first free one. For example, if Main.vnb is in the folder, "Main"
// becomes "Main1".
QString FreeFormName(const QString &folder, const QString &name, const QStringList &listed)
{
    const auto taken = [&](const QString &candidate) {
        return IndexOfString(candidate, listed) >= 0 || !FormFilesThere(folder, candidate).isEmpty();
    };
    if (!taken(name))
        return name;
    for (int n = 1;; ++n)
        if (const QString candidate = name + QString::number(n); !taken(candidate))
            return candidate;
}

QString DeleteFormQuestion(const QString &name, const QStringList &files)
{
    if (files.isEmpty())
        return QStringLiteral("Удалить форму \"%1\"? Ее файлов в папке проекта нет.").arg(name);
    // Only file names are shown, not full paths. For example, files /p/A.vnf and /p/A.vnb are
    // listed as "A.vnf" and "A.vnb" on separate lines.
    QStringList names;
    for (const QString &file : files)
        names << QFileInfo(file).fileName();
    return QStringLiteral("Удалить форму \"%1\" вместе с ее файлами?\n%2").arg(name, names.join(u'\n'));
}

QString CarryFormNameQuestion(const QString &old, const QString &name, const QStringList &scripts)
{
    // arg with two strings fills every occurrence of %1 and %2, so both names appear in both
    // sentences of the question.
    const QStringList shown = shownLines(scripts, 20);
    return QStringLiteral("Форма \"%1\" теперь называется \"%2\". Прежнее имя формы есть в сценариях:\n%3\n"
                          "Заменить в них \"%1\" на \"%2\"?")
        .arg(old, name, shown.join(u'\n'));
}

void ShowReferenceProblems(QWidget *parent, const QString &projectDir, const QStringList &forms)
{
    // The resource files on record in the project folder go into the check together with the form
    // names.
    const ReferenceProblems problems = CheckProjectReferences(projectDir, forms, StoredResFiles(projectDir));
    if (problems.empty())
        return;
    const QStringList shown = shownLines(problems.all(), 20);
    messageBox(parent, QStringLiteral("Vorlane VRL"),
               QStringLiteral("Программа собрана, но в ней не все на месте:\n%1").arg(shown.join(u'\n')),
               QMessageBox::Ok, QMessageBox::Warning);
}

// The main window is the parent, so Qt deletes this object with it. m_forms refers to the
// designer's form list for the whole life of this object.
ProjectForms::ProjectForms(DesignerServices *main)
    : QObject(main->MainWindow())
    , m_main(main)
    , m_forms(main->formList())
{
    setObjectName(QStringLiteral("ProjectForms"));
    m_edit = m_forms.NameField();
    m_edit->installEventFilter(this);
    // Both labels stay hidden; NewFormAsked takes only their text, as the caption and prompt of
    // its input box.
    Label29 = new QLabel(QStringLiteral("Новая форма"), main->MainWindow());
    Label29->setObjectName(QStringLiteral("Label29"));
    Label29->hide();
    Label30 = new QLabel(QStringLiteral("Название формы:"), main->MainWindow());
    Label30->setObjectName(QStringLiteral("Label30"));
    Label30->hide();
}

bool ProjectForms::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_edit) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter is consumed so the field does nothing else with it. The rename runs inside
        // runGuarded.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            runGuarded([this] { RenameForm(); });
            return true;
        }
        // Typed characters only; editing keys and shortcuts pass.
        const QString text = key->text();
        // A refused character is swallowed. Keys without text, or with text that is not printable,
        // such as Backspace, arrows and Ctrl shortcuts, reach the field unchanged.
        if (text.size() == 1 && text[0].isPrint() && !FormNameKeyAccepted(text[0], m_edit->cursorPosition()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool ProjectForms::refuseName(const QString &name)
{
    // Always returns false, so callers can write "return refuseName(...)".
    messageBox(m_main->MainWindow(), QStringLiteral("Error"), u'"' + name + QStringLiteral("\" - is not correct name!"),
               QMessageBox::Ok, QMessageBox::Critical);
    return false;
}

bool ProjectForms::refuseFilesThere(const QString &name, const QStringList &files)
{
    QStringList shown;
    for (const QString &file : files)
        shown << QFileInfo(file).fileName();
    messageBox(m_main->MainWindow(), QStringLiteral("Vorlane VRL"),
               QStringLiteral("Форму нельзя назвать \"%1\": в папке проекта уже есть файлы %2 формы, которая не "
                              "входит в проект, и они останутся как есть. Выберите другое имя.")
                   .arg(name, shown.join(QStringLiteral(", "))),
               QMessageBox::Ok, QMessageBox::Warning);
    return false;
}

bool ProjectForms::NewForm()
{
    if (RefusedDuringBuild())
        return false;
    const QString asked = m_edit->text();
    // A name already in the list is refused outright, with no renaming. Only files left by forms
    // outside the list lead to a new name.
    if (IndexOfString(asked, m_main->FormNames()) >= 0 || !IsValidFormName(asked))
        return refuseName(asked);
    // Files of a form outside the list (one that did not load) are never written over.
    const QString name = FreeFormName(ProjectDir, asked, m_main->FormNames());
    if (name != asked)
        messageBox(m_main->MainWindow(), QStringLiteral("Vorlane VRL"),
                   QStringLiteral("В папке проекта уже есть файлы формы \"%1\", которая не входит в проект; они "
                                  "останутся как есть. Новая форма названа \"%2\".")
                       .arg(asked, name),
                   QMessageBox::Ok, QMessageBox::Information);
    TForm2 *surface = m_main->surface();
    m_main->ShowRightPanel(RightPanel::Forms);
    m_forms.Append(name);
    // The project's files for the new form start as copies of the blank form. The stores are
    // filled from the same blank files, not from these copies.
    CopyFile(defaultFormFile(formfile::kDesignExt), joinPath(ProjectDir, name + formfile::kDesignExt));
    CopyFile(defaultFormFile(formfile::kBuildExt), joinPath(ProjectDir, name + formfile::kBuildExt));
    loadStore(DesignFormStore(), name, defaultFormFile(formfile::kDesignExt));
    loadStore(BuildFormStore(), name, defaultFormFile(formfile::kBuildExt));
    surface->ClearCTRL();
    SelectedObjectIndex = 0;
    // The list's selection still names the form on the surface.
    m_main->forms().SaveINI(surface, QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    // Append put the new form last, so switching to the last entry shows it. SelectedObjectIndex
    // is set to 0 again after the switch.
    m_forms.SwitchToForm(m_forms.Count() - 1);
    SelectedObjectIndex = 0;
    return true;
}

bool ProjectForms::NewFormAsked()
{
    if (RefusedDuringBuild())
        return false;
    QString name;
    // Cancelling the box returns false with no message. An accepted name goes through Edit1, so
    // NewForm checks it like a typed one.
    if (!inputQuery(m_main->MainWindow(), Label29->text(), Label30->text(), name))
        return false;
    m_main->ShowRightPanel(RightPanel::Forms);
    m_edit->setText(name);
    return NewForm();
}

bool ProjectForms::CopyForm()
{
    if (RefusedDuringBuild())
        return false;
    const QString base = m_main->CurrentFormName();
    const QStringList forms = m_main->FormNames();
    QString copy;
    // copy starts empty, so the loop runs at least once. For example, with base "Main" and Main_1
    // taken, the copy is named "Main_2".
    for (int n = 1; copy.isEmpty() || IndexOfString(copy, forms) >= 0 || !FormFilesThere(ProjectDir, copy).isEmpty(); ++n)
        copy = base + u'_' + QString::number(n);
    // The surface is written into the base form's files first, so the copy includes edits that
    // were not saved yet.
    m_main->forms().WriteFormFiles(m_main->surface(), base);
    const QString design = joinPath(ProjectDir, copy + formfile::kDesignExt);
    const QString build = joinPath(ProjectDir, copy + formfile::kBuildExt);
    // The base form's stores are saved to the copy's file paths. Those files are then loaded back
    // into stores under the copy's name.
    BuildFormStore().saveFile(base, build);
    DesignFormStore().saveFile(base, design);
    DesignFormStore().put(copy);
    BuildFormStore().put(copy);
    loadStore(DesignFormStore(), copy, design);
    loadStore(BuildFormStore(), copy, build);
    m_forms.Append(copy);
    return true;
}

bool ProjectForms::RenameForm()
{
    if (RefusedDuringBuild())
        return false;
    const QString old = m_main->CurrentFormName();
    const QString name = m_edit->text();
    if (name == old)
        return true;
    QStringList others = m_main->FormNames();
    // The form being renamed is left out of the comparison. A rename that changes only the case,
    // such as "main" to "Main", is therefore not refused as a duplicate of itself.
    others.removeAt(m_forms.CurrentIndex());
    if (!IsValidFormName(name) || IndexOfString(name, others) >= 0)
        return refuseName(name);
    // Files of that name other than the form's own (a rename may change only the case) belong to
    // a form outside the list: they are never written over.
    QStringList theirs;
    // FormFilesThere matches without regard to case, so it can return the form's own files. Those
    // are excluded, and only other forms' files block the rename.
    for (const QString &file : FormFilesThere(ProjectDir, name))
        if (file != formFile(old, formfile::kDesignExt) && file != formFile(old, formfile::kBuildExt))
            theirs << file;
    if (!theirs.isEmpty())
        return refuseFilesThere(name, theirs);
    // The user renamed the form: its own files take the name, never over a file that is there
    // (the gate refuses that); missing files are not renamed.
    for (const QLatin1StringView ext : {formfile::kDesignExt, formfile::kBuildExt}) {
        const QString file = formFile(old, ext);
        const QFileInfo own(file);
        if (!own.exists() && !own.isSymLink())
            continue;
        // A move the gate refuses is only logged, and the rename of the form in the list goes
        // ahead anyway.
        if (const GateResult moved = gate::move(file, joinPath(ProjectDir, name + ext), Why::userAgreed({file})); !moved)
            LogLine(moved.message);
    }
    m_forms.Rename(m_forms.CurrentIndex(), name);
    // The list of deleted objects names its form. It follows the rename so those objects stay with
    // this form.
    if (sameText(m_main->surface()->Deleted.Form(), old))
        m_main->surface()->Deleted.FormRenamed(name);
    if (sameText(m_main->forms().BrokenForm(), old)) {
        // A form that was not loaded whole is taken from its renamed files, never saved over them.
        FormBridge::ReadFormFiles(name, ProjectDir);
    } else {
        SaveProject();
    }
    // This runs after the save, so every form is in its files before scripts are searched and
    // rewritten.
    offerToCarryName(old, name);
    m_main->ListBox1Click();
    return true;
}

void ProjectForms::offerToCarryName(const QString &old, const QString &name)
{
    const QList<ProjectScript> naming = ScriptsNamingForm(ProjectScripts(ProjectDir, m_main->FormNames()), old);
    if (naming.isEmpty())
        return;
    QStringList shown;
    for (const ProjectScript &script : naming)
        shown << script.shownName();
    // No is the default button, so Enter leaves the scripts unchanged.
    if (messageBox(m_main->MainWindow(), QString::fromUtf8(kRenameFormCaption), CarryFormNameQuestion(old, name, shown),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The forms' event lists change in their design copies, which are written and from which
    // the build copies are made again; the shown form is loaded from its design copy after.
    QStringList forms;
    for (const ProjectScript &script : naming) {
        // A script with no form is a file of its own. Its lines are rewritten whole, in cp1251,
        // through an atomic write.
        if (script.form.isEmpty()) {
            const QString file = joinPath(ProjectDir, fromStoredPath(script.file));
            writeFileAtomically(file, toCp1251(joinLines(RenameFormInLines(script.lines, old, name))));
            LogLine(QStringLiteral("Form name \"%1\" carried into %2").arg(name, script.file));
            continue;
        }
        TVirtualIniFile &store = DesignFormStore().ini(script.form);
        // Object sections run from 1 to the object count. Only sections whose Name matches the
        // script's object get their event list rewritten.
        for (int i = 1, count = formfile::objectCount(store); i <= count; ++i) {
            const QString section = formfile::objectSection(i);
            if (!sameText(store.readString(section, formfile::key::Name, QString()), script.object))
                continue;
            const QString prefix(formfile::eventListPrefix(script.event));
            WriteIniList(store, section, prefix, RenameFormInLines(ReadIniList(store, section, prefix), old, name));
        }
        // forms collects each form once, so each design file is written and rebuilt only once,
        // however many of its scripts changed.
        if (!forms.contains(script.form))
            forms << script.form;
    }
    for (const QString &form : std::as_const(forms)) {
        DesignFormStore().saveFile(form, joinPath(ProjectDir, form + formfile::kDesignExt));
        RemakeBuildCopy(m_main->forms().io(), form);
        LogLine(QStringLiteral("Form name \"%1\" carried into the scripts of form \"%2\"").arg(name, form));
    }
}

bool ProjectForms::MoveForm(int step)
{
    if (RefusedDuringBuild())
        return false;
    const int from = m_forms.CurrentIndex();
    const int to = from + step;
    // A move past either end, or with nothing selected, changes nothing and still returns true.
    // For example, step -1 on the first form gives to = -1.
    if (from < 0 || to < 0 || to >= m_forms.Count())
        return true;
    m_forms.Move(from, to);
    m_forms.Select(to);
    // The new order is written to the project's form list file right away.
    writeProjectFormList(joinPath(ProjectDir, kProjectFormListFile), m_main->FormNames());
    return true;
}

bool ProjectForms::DeleteForm()
{
    if (RefusedDuringBuild())
        return false;
    if (m_forms.Count() <= 1)
        return false;
    // With no selection (index -1) the first form is taken.
    const int row = std::max(0, m_forms.CurrentIndex());
    const QString name = m_forms.FormNames().at(row);
    // The form's own files, as the question names them; only those go.
    QStringList files;
    for (const QLatin1StringView ext : {formfile::kDesignExt, formfile::kBuildExt})
        if (const QString file = formFile(name, ext); QFileInfo(file).isFile() || QFileInfo(file).isSymLink())
            files << file;
    // Nothing brings a deleted form back: the user confirms first, and Enter keeps it.
    if (messageBox(m_main->MainWindow(), QString::fromUtf8(kDeleteFormCaption), DeleteFormQuestion(name, files),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    const Why agreed = Why::userAgreed(files);
    for (const QString &file : std::as_const(files))
        if (const GateResult removed = gate::removeFile(file, agreed); !removed)
            LogLine(removed.message);
    m_forms.Remove(row);
    // Resources named after the form itself only: "Res\A.*" for form A, not Res\Arrow.ico; what
    // the rest of the project uses stays.
    const QString res = resolveCaseInsensitive(ProjectDir, QStringLiteral("Res"));
    const QStringList resFiles = objectResFiles(res, name);
    QStringList going;
    for (const QString &file : askToDeleteResFiles(m_main->MainWindow(), resFiles, m_main->ResourcePlaces(resFiles)))
        going << joinPath(res, file);
    const Why listed = Why::userAgreed(going);
    for (const QString &file : std::as_const(going))
        if (const GateResult removed = gate::removeFile(file, listed); !removed)
            LogLine(removed.message);
    // The form is gone, and with it what its deleted objects left to be removed at its save:
    // their files go unless the rest of the project uses them.
    m_main->surface()->CommitDeleted();
    // The entry above the deleted one is selected. Deleting row 0 selects the form that moved up
    // into row 0.
    m_forms.Select(row > 0 ? row - 1 : 0);
    m_main->ListBox1Click();
    m_forms.ShowCurrentName();
    return true;
}

bool ProjectForms::CanRevert()
{
    return m_main->forms().CanRevert(m_main->surface());
}

void ProjectForms::RevertForm()
{
    if (RefusedDuringBuild())
        return;
    if (!CanRevert()) {
        m_main->ShowStatus(0, QStringLiteral("Вернуть нечего: форма не менялась после сохранения."));
        return;
    }
    // The panel is painted at once so it shows before the form loads.
    const LoadingPanel panel(m_main);
    m_main->PaintLoadingPanel();
    TForm2 *surface = m_main->surface();
    surface->ClearCTRL();
    SelectedObjectIndex = 0;
    // No object is current afterwards: the inspector leaves the pages of the object it showed,
    // and the status bar tells the size the form has again, not that of a drag before.
    const auto refresh = qScopeGuard([this] {
        m_main->SetProp();
        m_main->ShowFormSize();
    });
    // Objects deleted since the last save come back with the rest of the form.
    m_main->forms().PutBackDeleted(surface);
    m_main->forms().LoadForm(surface, QStringLiteral("DEF"));
}

void ProjectForms::ShowFormList()
{
    if (RefusedDuringBuild())
        return;
    m_main->ShowRightPanel(RightPanel::Forms);
    // The form on the surface is written into the stores under "DEF" as the panel appears, as
    // NewForm does before it switches forms.
    m_main->forms().SaveINI(m_main->surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
}

} // namespace vrl
