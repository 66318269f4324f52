/*
 * Makes new projects, keeps the template gallery, adds templates to it and moves the open project
 * to another folder, each behind its own dialog. TForm5 claims the working folder when it is built
 * and empties it after an orderly end; its OK stages the template's default form files, form list,
 * settings and icon into a ProjectStaging on the chosen folder, commits them, then loads the
 * folder through LoadProject and resets skin and cursor settings. The gallery lists the .vln files
 * of Demos with a .jpg and .ini beside each, and opens the chosen one through LoadProject into a
 * fresh folder from NewProjectFolder. TNewTemp copies the .vln picked in the gallery into Demos
 * with its .ini and .jpg. TReplaceProject saves, stages copies of the project's folders and files
 * in the new folder, commits, then switches ProjectDir and lets the forms follow; ProjectDir,
 * MagicQuotes, SelectedObjectIndex and both form stores are the state these dialogs share.
 */
#include "designer/project/newproject.h"

#include "builder/exebuilder.h"
#include "builder/form6.h"
#include "common/modalhook.h"
#include "designer/designerservices.h"
#include "designer/designerstate.h"
#include "designer/formio/formbridge.h"
#include "designer/guarded.h"
#include "designer/messages.h"
#include "designer/project/buildguard.h"
#include "designer/project/loadproject.h"
#include "designer/project/projectreplace.h"
#include "designer/project/projectcommands.h"
#include "designer/project/recentprojects.h"
#include "designer/project/workingfolder.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "platform/filegate.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/pictures.h"
#include "platform/shellfiles.h"
#include "projectfiles/formfile.h"
#include "projectfiles/inibox.h"
#include "projectfiles/projectconfig.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace vrl {

namespace {

// The name of a new project's first form: the template's default design and build files are staged
// and loaded into both stores under it.
const QString kMainForm = QStringLiteral("MainForm");
// Fixed size of the picture boxes in the gallery and the new-template dialog; fitPicture scales
// into it, and the gallery smooths pictures larger than it first.
constexpr QSize kPictureBox(240, 180);

// The widget helpers create a widget owned by `parent` and give it `name` as its object name.
QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption, bool checked)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    return c;
}

