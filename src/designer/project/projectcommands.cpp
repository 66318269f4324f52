#include "designer/project/projectcommands.h"

#include "builder/buildglobals.h"
#include "builder/exebuilder.h"
#include "builder/form6.h"
#include "common/modalhook.h"
#include "designer/designerservices.h"
#include "designer/designerstate.h"
#include "designer/formio/formbridge.h"
#include "designer/formio/archivprogress.h"
#include "designer/formio/offscreenform.h"
#include "designer/guarded.h"
#include "designer/messages.h"
#include "designer/project/buildguard.h"
#include "designer/project/formlist.h"
#include "designer/project/loadproject.h"
#include "designer/project/newproject.h"
#include "designer/project/projectforms.h"
#include "designer/project/recentprojects.h"
#include "designer/project/workingfolder.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "platform/filegate.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/menulauncher.h"
#include "platform/paths.h"
#include "platform/processlist.h"
#include "projectfiles/packedproject.h"
#include "projectfiles/projectconfig.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QMenu>
#include <QPointer>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace vrl {

namespace {

constexpr int kRecentShown = 5;
constexpr int kRecentTag = 1989;   // recent entries are not translated
const QString kRecentPrefix = QStringLiteral("_I_");

QString menuExe()
{
    return joinPath(ProjectDir, QStringLiteral("Menu.exe"));
}

// The file's extension as written: from the last "." of its name, "" when it has none.
QString extensionOf(const QString &file)
{
    const QString name = QFileInfo(file).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// The extension is compared exactly: "My.VLN" becomes "My.VLN.vln".
QString withExtension(const QString &file, const QString &ext)
{
    return extensionOf(file) == ext ? file : file + ext;
}

// The logged-on user's name.
QString userName()
{
    for (const char *variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
#ifdef Q_OS_UNIX
    if (const passwd *entry = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
#endif
    return {};
}

// The designer's state as the build reads it.
void syncBuildContext()
{
    if (!Form6 || !designerServices)
        return;
    const ProjectSettings settings = CurrentProjectSettings();
    BuildContext &c = Form6->context;
    c.programDir = ProgramDir;
    c.projectDir = ProjectDir;
    c.runtimeModulePath = RuntimeModulePath;
    c.projectPlugins = ProjectPlugins;
    c.projectSkinName = settings.InfoFile.SkinName;
    c.alwaysToAddList = settings.AlwaysToAdd;
    c.formNames = designerServices->FormNames();
    c.logLine = [](const QString &line) { LogLine(line); };
    c.remakeBuildCopy = [](const QString &form) { RemakeBuildCopy(designerServices->forms().io(), form); };
}

// What the build changed of the designer's state.
void takeBackBuildContext()
{
    if (!Form6 || !designerServices)
        return;
    RuntimeModulePath = Form6->context.runtimeModulePath;
    designerServices->forms().io().project.AlwaysToAdd = Form6->context.alwaysToAddList;
}

// The settings file, and first the icon chosen in the project settings, which only a build
// would write otherwise.
void writeProjectSettings()
{
    if (Form6)
        Form6->SaveProjectIcon(ProjectDir);
    WriteProjectConfig(joinPath(ProjectDir, kProjectTempFolder, kProjectConfigFile), CurrentProjectSettings(),
                       [](const QString &line) { LogLine(line); });
}

// Whether the last packed save was refused because the project could not be packed whole (the
// user was told what to mend; nothing was written).
bool lastPackRefused = false;

// A message box wraps a line only between words and after a separator: a long name of one piece
// would run past its edge and hide the end that tells two such names apart. Pieces that long get
// invisible break points.
QString breakableLongNames(const QString &text)
{
    constexpr int kPiece = 60;
    QString out;
    int run = 0;
    for (const QChar c : text) {
        if (c.isSpace() || c == u'/' || c == u'\\')
            run = 0;
        else if (++run > kPiece) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
    return out;
}

// The refusal of a project that cannot be packed whole, after what was not saved.
void tellPackRefused(DesignerServices *main, const QString &notSaved, const EPackRefused &refusal)
{
    LogLine(QStringLiteral("Not packed: the project is not whole"));
    showRefusal(main->MainWindow(), breakableLongNames(notSaved + QStringLiteral("\n\n") + refusal.message()));
}

// The project saved in its folder, without a word of success; false (the status bar says why)
// for a form that was not loaded whole.
bool saveInPlace(DesignerServices *main)
{
    // A save that fails leaves no word of an earlier one that went well.
    main->ShowStatus(0, QString());
    if (Form6)
        Form6->SaveProjectIcon(ProjectDir);
    if (!main->forms().SaveCurrentForm(main->surface())) {
        main->ShowStatus(0, QStringLiteral("Форма \"%1\" открыта не целиком и не сохранена: ее файл остался прежним.")
                                .arg(main->CurrentFormName()));
        return false;
    }
    // The project's folder holds it under its list file now.
    AddRecentProject(joinPath(ProjectDir, kProjectFormListFile));
    return true;
}

} // namespace

bool SaveProject()
{
    DesignerServices *main = designerServices;
    if (!main || !saveInPlace(main))
        return false;
    main->ShowStatus(0, QStringLiteral("Проект успешно сохранен..."));
    QApplication::beep();
    return true;
}

QImage CaptureWindowToJpeg(QWidget *window, int quality, QByteArray *jpeg)
{
    if (!window)
        return {};
    QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (jpeg) {
        QBuffer buffer(jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        writer.setQuality(quality);
        writer.write(picture);
    }
    return picture;
}

bool FitsTemplatePicture(QSize formSize)
{
    return formSize.width() <= kMaxTemplatePictureSide && formSize.height() <= kMaxTemplatePictureSide;
}

QByteArray CaptureTemplatePicture(TForm2 *surface)
{
    if (!FitsTemplatePicture(surface->size()))
        return {};
    // The picture shows the form without its grid dots.
    QByteArray jpeg;
    const int grips = surface->SizeCtrl1->GridSize(), design = DesignGridSize;
    surface->SizeCtrl1->setGridSize(1);
    DesignGridSize = 1;
    surface->repaint();
    CaptureWindowToJpeg(surface, 100, &jpeg);
    surface->SizeCtrl1->setGridSize(grips);
    DesignGridSize = design;
    surface->update();
    return jpeg;
}

ProjectCommands::ProjectCommands(DesignerServices *main)
    : QObject(main->MainWindow())
    , m_main(main)
{
    setObjectName(QStringLiteral("ProjectCommands"));
}

// --- building ---------------------------------------------------------------------------------

void ProjectCommands::saveAndBuild()
{
    m_main->ShowBuildStatus(QStringLiteral("     Saving..."));
    try {
        m_main->forms().SaveCurrentForm(m_main->surface());
    } catch (...) {
        // Nothing is being saved any more: the error tells what happened.
        m_main->ClearBuildStatus();
        throw;
    }
    m_main->ShowBuildStatus(QStringLiteral("     Compiling..."));
    if (!Form6)
        throw Exception(QStringLiteral("The compile settings window is missing"));
    syncBuildContext();
    try {
        Form6->Compil(QString());
    } catch (...) {
        takeBackBuildContext();
        throw;
    }
    takeBackBuildContext();
    // The program is built; what its scripts name that the project lacks is said here.
    ShowReferenceProblems(m_main->MainWindow(), ProjectDir, m_main->FormNames());
}

void ProjectCommands::CompileAndRun()
{
    if (RefusedDuringBuild())
        return;
    const BuildGuard building;
    m_main->surface()->SetEditTXT();
    BuildAttempts = 0;
    ++m_runs;   // the program about to be ended has not failed
    KillProcessByName(MenuProgramName);
    saveAndBuild();
    if (Form6->CheckBox1->isChecked()) {
        IniFile autorun(resolveCaseInsensitive(ProjectDir, QStringLiteral("Autorun.inf")));
        autorun.writeString(QStringLiteral("autorun"), QStringLiteral("icon"), QStringLiteral("Menu.exe"));
        autorun.writeString(QStringLiteral("autorun"), QStringLiteral("open"), QStringLiteral("Menu.exe"));
    }
    runBuiltProgram(Form6->CheckBox3->isChecked() ? QStringList{QStringLiteral("/compil")} : QStringList());
}

void ProjectCommands::runBuiltProgram(const QStringList &arguments)
{
    const QString program = QDir::toNativeSeparators(menuExe());
    QString cause;
    const QPointer<ProjectCommands> self(this);
    const auto failed = [self, run = m_runs, program](const QString &why) {
        if (self && self->m_runs == run)
            self->builtProgramFailed(program, why);
    };
    switch (MenuLauncher::start(menuExe(), arguments, ProjectDir, &cause, failed)) {
    case MenuLauncher::Result::Started:
        m_main->ShowBuildStatus(QStringLiteral("     Done"));
        break;
    case MenuLauncher::Result::NoLauncher:
        m_main->ClearBuildStatus();
        messageBox(m_main->MainWindow(), QStringLiteral("Vorlane VRL"),
                   QStringLiteral("Menu.exe — программа для Windows: для ее запуска здесь нужен wine."),
                   QMessageBox::Ok, QMessageBox::Information);
        break;
    case MenuLauncher::Result::Failed:
        m_main->ClearBuildStatus();
        messageBox(m_main->MainWindow(), QStringLiteral("Vorlane VRL"),
                   QStringLiteral("Не удается запустить \"%1\": %2.").arg(program, cause), QMessageBox::Ok,
                   QMessageBox::Warning);
        break;
    }
}

void ProjectCommands::builtProgramFailed(const QString &program, const QString &cause)
{
    m_main->ClearBuildStatus();
    messageBox(m_main->MainWindow(), QStringLiteral("Vorlane VRL"),
               QStringLiteral("Программа \"%1\" не запустилась или завершилась с ошибкой: %2.").arg(program, cause),
               QMessageBox::Ok, QMessageBox::Warning);
}

void ProjectCommands::EndRunningProgram()
{
    if (RefusedDuringBuild())
        return;
    m_main->surface()->SetEditTXT();
    ++m_runs;
    KillProcessByName(MenuProgramName);
}

void ProjectCommands::SaveAsExecutable()
{
    if (RefusedDuringBuild())
        return;
    QString file = fileDialog(m_main->MainWindow(), FileDialogKind::Save, QStringLiteral("SaveExe"), QStringLiteral("Сохранить как EXE"),
                              QString(), QStringLiteral("Executable (*.exe);;All files (*)"));
    if (file.isEmpty())
        return;
    const BuildGuard building;
    m_main->surface()->SetEditTXT();
    BuildAttempts = 0;
    saveAndBuild();
    file = withExtension(file, QStringLiteral(".exe"));
    if (!CopyFile(menuExe(), file))
        messageBox(m_main->MainWindow(), QStringLiteral("Vorlane VRL"),
                   QStringLiteral("The program could not be written to \"%1\".").arg(QDir::toNativeSeparators(file)),
                   QMessageBox::Ok, QMessageBox::Warning);
}

// --- saving -----------------------------------------------------------------------------------

void ProjectCommands::Save()
{
    if (RefusedDuringBuild())
        return;
    m_main->ClearBuildStatus();
    if (!IsWorkingProjectFolder(ProjectDir)) {
        SaveProject();
        return;
    }
    // The working folder keeps the project only until the next start: it is saved there (a
    // run that breaks off brings it back), and then a place of its own is asked for.
    if (!saveInPlace(m_main))
        return;
    SaveAs();
    // A refused packed save was told, and the status bar says so.
    if (lastPackRefused)
        return;
    if (SaveAsConfirmed) {
        m_main->ShowStatus(0, QStringLiteral("Проект сохранен в файл \"%1\".").arg(QDir::toNativeSeparators(m_savedFile)));
        QApplication::beep();
        return;
    }
    m_main->ShowStatus(0, QStringLiteral("Проект сохранен только в рабочей папке \"%1\", которую следующий запуск "
                                         "программы очистит. Чтобы сохранить его, выберите файл.")
                              .arg(QDir::toNativeSeparators(withoutTrailingSlash(ProjectDir))));
}

bool ProjectCommands::SaveBeforeLeaving()
{
    if (RefusedDuringBuild())
        return false;
    m_main->ClearBuildStatus();
    return SaveProject();
}

void ProjectCommands::SaveAs()
{
    if (RefusedDuringBuild())
        return;
    try {
        savePacked();
    } catch (...) {
        // A Save As that fails leaves no word of an earlier save that went well.
        m_main->ShowStatus(0, QString());
        throw;
    }
}

void ProjectCommands::savePacked()
{
    // The word of a refused packed save stands only until the next one.
    if (lastPackRefused)
        m_main->ShowStatus(0, QString());
    lastPackRefused = false;
    m_main->forms().SaveINI(m_main->surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    SaveAsConfirmed = false;
    QString file = fileDialog(m_main->MainWindow(), FileDialogKind::Save, QStringLiteral("Save"), QStringLiteral("Сохранить как"),
                              ProjectDir, QStringLiteral("Упакованные проекты (*.vln)"));
    if (file.isEmpty())
        return;
    writeProjectSettings();
    m_main->forms().WriteFormFiles(m_main->surface(), m_main->CurrentFormName());
    if (Archiv_Progress) {
        Archiv_Progress->show();
        Archiv_Progress->showText(QStringLiteral("Save to file..."));
    }
    file = withExtension(file, QStringLiteral(".vln"));
    TStreamDirector container;
    try {
        container = WriteVLNFile(ProjectDir, Archiv_Progress, [](const QString &l) { LogLine(l); });
    } catch (const EPackRefused &refusal) {
        // The file chosen keeps what it held: it stands for the project only when whole.
        lastPackRefused = true;
        const QString shown = QDir::toNativeSeparators(file);
        m_main->ShowStatus(0, QStringLiteral("Проект не сохранен в файл \"%1\": его нельзя упаковать целиком.").arg(shown));
        tellPackRefused(m_main, QStringLiteral("Проект не сохранен в файл \"%1\"; этот файл не изменен.").arg(shown), refusal);
        return;
    }
    writeFileAtomically(file, container.SaveToStream().value_or(QByteArray()));
    m_savedFile = file;
    AddRecentProject(file);
    // Only a packed project that was written counts: the exit question closes the program on it.
    SaveAsConfirmed = true;
}

void ProjectCommands::SaveAsTemplate()
{
    if (RefusedDuringBuild())
        return;
    TForm2 *surface = m_main->surface();
    m_main->forms().SaveCurrentForm(surface);
    surface->ClearCTRL();
    const QByteArray jpeg = CaptureTemplatePicture(surface);
    writeProjectSettings();
    const QString packed = joinPath(ProjectDir, QStringLiteral("Project.$$$"));
    struct RemoveOnExit {
        QString file;
        ~RemoveOnExit()
        {
            const Why own = Why::ownName(QStringLiteral("упакованная копия проекта для нового шаблона"),
                                         {QStringLiteral("Project.$$$")});
            if (const GateResult removed = gate::removeFile(file, own); !removed)
                LogLine(removed.message);
        }
    } remove{packed};
    TStreamDirector container;
    try {
        container = WriteVLNFile(ProjectDir, Archiv_Progress, [](const QString &l) { LogLine(l); });
    } catch (const EPackRefused &refusal) {
        tellPackRefused(m_main, QStringLiteral("Шаблон не сохранен."), refusal);
        return;
    }
    writeFileAtomically(packed, container.SaveToStream().value_or(QByteArray()));
    if (!NewTemp || !Temples)
        return;
    NewTemp->setPicture(QImage::fromData(jpeg, "JPG"));
    Temples->OpenFileName = packed;
    NewTemp->Edit1->setText(m_main->FormNames().value(0));
    NewTemp->Edit2->setText(userName());
    execModal(*NewTemp);
}

// --- opening ----------------------------------------------------------------------------------

bool ProjectCommands::openFile(const QString &file)
{
    if (!LoadProject)
        return true;
    TForm2 *surface = m_main->surface();
    if (extensionOf(file) != QLatin1String(".vlnpr")) {
        // What the surface shows goes into the stores first, so a cancelled open loses nothing.
        m_main->forms().SaveCurrentForm(surface);
        surface->ClearCTRL();
        SelectedObjectIndex = 0;
        LoadProject->OpenFolderOnly = false;
        LoadProject->PackedFileName = file;
        // A file that is no packed project was told to the user; the open project stays.
        if (execModal(*LoadProject) == TLoadProject::Unreadable)
            return false;
        m_main->formList().Select(0);
        m_main->ListBox1Click();
        return true;
    }
    surface->ClearCTRL();
    SelectedObjectIndex = 0;
    LoadProject->OpenAtOnce(1, file, withTrailingSlash(QFileInfo(file).absolutePath()));
    return true;
}

void ProjectCommands::Open()
{
    if (RefusedDuringBuild())
        return;
    const QString file = fileDialog(m_main->MainWindow(), FileDialogKind::Open, QStringLiteral("Open"), QStringLiteral("Открыть"),
                                    m_openFileName,
                                    QStringLiteral("Projects VRL (*.vln *.vlnpr);;VLN Project (*.vlnpr);;All files (*)"));
    // A cancelled dialog changes nothing, the recent list neither.
    if (file.isEmpty())
        return;
    // A file that could not be read goes to no list.
    if (!openFile(file))
        return;
    m_openFileName = file;
    AddRecentProject(file);
}

void ProjectCommands::FillRecentMenu(QMenu *N8, QAction *N58)
{
    while (RecentProjects.size() > kRecentShown)
        RecentProjects.removeLast();
    for (QAction *a : N8->actions())
        if (a->objectName().startsWith(kRecentPrefix))
            delete a;
    for (qsizetype i = 0; i < RecentProjects.size(); ++i) {
        const QString path = RecentProjects[i];
        auto *item = new QAction(QString(path).replace(u'&', QLatin1String("&&")), N8);
        item->setObjectName(kRecentPrefix + QString::number(i));
        item->setProperty("Tag", kRecentTag);
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { runGuarded([&] { OpenRecent(path); }); });
        N8->insertAction(N58, item);
    }
}

void ProjectCommands::OpenRecent(const QString &path)
{
    if (RefusedDuringBuild() || !QFileInfo(path).isFile())
        return;
    if (openFile(path))
        AddRecentProject(path);
}

void ProjectCommands::ClearRecent()
{
    RecentProjects.clear();
}

void ProjectCommands::InsertIntoProject()
{
    if (RefusedDuringBuild() || !LoadProject)
        return;
    const QString file = fileDialog(m_main->MainWindow(), FileDialogKind::Open, QStringLiteral("Open2"),
                                    QStringLiteral("Вставить в проект"), QString(),
                                    QStringLiteral("Packed projects (*.vln);;All files (*)"));
    if (file.isEmpty())
        return;
    struct Restore {
        DesignerServices *main;
        ~Restore()
        {
            if (LoadProject) {
                LoadProject->AskBeforeWipe = true;
                LoadProject->InsertIntoOpen = false;
            }
            main->HideLoadingPanel();
        }
    } restore{m_main};
    m_main->ShowLoadingPanel();
    TForm2 *surface = m_main->surface();
    m_main->forms().SaveCurrentForm(surface);
    // The open project's settings as they are now stay; the inserted project's are not read.
    writeProjectSettings();
    surface->ClearCTRL();
    SelectedObjectIndex = 0;
    LoadProject->AskBeforeWipe = false;
    LoadProject->InsertIntoOpen = true;
    LoadProject->OpenFolderOnly = false;
    LoadProject->sDirectoryEdit1->setText(QDir::toNativeSeparators(ProjectDir));
    LoadProject->PackedFileName = file;
    LoadProject->Button1Click();
    surface->SizeCtrl1->SetActive(true);
}

// --- other windows ----------------------------------------------------------------------------

void ProjectCommands::NewProject()
{
    if (!RefusedDuringBuild() && Form5)
        execModal(*Form5);
}

void ProjectCommands::CreateFromTemplate()
{
    if (!RefusedDuringBuild() && Temples)
        execModal(*Temples);
}

void ProjectCommands::ShowCompileSettings()
{
    if (!Form6)
        return;
    syncBuildContext();
    Form6->show();
    Form6->raise();
    Form6->activateWindow();
}

void ProjectCommands::ShowProjectTransfer()
{
    if (!RefusedDuringBuild() && ReplaceProject)
        execModal(*ReplaceProject);
}

} // namespace vrl
