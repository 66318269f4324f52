#include "designer/project/loadproject.h"

#include "builder/form6.h"
#include "builder/projectbuild.h"
#include "builder/vartemp.h"
#include "common/sytax.h"
#include "designer/designerservices.h"
#include "designer/designerstate.h"
#include "designer/formio/archivprogress.h"
#include "designer/formio/formbridge.h"
#include "designer/guarded.h"
#include "designer/messages.h"
#include "designer/named.h"
#include "designer/project/formlist.h"
#include "designer/project/projectforms.h"
#include "designer/project/recentprojects.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/safepath.h"
#include "projectfiles/formfile.h"
#include "projectfiles/inibox.h"
#include "projectfiles/packedproject.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QVBoxLayout>

#include <exception>
#include <vector>

namespace vrl {

namespace {

const QString kDefaultFormName = QStringLiteral("MainForm");

void say(const std::function<void(const QString &)> &f, const QString &text)
{
    if (f)
        f(text);
}

// Every doubled separator of either kind made single, "\" read as a separator.
QString collapseSeparators(QString path)
{
    path = fromStoredPath(path.trimmed());
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    return path;
}

bool fileThere(const QString &folder, const QString &name)
{
    return QFileInfo::exists(resolveCaseInsensitive(folder, name));
}

// A form file directly in the project folder: no separator, extension exactly ".vnf" or ".vnb".
bool isFormFileEntry(const QString &path)
{
    return !path.contains(u'/')
        && (path.endsWith(QLatin1String(formfile::kDesignExt)) || path.endsWith(QLatin1String(formfile::kBuildExt)));
}

QString baseOf(const QString &name)
{
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// The names of a form list: blank lines skipped, names that are no plain file names dropped
// with a log line, each form once (the first entry wins).
QStringList cleanFormList(const QStringList &lines, const std::function<void(const QString &)> &logLine)
{
    QStringList names;
    for (const QString &line : lines) {
        const QString name = trim(line);
        if (name.isEmpty())
            continue;
        if (!isPlainName(name)) {
            say(logLine, QStringLiteral("Form \"%1\" of the form list is no form name; it is dropped").arg(name));
            continue;
        }
        if (IndexOfString(name, names) < 0)
            names << name;
    }
    return names;
}

// What the user is told at the opening of a project about forms that could not be read and are
// left out of its form list: one line per form, "\"Name\": why".
QString LeftOutFormsMessage(const QStringList &forms)
{
    return QStringLiteral("Эти формы не удалось открыть, и они не вошли в проект:\n%1\n\nИх файлы остались в папке "
                          "проекта как были; новая форма не запишет поверх них.")
        .arg(forms.join(u'\n'));
}

// A form whose design file is gone leaves the list; its build file stays, since it may be the
// last copy of the form's objects, and nothing of a project's folder goes without a question.
// No new form takes its name while it is there.
void noteOrphanBuildFile(const QString &folder, const QString &name)
{
    const QString build = resolveCaseInsensitive(folder, name + formfile::kBuildExt);
    if (QFileInfo(build).isFile())
        LogLine(QStringLiteral("Form \"%1\" has no design file; it is left out of the form list and its build file %2 "
                               "is kept").arg(name, build));
}

// What a replace broken off by a crash left in the folder, put right, and the user told.
void recoverBrokenReplace(QWidget *parent, const QString &folder)
{
    const QString told = RecoverBrokenReplace(folder);
    if (!told.isEmpty())
        messageBox(parent, QStringLiteral("Vorlane VRL"), told, QMessageBox::Ok, QMessageBox::Information);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The rows of the settings table in their order: section, key and the value's text.
struct SettingRow {
    const char *section;
    const char *key;
    QString (*value)(const ProjectSettings &);
};

const SettingRow kSettingRows[] = {
    {"Compil", "ShowError", [](const ProjectSettings &s) { return boolText(s.Compil.ShowError); }},
    {"Compil", "Autorun.INF", [](const ProjectSettings &s) { return boolText(s.Compil.AutorunINF); }},
    {"Compil", "NotAddNoFixResource", [](const ProjectSettings &s) { return boolText(s.Compil.NotAddNoFixResource); }},
    {"Compil", "UpxLevel", [](const ProjectSettings &s) { return QString::number(s.Compil.UpxLevel); }},
    {"Compil", "Upx", [](const ProjectSettings &s) { return boolText(s.Compil.Upx); }},
    {"Compil", "MenuStyle", [](const ProjectSettings &s) { return boolText(s.Compil.MenuStyle); }},
    {"Editor", "GridSize", [](const ProjectSettings &s) { return QString::number(s.Editor.GridSize); }},
    {"Compil", "MagicQuites", [](const ProjectSettings &s) { return boolText(s.Compil.MagicQuites); }},
    {"InfoFile", "Write", [](const ProjectSettings &s) { return boolText(s.InfoFile.Write); }},
    {"Security", "Use", [](const ProjectSettings &s) { return boolText(s.Security.Use); }},
    {"Security", "L", [](const ProjectSettings &s) { return s.Security.L; }},
    {"Security", "P", nullptr},   // the password is held, never shown
    {"InfoFile", "SkinName", [](const ProjectSettings &s) { return s.InfoFile.SkinName; }},
    {"InfoFile", "UseSkin", [](const ProjectSettings &s) { return boolText(s.InfoFile.UseSkin); }},
    {"InfoFile", "HueOffset", [](const ProjectSettings &s) { return QString::number(s.InfoFile.HueOffset); }},
    {"InfoFile", "SkinDialogs", [](const ProjectSettings &s) { return boolText(s.InfoFile.SkinDialogs); }},
    {"InfoFile", "StayOnTop", [](const ProjectSettings &s) { return boolText(s.InfoFile.StayOnTop); }},
    {"Loading", "Image", [](const ProjectSettings &s) { return s.Loading.Image; }},
    {"Loading", "ImageTransparent", [](const ProjectSettings &s) { return boolText(s.Loading.ImageTransparent); }},
    {"Loading", "NoProgress", [](const ProjectSettings &s) { return boolText(s.Loading.NoProgress); }},
    {"Loading", "Color", [](const ProjectSettings &s) { return QString::number(s.Loading.Color); }},
    {"Loading", "Show", [](const ProjectSettings &s) { return boolText(s.Loading.Show); }},
    {"Loading", "ShowImage", [](const ProjectSettings &s) { return boolText(s.Loading.ShowImage); }},
    {"Loading", "ToTray", [](const ProjectSettings &s) { return boolText(s.Loading.ToTray); }},
    {"Cursors", "UserCursor", [](const ProjectSettings &s) { return boolText(s.Cursors.UserCursor); }},
    {"Cursors", "CursorName", [](const ProjectSettings &s) { return s.Cursors.CursorName; }},
    {"Cursors", "HandCursor", [](const ProjectSettings &s) { return boolText(s.Cursors.HandCursor); }},
    {"Cursors", "HandName", [](const ProjectSettings &s) { return s.Cursors.HandName; }},
    {"CharSet", "CharSet", [](const ProjectSettings &s) { return QString::number(s.CharSet.CharSet); }},
};

void appendListRows(QList<ProjectSettingRow> &rows, const QString &section, const QStringList &items)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        rows.append({section + u'.' + QString::number(i + 1), items[i]});
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// --- files ------------------------------------------------------------------------------------

QString UniqueFormFileName(const QString &folder, const QString &name, const QString &ext,
                           const std::function<bool(const QString &)> &taken)
{
    if (!fileThere(folder, name))
        return name;
    const QString base = baseOf(name);
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (fileThere(folder, candidate + formfile::kDesignExt) || fileThere(folder, candidate + formfile::kBuildExt))
            continue;
        if (taken && taken(candidate))
            continue;
        return candidate + ext;
    }
}

QString UniqueTabName(const QTabBar *tabs, const QString &name)
{
    const auto hasTab = [tabs](const QString &text) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == text)
                return true;
        return false;
    };
    QString result = name;
    for (int n = 1; hasTab(result); ++n)
        result += QString::number(n);
    return result;
}

QStringList CheckUnpackTargets(const TStreamDirector &container, const QString &folderIn)
{
    const QString folder = withoutTrailingSlash(folderIn);
    QStringList paths;
    for (const TStreamItem &item : container.Items()) {
        const QString path = packedEntryPath(item.Name);
        if (path.isEmpty())
            throw EFCreateError(unsafeEntryMessage(item.Name));
        const QString target = joinPath(folder, path);
        if (!pathStaysInside(target, folder)) {
            // The name is sound; a link already in the folder would take the file elsewhere.
            const QString link = linkOnTheWay(target, folder);
            throw EFCreateError(link.isEmpty() ? unsafeEntryMessage(item.Name)
                                               : QStringLiteral("Проект нельзя распаковать в папку \"%1\": \"%2\" - "
                                                                "символическая ссылка, и файл \"%3\" попал бы за "
                                                                "пределы папки проекта.")
                                                     .arg(QDir::toNativeSeparators(folder),
                                                          QDir::toNativeSeparators(link), toStoredPath(path)));
        }
        paths << path;
    }
    return paths;
}

void UnpackProject(const TStreamDirector &container, const QString &folderIn, const UnpackObserver &observer,
                   const UnpackRules &rules)
{
    const QString folder = withoutTrailingSlash(folderIn);
    const std::vector<TStreamItem> &items = container.Items();
    const bool merging = !rules.replaceProject;

    // Every entry's place is checked before anything is written.
    const QStringList paths = CheckUnpackTargets(container, folder);

    // Replacing, the folder's own entries go: nothing there under them is in the way.
    QStringList going, goingNames;
    if (!merging) {
        going = ProjectOwnEntries(folder);
        for (const QString &entry : std::as_const(going))
            goingNames << QFileInfo(entry).fileName();
    }
    const auto isGoing = [&](const QString &relative) { return goingNames.contains(relative.section(u'/', 0, 0)); };

    // Merging, forms arriving under a name the folder already has get one free name for both files.
    QStringList incoming;
    QStringList newNames;   // parallel to incoming
    if (merging) {
        for (const QString &path : std::as_const(paths))
            if (isFormFileEntry(path) && IndexOfString(baseOf(path), incoming) < 0)
                incoming << baseOf(path);
        QStringList claimed;
        for (const QString &base : std::as_const(incoming)) {
            QString name = base;
            if (fileThere(folder, base + formfile::kDesignExt) || fileThere(folder, base + formfile::kBuildExt)) {
                const QString file = UniqueFormFileName(folder, base + formfile::kDesignExt, formfile::kDesignExt,
                                                        [&](const QString &candidate) {
                                                            return IndexOfString(candidate, incoming) >= 0
                                                                || IndexOfString(candidate, claimed) >= 0;
                                                        });
                name = baseOf(file);
                claimed << name;
            }
            newNames << name;
        }
    }
    const auto renamed = [&](const QString &form) {
        const int i = IndexOfString(form, incoming);
        return i < 0 ? form : newNames[i];
    };

    // Where each entry lands. A file or folder there whose name differs only in case is the one
    // meant (one name on a Windows machine, and the one the designer finds), so no twin is
    // made; replacing, the project's own folders are new and keep their names.
    const QStringList ownFolders{QString(kProjectResFolder), QString(kProjectTempFolder), QStringLiteral("Package")};
    const auto landing = [&](const QString &path) {
        if (!merging && ownFolders.contains(path.section(u'/', 0, 0)))
            return path;
        return QDir(folder).relativeFilePath(resolveCaseInsensitive(folder, path));
    };
    QStringList targets;
    for (size_t i = 0; i < items.size(); ++i) {
        const QString &path = paths[qsizetype(i)];
        if (items[i].Name == kProjectFormListFile) {
            targets << QString(kProjectFormListFile);
        } else if (isFormFileEntry(path)) {
            const QString base = baseOf(path);
            targets << renamed(base) + path.mid(base.size());
        } else {
            targets << landing(path);
        }
    }

    // Files of the folder that stay as they are: its settings when merging into the open
    // project, those an incoming file would not change, and those of other content when the
    // user keeps them.
    QList<bool> keep(qsizetype(items.size()), false);
    QStringList changed;
    QList<qsizetype> changedItems;
    const QString settingsFile = QString(kProjectTempFolder) + u'/' + QString(kProjectConfigFile);
    const QString iconFile = QString(kProjectTempFolder) + QStringLiteral("/Project.ico");
    for (size_t i = 0; i < items.size(); ++i) {
        const QString &target = targets[qsizetype(i)];
        if (items[i].Name == kProjectFormListFile || isFormFileEntry(paths[qsizetype(i)]) || isGoing(target))
            continue;
        QFile there(joinPath(folder, target));
        if (!QFileInfo(there).isFile())
            continue;
        if (rules.keepSettings && (sameText(target, settingsFile) || sameText(target, iconFile))) {
            keep[qsizetype(i)] = true;
            continue;
        }
        if (there.open(QIODevice::ReadOnly) && there.readAll() == items[i].Stream.value_or(QByteArray())) {
            keep[qsizetype(i)] = true;
            continue;
        }
        const QString shown = toStoredPath(target);
        changed << (target == paths[qsizetype(i)] ? shown
                                                  : QStringLiteral("%1 (входящий файл: %2)").arg(shown, toStoredPath(paths[qsizetype(i)])));
        changedItems << qsizetype(i);
    }
    if (!changed.isEmpty() && rules.replaceChanged && !rules.replaceChanged(changed))
        for (const qsizetype i : std::as_const(changedItems))
            keep[i] = true;

    // The new project is made whole beside the folder's files before any of them is touched.
    ProjectStaging staging(folder);
    for (const QString &sub : ownFolders) {
        const QString there = landing(sub);
        if (isGoing(there) || !QFileInfo::exists(joinPath(folder, there)))
            staging.makeFolder(there);
    }
    QStringList added;
    for (const size_t i : unpackOrder(paths)) {
        if (keep[qsizetype(i)])
            continue;
        const TStreamItem &item = items[i];
        const QString &target = targets[qsizetype(i)];
        say(observer.showStep, toStoredPath(target));
        QByteArray bytes = item.Stream.value_or(QByteArray());
        if (item.Name == kProjectFormListFile) {
            QStringList names;
            for (const QString &form : cleanFormList(splitLines(fromCp1251(bytes)), observer.logLine))
                names << renamed(form);
            const QString listFile = joinPath(folder, kProjectFormListFile);
            if (merging && QFileInfo::exists(listFile))
                names = cleanFormList(readProjectFormList(listFile) + names, observer.logLine);
            bytes = toCp1251(joinLines(names));
        } else if (isFormFileEntry(target) && target != paths[qsizetype(i)] && IndexOfString(baseOf(target), added) < 0) {
            added << baseOf(target);
        }
        staging.writeFile(target, bytes);
    }
    staging.commit(going);
    for (const QString &form : std::as_const(added))
        say(observer.formAdded, form);
}

void RemoveSaveLeftovers(const QString &projectDir)
{
    // The files the designer saves into the project folder and its Temp folder; a packed
    // project is saved into the project folder unless the user chooses another.
    const std::pair<QString, QStringList> places[] = {
        {projectDir, {QStringLiteral("*.vnf"), QStringLiteral("*.vnb"), QStringLiteral("*.vln"), kProjectFormListFile,
                      QStringLiteral("Menu.exe"), QStringLiteral("Autorun.inf"), QStringLiteral("Project.$$$")}},
        {resolveCaseInsensitive(projectDir, kProjectTempFolder),
         {kProjectConfigFile, QStringLiteral("Project.ico"), QStringLiteral("VarPath.ini"), QStringLiteral("Menu.exe")}},
    };
    QStringList removed;
    for (const auto &[folder, targets] : places)
        removed << removeSaveLeftovers(folder, targets);
    // Files copied into Res and Package (resources, default package scripts) are written the
    // same way, into any folder below them.
    for (const QString &folder : {QString(kProjectResFolder), QStringLiteral("Package")})
        removed << removeSaveLeftoversBelow(resolveCaseInsensitive(projectDir, folder));
    for (const QString &path : std::as_const(removed))
        LogLine(QStringLiteral("Removed what a broken-off save left: ") + path);
}

void RequireWritableProjectFolder(const QString &folder)
{
    const QFileInfo info(folder);
    const QFileInfo list(resolveCaseInsensitive(folder, kProjectFormListFile));
    if (!info.exists() || (info.isWritable() && (!list.exists() || list.isWritable())))
        return;
    throw EReadOnlyProjectFolder(QStringLiteral("В папку \"%1\" нельзя записывать, а проект открывается только из "
                                                "папки, доступной для записи: скопируйте его в другую папку и "
                                                "откройте оттуда.")
                                     .arg(QDir::toNativeSeparators(folder)));
}

// --- settings ---------------------------------------------------------------------------------

QList<ProjectSettingRow> ProjectSettingRows(const ProjectSettings &settings)
{
    QList<ProjectSettingRow> rows;
    for (const SettingRow &row : kSettingRows)
        if (row.value)
            rows.append({QLatin1String(row.section) + u'.' + QLatin1String(row.key), row.value(settings)});
    appendListRows(rows, QStringLiteral("AlwaysToAdd"), settings.AlwaysToAdd);
    appendListRows(rows, QStringLiteral("Plugins"), settings.Plugins);
    return rows;
}

ProjectSettings CurrentProjectSettings()
{
    if (!designerServices)
        return {};
    ProjectSettings s = designerServices->forms().io().ProjectSettingsFromControls();
    if (TForm2 *surface = designerServices->surface()) {
        s.Editor.GridSize = surface->SizeCtrl1->GridSize();
        s.Compil.MenuStyle = surface->MenuStyle;
    }
    s.Compil.MagicQuites = MagicQuotes;
    return s;
}

// --- the dialog -------------------------------------------------------------------------------

TLoadProject::TLoadProject(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LoadProject"));
    setWindowTitle(QStringLiteral("Выберите папку для проекта:"));
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    sDirectoryEdit1 = new QLineEdit(this);
    sDirectoryEdit1->setObjectName(QStringLiteral("sDirectoryEdit1"));
    sDirectoryEdit1->setMinimumWidth(360);
    Button3 = button(this, "Button3", QStringLiteral("..."));
    Button3->setFixedWidth(32);
    row->addWidget(sDirectoryEdit1, 1);
    row->addWidget(Button3);
    column->addLayout(row);
    CheckBox1 = new QCheckBox(QStringLiteral("Копировать переменные среды"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    column->addWidget(CheckBox1);

    Label2 = new QLabel(QStringLiteral("В папке найден проект VLN. Удалить его файлы (%1)? Другие файлы в папке останутся.")
                            .arg(ProjectOwnEntriesText()),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QVBoxLayout(Panel1);
    panel->addWidget(named<QLabel>("Label1", QStringLiteral("Загрузка проекта, подождите..."), Panel1));
    panel->addWidget(named<QLabel>("Label3", QStringLiteral("Выгружаемый файл:"), Panel1));
    Label4 = new QLabel(Panel1);
    Label4->setObjectName(QStringLiteral("Label4"));
    panel->addWidget(Label4);
    Panel1->hide();
    column->addWidget(Panel1);

    auto *buttons = new QHBoxLayout;
    Button1 = button(this, "Button1", QStringLiteral("Принять"));
    Button2 = button(this, "Button2", QStringLiteral("Отмена"));
    Button1->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    column->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, [this] {
        const QScopedValueRollback accepting(m_userAccepting, true);
        Button1Click();
    });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // FormCreate.
    AskBeforeWipe = true;
}

void TLoadProject::showEvent(QShowEvent *event)
{
    FormActivate();
    QDialog::showEvent(event);
}

void TLoadProject::FormActivate()
{
    const qsizetype doubled = vrl::ProjectDir.indexOf(QLatin1String("//"));
    if (doubled >= 0)
        vrl::ProjectDir.remove(doubled, 1);
    sDirectoryEdit1->setText(QDir::toNativeSeparators(ProposedFolder.isEmpty() ? vrl::ProjectDir : ProposedFolder));
    Panel1->hide();
    // The progress panel of the last open made the dialog taller: without it the dialog has
    // its own height again instead of an empty band.
    layout()->activate();
    resize(width(), sizeHint().height());
}

void TLoadProject::Button2Click()
{
    reject();
}

void TLoadProject::Button3Click()
{
    const QString folder = fileDialog(this, FileDialogKind::Folder, QStringLiteral("Button3"), windowTitle(),
                                      sDirectoryEdit1->text());
    if (!folder.isEmpty())
        sDirectoryEdit1->setText(QDir::toNativeSeparators(folder));
}

void TLoadProject::showStep(const QString &text)
{
    Label4->setText(text);
    if (isVisible())
        Label4->repaint();
}

void TLoadProject::Button1Click()
{
    const QString typed = collapseSeparators(sDirectoryEdit1->text());
    if (typed.isEmpty())
        return;
    const QString folder = withoutTrailingSlash(QDir(typed).absolutePath());
    sDirectoryEdit1->setText(QDir::toNativeSeparators(folder));
    // The folder as a replace broken off there should have left it, before it is looked at.
    recoverBrokenReplace(this, folder);

    // The user's own click is answered with a plain message; the callers that accept the
    // dialog at once report the error themselves.
    const auto refuse = [&](const Exception &e, const QString &unchanged) {
        const QString project = OpenFolderOnly ? folder : PackedFileName;
        QString text = QStringLiteral("Не удается открыть проект \"%1\":\n%2").arg(QDir::toNativeSeparators(project), e.message());
        if (!unchanged.isEmpty())
            text += u'\n' + unchanged;
        if (!m_userAccepting)
            throw EFCreateError(text);
        LogLine(e.message());
        messageBox(this, QStringLiteral("Vorlane VRL"), text, QMessageBox::Ok, QMessageBox::Critical);
        Panel1->hide();
        done(Unreadable);
    };

    // A packed project that cannot be read or would write outside the folder, and a folder that
    // cannot be written (opening writes the form list back), are refused before the folder is
    // touched.
    std::optional<TStreamDirector> container;
    try {
        if (!OpenFolderOnly) {
            showStep(QStringLiteral("Loading general data..."));
            container = readPackedProjectFile(PackedFileName);
            showStep(QStringLiteral("Load finalization..."));
            CheckUnpackTargets(*container, folder);
        }
        RequireWritableProjectFolder(folder);
    } catch (const Exception &e) {
        if (!m_userAccepting)
            throw;
        refuse(e, {});
        return;
    }
    if (container) {
        // A project in the folder is replaced (its own files only) or merged with; other
        // files of the folder that the packed project would change are asked about.
        const bool projectThere = QFileInfo::exists(joinPath(folder, kProjectFormListFile));
        UnpackRules rules;
        if (projectThere) {
            Panel1->show();
            rules.replaceProject = AskBeforeWipe
                && messageBox(this, QStringLiteral("WARNING!"), Label2->text(), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::Warning, QMessageBox::No)
                       == QMessageBox::Yes;
        }
        // Replacing would take the open project with the folder's own entries.
        if (const QString refusal = rules.replaceProject ? OpenProjectAmongOwnEntries(folder, vrl::ProjectDir) : QString();
            !refusal.isEmpty()) {
            if (!m_userAccepting)
                throw EFCreateError(refusal);
            messageBox(this, QStringLiteral("Warning!"), refusal, QMessageBox::Ok, QMessageBox::Warning);
            Panel1->hide();
            return;
        }
        const bool merging = InsertIntoOpen || (projectThere && !rules.replaceProject);
        rules.keepSettings = merging;
        rules.replaceChanged = [this, merging](const QStringList &changed) {
            const QString question = merging ? QStringLiteral("В проекте уже есть файлы с теми же именами, но другим "
                                                              "содержимым:\n%1\nЗаменить их файлами вставляемого проекта?")
                                             : QStringLiteral("В папке уже есть файлы с теми же именами, но другим "
                                                              "содержимым:\n%1\nЗаменить их файлами открываемого проекта?");
            return messageBox(this, QStringLiteral("Warning!"), question.arg(changed.join(u'\n')),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, QMessageBox::No)
                == QMessageBox::Yes;
        };
        // The archive's progress stands while its files are written: each entry's name, drawn
        // a few times a second at most, so ten thousand small files are not as many repaints.
        struct HideOnExit {
            ~HideOnExit()
            {
                if (Archiv_Progress)
                    Archiv_Progress->hide();
            }
        } hideProgress;
        if (Archiv_Progress) {
            Archiv_Progress->show();
            Archiv_Progress->showText(QFileInfo(PackedFileName).fileName());
        }
        QElapsedTimer sinceShown;
        UnpackObserver observer;
        observer.showStep = [this, &sinceShown](const QString &step) {
            if (sinceShown.isValid() && sinceShown.elapsed() < 100)
                return;
            sinceShown.start();
            showStep(step);
            if (Archiv_Progress)
                Archiv_Progress->showText(step);
        };
        observer.logLine = [](const QString &line) { LogLine(line); };
        observer.formAdded = [](const QString &form) {
            if (designerServices && IndexOfString(form, designerServices->FormNames()) < 0)
                designerServices->formList().Append(form);
        };
        try {
            UnpackProject(*container, folder, observer, rules);
        } catch (const Exception &e) {
            refuse(e, QStringLiteral("Файлы в папке \"%1\" остались как были.").arg(QDir::toNativeSeparators(folder)));
            return;
        }
    } else if (!QDir().mkpath(folder)) {
        throw EFCreateError(createErrorMessage(folder, folderNotCreatedReason()));
    }
    vrl::ProjectDir = withTrailingSlash(folder);
    LoadProjectFolder(joinPath(folder, kProjectFormListFile));
    // The environment folders of the project (none: nothing to copy, the data folder stays).
    if (CheckBox1->isChecked() && Var_Temp) {
        Var_Temp->FormActivate();
        if (ProjectEnvironmentFolders().count() > 0)
            Var_Temp->BitBtn3Click();
    }
    if (TForm2 *surface = designerServices ? designerServices->surface() : nullptr)
        surface->SizeCtrl1->SetActive(true);
    // Whatever way it came (the open dialog, the command line, a template, the recent list),
    // the project opened is offered again; an inserted one is part of the open project.
    if (!InsertIntoOpen)
        AddRecentOpened(!OpenFolderOnly || !PackedFileName.isEmpty() ? PackedFileName
                                                                     : joinPath(folder, kProjectFormListFile),
                        folder);
    Panel1->hide();
    accept();
}

bool TLoadProject::OpenAtOnce(int mode, const QString &file, const QString &folder)
{
    OpenFolderOnly = mode == 1;
    PackedFileName = file;
    sDirectoryEdit1->setText(QDir::toNativeSeparators(folder));
    // A project that does not open is shown and logged; a folder that cannot be written is
    // no fault of the program, and is told plainly.
    bool refused = false;
    const bool opened = runGuarded([&] {
        try {
            Button1Click();
        } catch (const EReadOnlyProjectFolder &e) {
            LogLine(e.message());
            messageBox(this, QStringLiteral("Vorlane VRL"), e.message(), QMessageBox::Ok, QMessageBox::Warning);
            refused = true;
        } catch (const Exception &e) {
            LogLine(e.message());
            throw;
        }
    });
    return opened && !refused;
}

// --- loading ----------------------------------------------------------------------------------

void TLoadProject::LoadProjectFolder(const QString &listFile)
{
    DesignerServices *main = designerServices;
    if (!main)
        return;
    const QString listFolder = withTrailingSlash(QFileInfo(listFile).absolutePath());
    const QString project = vrl::ProjectDir.isEmpty() ? listFolder : vrl::ProjectDir;
    LogLine(QStringLiteral("Open project ") + listFile);
    recoverBrokenReplace(main->MainWindow(), project);
    RemoveSaveLeftovers(project);
    showStep(QStringLiteral("Loading forms..."));
    DesignFormStore().clear();
    BuildFormStore().clear();

    QStringList names;
    if (QFileInfo::exists(listFile))
        names = cleanFormList(readProjectFormList(listFile), [](const QString &line) { LogLine(line); });
    // A form whose design file is gone is dropped, and its build file with it.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        if (fileThere(listFolder, names[i] + formfile::kDesignExt))
            continue;
        noteOrphanBuildFile(listFolder, names[i]);
        names.removeAt(i);
    }
    if (names.isEmpty() && fileThere(project, kDefaultFormName + formfile::kDesignExt)) {
        // An empty list beside the design file of MainForm: that form is taken as it is, never
        // written over.
        names << kDefaultFormName;
    } else if (names.isEmpty()) {
        // An empty project starts with MainForm made from the default form files (under a free
        // name when a build file of MainForm is there).
        const QString first = FreeFormName(project, kDefaultFormName, {});
        const QString temples = resolveCaseInsensitive(ProgramDir, QStringLiteral("Temples"));
        for (const QString &ext : {QString(formfile::kDesignExt), QString(formfile::kBuildExt)}) {
            try {
                copyFileAtomically(resolveCaseInsensitive(temples, QStringLiteral("Def") + ext),
                                   joinPath(project, first + ext));
            } catch (const Exception &e) {
                LogLine(e.message());
            }
        }
        names << first;
    }
    // A form that cannot be read is not listed, so that no save replaces its files; the user is
    // told which and why.
    QStringList leftOut;
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        try {
            FormBridge::ReadFormFiles(names[i], project);
        } catch (const Exception &e) {
            LogLine(QStringLiteral("Form \"%1\" left out of the project: %2").arg(names[i], e.message()));
            leftOut.prepend(QStringLiteral("\"%1\": %2").arg(names[i], e.message()));
            names.removeAt(i);
        }
    }
    if (names.isEmpty()) {
        const QString first = FreeFormName(project, kDefaultFormName, {});
        names << first;
        DesignFormStore().ini(first);
    }
    main->formList().SetFormNames(names);

    const QString icon = resolveCaseInsensitive(project, QStringLiteral("Temp/Project.ico"));
    if (Form6 && QFileInfo(icon).isFile()) {
        try {
            Form6->setProjectIcon(readFileBytes(icon));
        } catch (const Exception &e) {
            LogLine(e.message());
        }
    }

    main->formList().Select(0);
    // A first form that does not load whole is reported once the project is open.
    std::exception_ptr failure;
    try {
        main->ListBox1Click();
    } catch (...) {
        failure = std::current_exception();
    }
    main->formList().ShowCurrentName();

    LoadProjectSettings(project);
    if (TForm2 *surface = main->surface())
        surface->SetAction();
    writeProjectFormList(joinPath(project, kProjectFormListFile), main->FormNames());
    if (!leftOut.isEmpty())
        messageBox(main->MainWindow(), QStringLiteral("Vorlane VRL"), LeftOutFormsMessage(leftOut), QMessageBox::Ok,
                   QMessageBox::Warning);
    if (failure)
        std::rethrow_exception(failure);
}

void TLoadProject::LoadProjectSettings(const QString &projectDir)
{
    const ProjectSettings s = readProjectConfigFile(
        resolveCaseInsensitive(resolveCaseInsensitive(projectDir, kProjectTempFolder), kProjectConfigFile));
    const int grid = s.Editor.GridSize;   // within its bounds as read
    if (designerServices) {
        if (TForm2 *surface = designerServices->surface()) {
            surface->MenuStyle = s.Compil.MenuStyle;
            surface->SizeCtrl1->setGridSize(grid);
        }
        // The compile settings, packages, project settings and skin dialogs: the same place
        // the writer reads them from.
        designerServices->forms().io().ProjectSettingsToControls(s);
    }
    DesignGridSize = grid;
    MagicQuotes = s.Compil.MagicQuites;
}

} // namespace vrl