QLabel *label(QWidget *parent, const char *name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// Both the Temples folder under ProgramDir and the file within it are looked up through
// resolveCaseInsensitive.
QString templesFile(const QString &name)
{
    return resolveCaseInsensitive(resolveCaseInsensitive(ProgramDir, QStringLiteral("Temples")), name);
}

// Resolved on each call, so a Demos folder made later by the new-template dialog is found by the
// next listing.
QString demosFolder()
{
    return resolveCaseInsensitive(ProgramDir, QStringLiteral("Demos"));
}

// The folder typed into a box: "\" read as a separator, doubled separators single, absolute,
// without a separator at its end; empty when nothing is typed.
QString typedFolder(const QLineEdit *box)
{
    // Trimmed before conversion, so spaces around a pasted path do not end up in the folder's
    // name.
    QString path = fromStoredPath(box->text().trimmed());
    if (path.isEmpty())
        return {};
    // One replace pass is not enough for runs of three or more: "a///b" becomes "a//b" on the
    // first pass and "a/b" on the second.
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    // A relative path is taken against the process's current directory; dropping the end separator
    // keeps the result comparable with other folder strings.
    return withoutTrailingSlash(QDir(path).absolutePath());
}

// A project is never made or moved straight into "/" or the home folder.
bool refuseProtectedFolder(QWidget *parent, const QString &folder)
{
    if (!isProtectedFolder(folder))
        return false;
    messageBox(parent, QStringLiteral("Warning!"),
               QStringLiteral("В папку \"%1\" проект помещать нельзя.").arg(QDir::toNativeSeparators(folder)),
               QMessageBox::Ok, QMessageBox::Warning);
    return true;
}

// A project is there when its form list or any form file is.
bool holdsProject(const QString &folder)
{
    // Only files directly in the folder count; a form file in a subfolder does not make it a
    // project.
    return QFileInfo::exists(joinPath(folder, kProjectFormListFile))
        || !sortedEntries(folder, QDir::Files, {QStringLiteral("*.vnf"), QStringLiteral("*.vnb")}).isEmpty();
}

// A new project replaces the files of a project in its folder only when the user says so.
bool mayReplaceProjectIn(QWidget *parent, const QString &folder, bool resources)
{
    // With no project there, the question left is the one about stray entries that carry a
    // project's own names.
    if (!holdsProject(folder))
        return MayUseFolderForProject(parent, folder, resources);
    // No is the default button, so Enter alone never removes the project's files.
    return messageBox(parent, QStringLiteral("Warning!"),
                      QStringLiteral("В папке \"%1\" уже есть проект. Его файлы (%2) будут удалены, другие файлы "
                                     "в папке останутся. Продолжить?")
                          .arg(QDir::toNativeSeparators(folder), ProjectOwnEntriesText(resources)),
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, QMessageBox::No)
        == QMessageBox::Yes;
}

// A subfolder of the working folder with everything in it (never a link in its place, nor
// through one).
void wipeSubfolder(const QString &folder, const char *name)
{
    // The subfolder is looked up case-insensitively, so "res" or "RES" is emptied as well; a
    // folder that is missing is skipped without a log line.
    const QString path = resolveCaseInsensitive(folder, QLatin1String(name));
    // A removal that fails is only logged: the start goes on with whatever is left in the
    // subfolder.
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        if (const GateResult gone = gate::removeTree(path, WorkingFolderLeftovers(folder)); !gone)
            LogLine(gone.message);
}

// Saves through a temporary file, so a failure leaves the old picture; EFCreateError when
// it cannot be written.
void saveJpeg(const QImage &picture, const QString &path)
{
    // The picture is encoded into memory first, so a failed encode throws before the file on disk
    // is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(100);
    if (!writer.write(picture))
        throw EFCreateError(createErrorMessage(path, writer.errorString()));
    writeFileAtomically(path, bytes);
}

// The box shows a scaled copy and the caller keeps the full picture; e.g. 480x240 in a 240x180 box
// shows at 240x120. A null picture clears the box.
void fitPicture(QLabel *box, const QImage &picture)
{
    if (picture.isNull()) {
        box->clear();
        return;
    }
    box->setPixmap(QPixmap::fromImage(picture).scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

// Each channel of each inner pixel becomes the mean of its four neighbours above, below, left and
// right, its own value left out; e.g. 100, 200, 50 and 50 give 400 >> 2 = 100. The row above and
// the pixel to the left already hold their new values when read. The outer rows and columns stay,
// and a picture under 3 pixels in either direction is left unchanged.
void SmoothTemplatePicture(QImage &image)
{
    // Format_RGB888 holds three bytes per pixel, so channel c of pixel x is at x * 3 + c; any
    // alpha is dropped.
    image = image.convertToFormat(QImage::Format_RGB888);
    const int w = image.width(), h = image.height();
    for (int y = 1; y < h - 1; ++y) {
        const uchar *up = image.constScanLine(y - 1);
        uchar *row = image.scanLine(y);
        const uchar *down = image.constScanLine(y + 1);
        for (int x = 1; x < w - 1; ++x)
            for (int c = 0; c < 3; ++c) {
                const int i = x * 3 + c;
                row[i] = uchar((up[i] + down[i] + row[i - 3] + row[i + 3]) >> 2);
            }
    }
}

bool MayUseFolderForProject(QWidget *parent, const QString &folder, bool resources)
{
    // A folder not there yet is made by the caller's staging, and one with a form list is a
    // project whose own question the caller asks, so neither needs this question.
    if (!QFileInfo(folder).isDir() || QFileInfo::exists(joinPath(folder, kProjectFormListFile)))
        return true;
    // Only what a project's own entries are called goes; with none of them there nothing does.
    QStringList going;
    for (const QString &entry : ProjectOwnEntries(folder, resources))
        going << QFileInfo(entry).fileName();
    if (going.isEmpty())
        return true;
    // The question names the entries that would go; No is the default button.
    return messageBox(parent, QStringLiteral("Warning!"),
                      QStringLiteral("В папке \"%1\" нет проекта VLN, но есть %2. Они будут удалены, другие файлы "
                                     "в папке останутся. Продолжить?")
                          .arg(QDir::toNativeSeparators(folder), going.join(QStringLiteral(", "))),
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning, QMessageBox::No)
        == QMessageBox::Yes;
}

// The folder sits beside the program; a name that is not plain falls back to "Project".
QString NewProjectFolder(const QString &name)
{
    const QString beside = withoutTrailingSlash(ProgramDir);
    const QString base = isPlainName(name) ? name : QStringLiteral("Project");
    const auto taken = [&beside](const QString &candidate) {
        const QFileInfo info(resolveCaseInsensitive(beside, candidate));
        // exists() follows a link and is false for a broken one, so isSymLink keeps a dangling
        // link's name from being chosen.
        return info.exists() || info.isSymLink();
    };
    QString candidate = base;
    // The counter goes on the base, not on the last candidate: "Demo", "Demo1", "Demo2", ...
    for (int n = 1; taken(candidate); ++n)
        candidate = base + QString::number(n);
    return joinPath(beside, candidate);
}

// --- project creation -------------------------------------------------------------------------

TForm5::TForm5(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Создание проекта"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(label(this, "Label1", QStringLiteral("Папка проекта:")));
    auto *row = new QHBoxLayout;
    sDirectoryEdit1 = lineEdit(this, "sDirectoryEdit1");
    sDirectoryEdit1->setMinimumWidth(360);
    Button3 = pushButton(this, "Button3", QStringLiteral("..."));
    Button3->setFixedWidth(32);
    row->addWidget(sDirectoryEdit1, 1);
    row->addWidget(Button3);
    column->addLayout(row);
    // Ticked by default: Res and Package go with a project being replaced in the target folder.
    c_ResDelete = checkBox(this, "c_ResDelete", QStringLiteral("Удалить ресурсные файлы"), true);
    c_MenuStyle = checkBox(this, "c_MenuStyle", QStringLiteral("Стиль меню"), false);
    c_MagicQuites = checkBox(this, "c_MagicQuites", QStringLiteral("Использовать волшебные кавычки (рекомендуется)"), true);
    column->addWidget(c_ResDelete);
    column->addWidget(c_MenuStyle);
    column->addWidget(c_MagicQuites);
    // Hidden; its text is the question handed to AskToSaveProject before the open project is left.
    Label2 = label(this, "Label2", QStringLiteral("Сохранить ваш проект перед созданием нового?"));
    Label2->hide();
    auto *buttons = new QHBoxLayout;
    BitBtn3 = pushButton(this, "BitBtn3", QStringLiteral("Шаблоны"));
    BitBtn1 = pushButton(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn2 = pushButton(this, "BitBtn2", QStringLiteral("Отмена"));
    BitBtn1->setDefault(true);
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    column->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // Runs once per dialog, at construction, so the working folder is claimed and cleaned before
    // the dialog is ever shown.
    FormCreate();
}

void TForm5::FormCreate()
{
    // The working folder this run holds: one that another running designer holds is never
    // emptied or reopened (without any, the start stops and says why).
    const WorkingFolderClaim &working = ClaimWorkingFolder();
    // Set before the claim is checked, so ProjectDir names the working folder whether it is held
    // or not.
    ProjectDir = WorkingProjectFolder();
    if (!working.held())
        return;
    // After an orderly end (no crash marker) the working project starts empty.
    if (!QFileInfo::exists(working.crashMarker)) {
        // One WorkingFolderLeftovers reason is given to every removal of the cleanup.
        const Why leftovers = WorkingFolderLeftovers(ProjectDir);
        // Only form files directly in the folder go; its other files stay.
        for (const QString &name : sortedEntries(ProjectDir, QDir::Files, {QStringLiteral("*.vnf"), QStringLiteral("*.vnb")}))
            if (const GateResult gone = gate::removeFile(joinPath(ProjectDir, name), leftovers); !gone)
                LogLine(gone.message);
        // Res and Package are made again empty below; Temp is not, a new project's staging makes
        // it.
        for (const char *folder : {"Res", "Package", "Temp"})
            wipeSubfolder(ProjectDir, folder);
    }
    // mkpath succeeds when the folder is there, so after a crash both folders are only ensured,
    // their content kept.
    QDir().mkpath(joinPath(ProjectDir, QStringLiteral("Res")));
    QDir().mkpath(joinPath(ProjectDir, QStringLiteral("Package")));
}

void TForm5::showEvent(QShowEvent *event)
{
    // The proposal is recomputed on every show: the folder made by the last use makes the next
    // proposal "Project1".
    FormActivate();
    QDialog::showEvent(event);
}

void TForm5::FormActivate()
{
    // A new project goes into a folder of its own, never over the open one by default.
    sDirectoryEdit1->setText(QDir::toNativeSeparators(NewProjectFolder(QStringLiteral("Project"))));
}

void TForm5::Button3Click()
{
    // Cancelling gives an empty string and leaves the box as it was.
    const QString folder = fileDialog(this, FileDialogKind::Folder, QStringLiteral("Button3"), windowTitle(),
                                      sDirectoryEdit1->text());
    if (!folder.isEmpty())
        sDirectoryEdit1->setText(QDir::toNativeSeparators(folder));
}

void TForm5::BitBtn3Click()
{
    // This dialog closes before the gallery runs, so the two are never modal at once.
    reject();
    if (Temples)
        execModal(*Temples);
}

void TForm5::BitBtn1Click()
{
    const QString folder = typedFolder(sDirectoryEdit1);
    // An empty box does nothing; a protected folder is refused with a message and the dialog stays
    // open.
    if (folder.isEmpty() || refuseProtectedFolder(this, folder))
        return;
    // The folder as a replace broken off there should have left it, before it is looked at.
    if (const QString told = RecoverBrokenReplace(folder); !told.isEmpty())
        messageBox(this, QStringLiteral("Vorlane VRL"), told, QMessageBox::Ok, QMessageBox::Information);
    // The open project would go with the folder's own entries, saved first by the question below.
    if (const QString refusal = OpenProjectAmongOwnEntries(folder, ProjectDir, c_ResDelete->isChecked());
        !refusal.isEmpty()) {
        // The dialog stays open so another folder can be chosen.
        messageBox(this, QStringLiteral("Warning!"), refusal, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // The tick decides whether Res and Package are among the entries named in the question and
    // removed.
    if (!mayReplaceProjectIn(this, folder, c_ResDelete->isChecked()))
        return;
    // Without the main window the folder is still made and loaded, but no question is asked and no
    // settings or panel are touched.
    DesignerServices *main = designerServices;
    // The open project is left only after the exit's question, asked for the new project.
    if (main && !main->AskToSaveProject(Label2->text()))
        return;
    // The new project is made whole beside what the folder holds; only then does the project
    // there go. A default file that is missing is left out, as a copy of it would fail.
    const QString design = templesFile(QStringLiteral("Def.vnf")), build = templesFile(QStringLiteral("Def.vnb"));
    // An Exception from any step before or in the commit lands in the handler below, and nothing
    // after it runs.
    try {
        ProjectStaging staging(folder);
        const auto copyDefault = [&staging](const QString &source, const QString &relative) {
            if (QFileInfo(source).isFile())
                staging.copyEntry(source, relative);
        };
        // The default files become MainForm's design and build files in the folder's top level.
        copyDefault(design, kMainForm + formfile::kDesignExt);
        copyDefault(build, kMainForm + formfile::kBuildExt);
        // Temp is staged even when none of the files for it exist.
        staging.makeFolder(QStringLiteral("Temp"));
        if (Form6 && !Form6->projectIcon().isEmpty())
            staging.writeFile(QStringLiteral("Temp/Project.ico"), Form6->projectIcon());
        // Def.vlnpr becomes the project's form list under its standard name.
        copyDefault(templesFile(QStringLiteral("Def.vlnpr")), QString(kProjectFormListFile));
        copyDefault(templesFile(QStringLiteral("Project.cfg")), QStringLiteral("Temp/Project.cfg"));
        copyDefault(templesFile(QStringLiteral("Project.ico")), QStringLiteral("Temp/Project.ico"));
        // The project there goes (Res and Package only when ticked); the user's other files stay.
        staging.commit(ProjectOwnEntries(folder, c_ResDelete->isChecked()));
    } catch (const Exception &e) {
        // ProjectDir and MagicQuotes are still the old ones here; the dialog stays open for
        // another try.
        LogLine(e.message());
        messageBox(this, QStringLiteral("Warning!"),
                   QStringLiteral("Новый проект не создан:\n%1\nФайлы в папке \"%2\" остались как были.")
                       .arg(e.message(), QDir::toNativeSeparators(folder)),
                   QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // The globals change only after the commit succeeded.
    SelectedObjectIndex = 0;
    ProjectDir = withTrailingSlash(folder);
    MagicQuotes = c_MagicQuites->isChecked();
    // The dialog closes before the load, so its modal run ends and the rest happens with it
    // hidden.
    accept();

    // Both stores are emptied and MainForm is loaded into each from the template files themselves,
    // not from the copies in the folder.
    DesignFormStore().clear();
    BuildFormStore().clear();
    // One try per store: a missing or unreadable default file is logged, and the other store is
    // still loaded.
    for (const auto &[box, file] : {std::pair{&DesignFormStore(), design}, std::pair{&BuildFormStore(), build}}) {
        try {
            box->loadFile(kMainForm, file);
        } catch (const Exception &e) {
            LogLine(e.message());
        }
    }

    // The load reads the new folder's form list and its Temp/Project.cfg.
    if (LoadProject)
        LoadProject->LoadProjectFolder(joinPath(folder, kProjectFormListFile));
    if (!main)
        return;
    // Reads the settings after the load, so only skin and cursor entries are cleared while the
    // template's other settings stay.
    main->ListBox1Click();
    // No skin and no user cursors, in the windows that hold them.
    ProjectSettings settings = main->forms().io().ProjectSettingsFromControls();
    settings.InfoFile.SkinName.clear();
    settings.Cursors.UserCursor = false;
    settings.Cursors.CursorName.clear();
    settings.Cursors.HandCursor = false;
    settings.Cursors.HandName.clear();
    main->forms().io().ProjectSettingsToControls(settings);
    main->ShowRightPanel(RightPanel::Forms);
    // Set after the load, like MagicQuotes below, so the new project keeps the dialog's choice.
    if (TForm2 *surface = main->surface())
        surface->MenuStyle = c_MenuStyle->isChecked();
    // The project's settings file must not undo the choice made here.
    MagicQuotes = c_MagicQuites->isChecked();
    // The next save fills the stores from the surface.
    DesignFormStore().clear();
    BuildFormStore().clear();
}

// --- template gallery -------------------------------------------------------------------------

TTemples::TTemples(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Temples"));
    setWindowTitle(QStringLiteral("Шаблоны"));
    // The list fills column 0 over rows 0 to 4; picture, name, author and description sit in
    // columns 1 and 2, and row 4 takes extra height.
    auto *grid = new QGridLayout(this);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setMinimumWidth(200);
    grid->addWidget(ListView1, 0, 0, 5, 1);
    Image1 = label(this, "Image1");
    Image1->setFixedSize(kPictureBox);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(Image1, 0, 1, 1, 2);
    Label1 = label(this, "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label5 = label(this, "Label5");
    Label4 = label(this, "Label4");
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Room for a description of a few lines under the picture.
    Label4->setMinimumHeight(Label4->fontMetrics().lineSpacing() * 6);
    grid->addWidget(Label1, 1, 1, 1, 2);
    auto *author = new QHBoxLayout;
    author->addWidget(label(this, "Label2", QStringLiteral("Автор:")));
    author->addWidget(Label5, 1);
    grid->addLayout(author, 2, 1, 1, 2);
    grid->addWidget(Label4, 3, 1, 1, 2);
    Label6 = label(this, "Label6", QStringLiteral("Ты уверен что хочешь удалить этот шаблон?"));
    Label6->hide();
    CheckBox1 = checkBox(this, "CheckBox1", QStringLiteral("Показывать при старте"), true);
    grid->addWidget(CheckBox1, 5, 0);
    auto *buttons = new QHBoxLayout;
    Button4 = pushButton(this, "Button4", QStringLiteral("Установить"));
    Button5 = pushButton(this, "Button5", QStringLiteral("Удалить"));
    Button1 = pushButton(this, "Button1", QStringLiteral("ОК"));
    Button2 = pushButton(this, "Button2", QStringLiteral("Отмена"));
    buttons->addWidget(Button4);
    buttons->addWidget(Button5);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 6, 0, 1, 3);
    grid->setRowStretch(4, 1);
    // OK is enabled only by ListView1Click when a template is selected.
    Button1->setEnabled(false);

    connect(ListView1, &QListWidget::itemSelectionChanged, this, [this] { ListView1Click(); });
    // A double click goes through OK's click, so it is guarded and disabled the same way.
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this] { Button1->click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button4, &QPushButton::clicked, this, [this] { runGuarded([this] { Button4Click(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { runGuarded([this] { Button5Click(); }); });
    // The switch is stored when toggled, not at OK; setChecked in showEvent writes the same value
    // back when it changes it.
    connect(CheckBox1, &QCheckBox::toggled, this, [](bool on) {
        if (designerServices)
            designerServices->SetTemplesAtStart(on);
    });
}

void TTemples::showEvent(QShowEvent *event)
{
    if (designerServices)
        CheckBox1->setChecked(designerServices->TemplesAtStart());
    FormActivate();
    QDialog::showEvent(event);
}

void TTemples::FormActivate()
{
    ListView1->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    // Each .vln file in Demos is listed under its name without its last extension: "a.b.vln" shows
    // as "a.b".
    for (const QString &file : sortedEntries(demosFolder(), QDir::Files, {QStringLiteral("*.vln")})) {
        const qsizetype dot = file.lastIndexOf(u'.');
        ListView1->addItem(new QListWidgetItem(icon, dot < 0 ? file : file.left(dot)));
    }
    // The first template is chosen at once: its picture and description show and OK is ready.
    if (ListView1->count() > 0) {
        // setCurrentRow also selects the row; the blocker keeps it from running ListView1Click,
        // which runs once below either way.
        const QSignalBlocker quiet(ListView1);
        ListView1->setCurrentRow(0);
    }
    // With an empty list this clears the labels and picture and leaves OK disabled.
    ListView1Click();
}

QStringList TTemples::TemplateNames() const
{
    QStringList names;
    for (int i = 0; i < ListView1->count(); ++i)
        names << ListView1->item(i)->text();
    // Names in the order the list shows them.
    return names;
}

QString TTemples::selectedName() const
{
    const QList<QListWidgetItem *> items = ListView1->selectedItems();
    // The first selected item's text, or an empty string when nothing is selected.
    return items.isEmpty() ? QString() : items.first()->text();
}

void TTemples::ListView1Click()
{
    // OK is disabled first and enabled again only once a template is selected.
    Button1->setEnabled(false);
    const QString name = selectedName();
    if (name.isEmpty()) {
        Label1->clear();
        Label5->clear();
        Label4->clear();
        m_picture = {};
        fitPicture(Image1, m_picture);
        return;
    }
    Button1->setEnabled(true);
    Label1->setText(name);
    // Cleared before loading, so a template without a readable picture never shows the previous
    // one.
    m_picture = {};
    const QString jpg = resolveCaseInsensitive(demosFolder(), name + QStringLiteral(".jpg"));
    if (QFileInfo(jpg).isFile()) {
        try {
            m_picture = loadPicture(jpg);
        } catch (const Exception &e) {
            // A picture that fails to load is only logged; the box is then cleared.
            LogLine(e.message());
        }
        // Smoothing runs only on a picture larger than the 240x180 box in either direction, before
        // fitPicture scales it down; e.g. 640x480 is smoothed, 200x150 is not.
        if (m_picture.width() > Image1->width() || m_picture.height() > Image1->height())
            SmoothTemplatePicture(m_picture);
    }
    fitPicture(Image1, m_picture);
    // Author and description come from the [info] section of the template's .ini; "Anonym" and
    // "--//--" are the defaults passed for keys not found.
    const IniFile ini(resolveCaseInsensitive(demosFolder(), name + QStringLiteral(".ini")));
    Label5->setText(ini.readString(QStringLiteral("info"), QStringLiteral("author"), QStringLiteral("Anonym")));
    Label4->setText(ini.readString(QStringLiteral("info"), QStringLiteral("about"), QStringLiteral("--//--")));
}

void TTemples::Button1Click()
{
    const QString name = selectedName();
    // Nothing happens while a build runs or without a selection or load dialog.
    if (name.isEmpty() || !LoadProject || RefusedDuringBuild())
        return;
    SelectedObjectIndex = 0;
    if (DesignerServices *designer = designerServices) {
        designer->HideLoadingPanel();
        if (TForm2 *surface = designer->surface()) {
            // What the surface shows goes into the stores first: a template merged into the open
            // project reloads its forms from them.
            designer->forms().SaveCurrentForm(surface);
            // Cleared only after the current form has gone into the stores.
            surface->ClearCTRL();
        }
    }
    // Not folder-only: the load dialog unpacks PackedFileName into the folder it proposes.
    LoadProject->OpenFolderOnly = false;
    LoadProject->PackedFileName = joinPath(demosFolder(), name + QStringLiteral(".vln"));
    // The template becomes a project of its own folder, not one merged into or put over the open one.
    const QScopedValueRollback proposed(LoadProject->ProposedFolder, NewProjectFolder(name));
    // Any result but Accepted, Unreadable (2) included, leaves the gallery open for another
    // choice.
    if (execModal(*LoadProject) != QDialog::Accepted)
        return;
    QApplication::beep();
    // The project is on the surface already: no "Loading..." is left over it, which only a
    // move of the mouse over it would take away.
    accept();
}

void TTemples::Button4Click()
{
    const QString file = fileDialog(this, FileDialogKind::Open, QStringLiteral("Open"), windowTitle(), OpenFileName,
                                    QStringLiteral("VLN Project (*.vln)"));
    // Cancelling leaves OpenFileName and the gallery as they were.
    if (file.isEmpty())
        return;
    // Kept for the new-template dialog, which copies this file at its OK, and as the start of the
    // next open dialog.
    OpenFileName = file;
    if (NewTemp)
        execModal(*NewTemp);
}

void TTemples::Button5Click()
{
    // The question comes before the selection is read; No ends without removing anything.
    if (messageBox(this, QString(), Label6->text(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        == QMessageBox::No)
        return;
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // The template's three files, which the question was about.
    QStringList files;
    for (const char *ext : {".vln", ".jpg", ".ini"})
        files << resolveCaseInsensitive(demosFolder(), name + QLatin1String(ext));
    // The user's answer is the reason passed to each of the three removals.
    const Why agreed = Why::userAgreed(files);
    QStringList refused;
    // Each removal is tried on its own; the messages of those that fail are collected.
    for (const QString &file : files)
        if (const GateResult gone = gate::removeFile(file, agreed); !gone)
            refused << gone.message;
    // The list is refreshed before the message, so removed templates are already gone from it.
    FormActivate();
    if (!refused.isEmpty())
        messageBox(this, QStringLiteral("Vorlane VRL"), refused.join(u'\n'), QMessageBox::Ok, QMessageBox::Warning);
}

// --- new template -----------------------------------------------------------------------------

TNewTemp::TNewTemp(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NewTemp"));
    setWindowTitle(QStringLiteral("Новый шаблон"));
    auto *grid = new QGridLayout(this);
    Edit1 = lineEdit(this, "Edit1");
    Edit2 = lineEdit(this, "Edit2");
    Edit3 = lineEdit(this, "Edit3");
    grid->addWidget(label(this, "Label1", QStringLiteral("Имя:")), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(label(this, "Label2", QStringLiteral("Автор:")), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(label(this, "Label3", QStringLiteral("Описание:")), 2, 0);
    grid->addWidget(Edit3, 2, 1);
    Image1 = label(this, "Image1");
    Image1->setFixedSize(kPictureBox);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    Button3 = pushButton(this, "Button3", QStringLiteral("..."));
    grid->addWidget(Image1, 3, 0, 1, 2);
    grid->addWidget(Button3, 3, 2, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    Button1 = pushButton(this, "Button1", QStringLiteral("ОК"));
    Button2 = pushButton(this, "Button2", QStringLiteral("Отмена"));
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 4, 0, 1, 3);
    connect(Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { runGuarded([this] { Button3Click(); }); });
}

// The full picture is kept for saving at OK; the box shows only a scaled copy.
void TNewTemp::setPicture(const QImage &picture)
{
    Picture = picture;
    fitPicture(Image1, Picture);
}

void TNewTemp::Button3Click()
{
    const QString file = fileDialog(this, FileDialogKind::Open, QStringLiteral("OpenPictureDialog1"), windowTitle(),
                                    QString(), QStringLiteral("JPEG Image File (*.jpg)"));
    if (file.isEmpty())
        return;
    // A picture that cannot be loaded throws out of here and is handled by runGuarded; the
    // previous picture stays.
    setPicture(loadPicture(file));
}

void TNewTemp::Button1Click()
{
    const QString name = Edit1->text();
    // The name becomes three file names in Demos, so only a plain name is taken; the dialog stays
    // open otherwise.
    if (!isPlainName(name)) {
        messageBox(this, QStringLiteral("Warning!"), QStringLiteral("\"%1\" - is not correct name!").arg(name),
                   QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    const QString demos = joinPath(ProgramDir, QStringLiteral("Demos"));
    // Demos is made when missing so that the files below can be written into it.
    QDir().mkpath(demos);
    const QString target = resolveCaseInsensitive(demos, name + QStringLiteral(".vln"));
    // No keeps the old template and the dialog open; Yes or no existing file goes on.
    if (QFileInfo::exists(target)
        && messageBox(this, QStringLiteral("Warning!"), QStringLiteral("Шаблон с таким именем уже существует. Заменить?"),
                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
               == QMessageBox::No)
        return;
    // The .vln is the one chosen with the gallery's Button4.
    CopyFile(Temples ? Temples->OpenFileName : QString(), target);
    // The .ini holds the author and description that the gallery shows for this template.
    IniFile ini(resolveCaseInsensitive(demos, name + QStringLiteral(".ini")));
    ini.writeString(QStringLiteral("info"), QStringLiteral("author"), Edit2->text());
    ini.writeString(QStringLiteral("info"), QStringLiteral("about"), Edit3->text());
    // Without a chosen picture no .jpg is written, and one already there under the name stays.
    if (!Picture.isNull())
        saveJpeg(Picture, resolveCaseInsensitive(demos, name + QStringLiteral(".jpg")));
    accept();
    // The gallery is refreshed so the new template is listed.
    if (Temples)
        Temples->FormActivate();
}

// --- project transfer -------------------------------------------------------------------------

TReplaceProject::TReplaceProject(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplaceProject"));
    setWindowTitle(QStringLiteral("Перенос проекта..."));
    auto *column = new QVBoxLayout(this);
    column->addWidget(label(this, "Label1", QStringLiteral("Новая папка проекта:")));
    auto *row = new QHBoxLayout;
    sDirectoryEdit1 = lineEdit(this, "sDirectoryEdit1");
    sDirectoryEdit1->setMinimumWidth(360);
    sDirectoryEdit1Button = new QToolButton(this);
    sDirectoryEdit1Button->setObjectName(QStringLiteral("sDirectoryEdit1Button"));
    sDirectoryEdit1Button->setText(QStringLiteral("..."));
    row->addWidget(sDirectoryEdit1, 1);
    row->addWidget(sDirectoryEdit1Button);
    column->addLayout(row);
    // Hidden; its text is the question asked when the target folder holds a project.
    Label2 = label(this, "Label2", QStringLiteral("В папке найден проект, он будет удален, переносить проект в эту папку?"));
    Label2->hide();
    // Shown while the project is copied and hidden again by HidePanel when the click handler ends.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QVBoxLayout(Panel1);
    panel->addWidget(label(Panel1, "Label3", QStringLiteral("Операция переноса, подождите...")));
    Panel1->hide();
    column->addWidget(Panel1);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = pushButton(this, "BitBtn1", QStringLiteral("ОК"));
    BitBtn2 = pushButton(this, "BitBtn2", QStringLiteral("Отмена"));
    BitBtn1->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    column->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(sDirectoryEdit1Button, &QToolButton::clicked, this, [this] {
        const QString folder = fileDialog(this, FileDialogKind::Folder, QStringLiteral("sDirectoryEdit1"), windowTitle(),
                                          sDirectoryEdit1->text());
        if (!folder.isEmpty())
            sDirectoryEdit1->setText(QDir::toNativeSeparators(folder));
    });
}

void TReplaceProject::showEvent(QShowEvent *event)
{
    FormActivate();
    QDialog::showEvent(event);
}

void TReplaceProject::FormActivate()
{
    // Each show starts with an empty box: no folder is proposed for a move.
    sDirectoryEdit1->clear();
    Panel1->hide();
}

void TReplaceProject::BitBtn1Click()
{
    const QString folder = typedFolder(sDirectoryEdit1);
    // The checks run in order and the first refusal ends the click: no folder, a build running, a
    // protected folder, then the open project's own folder or one that contains it or lies in what
    // is copied.
    if (folder.isEmpty() || RefusedDuringBuild() || refuseProtectedFolder(this, folder) || refuseFolderOfTheProject(folder))
        return;
    // The folder as a replace broken off there should have left it, before it is looked at.
    if (const QString told = RecoverBrokenReplace(folder); !told.isEmpty())
        messageBox(this, QStringLiteral("Vorlane VRL"), told, QMessageBox::Ok, QMessageBox::Information);
    // Asks about stray entries with a project's own names when the folder has no form list.
    if (!MayUseFolderForProject(this, folder))
        return;
    // A second question when the folder holds a project; No is the default.
    if (QFileInfo::exists(joinPath(folder, kProjectFormListFile))
        && messageBox(this, QStringLiteral("Warnning!"), Label2->text(), QMessageBox::Yes | QMessageBox::No,
                      QMessageBox::Question, QMessageBox::No)
               == QMessageBox::No)
        return;
    // The destructor hides the panel on every way out of the handler, returns and exceptions
    // alike.
    struct HidePanel {
        QFrame *panel;
        ~HidePanel() { panel->hide(); }
    } hide{Panel1};
    Panel1->show();
    // Saved first, so the copies below hold what the designer shows now.
    SaveProject();

    // The copy is made whole beside what the folder holds; only then does a project there go
    // (links are removed, never followed) and the user's other files stay.
    try {
        ProjectStaging staging(folder);
        for (const char *sub : {"Res", "Temp", "Package"}) {
            // Only real folders are copied; a link in place of Res, Temp or Package is left
            // behind.
            const QFileInfo source(resolveCaseInsensitive(ProjectDir, QLatin1String(sub)));
            if (source.isDir() && !source.isSymLink())
                staging.copyEntry(source.filePath(), source.fileName());
        }
        // Form files and the form list directly in the project folder, by mask; files in other
        // places are not copied.
        for (const char *mask : {"*.vnf", "*.vnb", "*.vlnpr"})
            for (const QString &file : entriesMatching(joinPath(ProjectDir, QLatin1String(mask)), QDir::Files))
                staging.copyEntry(file, QFileInfo(file).fileName());
        // Paths the forms hold into the old folder name the moved project's own files.
        if (designerServices)
            for (const auto &[file, bytes] : designerServices->forms().MovedFormFiles(ProjectDir, withTrailingSlash(folder)))
                staging.writeFile(file, bytes);
        // Only after every copy is staged are the target's own entries replaced.
        staging.commit(ProjectOwnEntries(folder));
    } catch (const Exception &e) {
        LogLine(e.message());
        messageBox(this, QStringLiteral("Warning!"),
                   QStringLiteral("Проект не перенесен:\n%1\nФайлы в папке \"%2\" остались как были, проект остался в "
                                  "папке \"%3\".")
                       .arg(e.message(), QDir::toNativeSeparators(folder),
                            QDir::toNativeSeparators(withoutTrailingSlash(ProjectDir))),
                   QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // The old folder is kept for FollowProjectMove, which turns paths under it into paths under
    // the new one.
    const QString oldDir = ProjectDir;
    ProjectDir = withTrailingSlash(folder);
    // What the shown form's objects and the stores hold follows: the next save writes paths of
    // the moved project, never into the old folder.
    if (designerServices)
        designerServices->forms().FollowProjectMove(designerServices->surface(), oldDir, ProjectDir);
    // The moved project's form list goes into the recent projects.
    AddRecentProject(joinPath(folder, kProjectFormListFile));
    QApplication::beep();
    accept();
}

bool TReplaceProject::refuseFolderOfTheProject(const QString &folder)
{
    // Both folders are compared as pathOnDisk gives them, so two spellings of one folder compare
    // equal.
    const QString target = pathOnDisk(folder), project = pathOnDisk(ProjectDir);
    // The trailing separator keeps a mere name prefix from counting: "/a/proj2" is not inside
    // "/a/proj".
    const auto inside = [](const QString &path, const QString &outer) { return path.startsWith(withTrailingSlash(outer)); };
    QString text;
    if (target == project) {
        text = QStringLiteral("Проект уже находится в папке \"%1\".").arg(QDir::toNativeSeparators(folder));
    } else if (inside(project, target)) {
        // Its project's own entries would go, and the open project with them.
        text = QStringLiteral("Проект нельзя перенести в папку \"%1\": открытый проект находится в ней (\"%2\"). "
                              "Выберите другую папку.")
                   .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(project));
    } else {
        // A target that is Res, Temp or Package of the open project, or lies below one of them, is
        // refused.
        for (const char *sub : {"Res", "Temp", "Package"}) {
            const QString copied = pathOnDisk(resolveCaseInsensitive(ProjectDir, QLatin1String(sub)));
            if (target == copied || inside(target, copied))
                text = QStringLiteral("Проект нельзя перенести в папку \"%1\": она лежит в папке \"%2\" самого проекта, "
                                      "которая переносится. Выберите другую папку.")
                           .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(copied));
        }
    }
    // An empty text means none of the three cases held and the move may go on.
    if (text.isEmpty())
        return false;
    messageBox(this, QStringLiteral("Warning!"), text, QMessageBox::Ok, QMessageBox::Warning);
    return true;
}

} // namespace vrl
