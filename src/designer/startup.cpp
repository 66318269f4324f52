/*
 * Brings the designer up in a fixed order and takes it down again. runStartup sets ProgramDir
 * first, because the config, version, module and close-marker paths all read it. It then shows the
 * splash, checks the runtime module and walks startupSteps() from top to bottom; each line may
 * create a window, move the splash's bar or change its status. Every creator after createMainForm
 * uses the global Form1, so the main window must come first. OpenToolSession calls a subset of the
 * same creators directly, with no splash and no renewDefaultFormFiles. shutdownForms deletes Form1
 * and empties the two form stores so that a later start begins from nothing.
 */
#include "designer/startup.h"

#include "build/form6.h"
#include "build/vartemp.h"
#include "designer/designerstate.h"
#include "designer/designglobals.h"
#include "designer/formio/archivprogress.h"
#include "designer/loadproject.h"
#include "designer/logo.h"
#include "designer/mainwindow.h"
#include "designer/messages.h"
#include "designer/newproject.h"
#include "designer/projectcommands.h"
#include "designer/projectforms.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "projectfiles/fileinfo.h"
#include "projectfiles/inibox.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

namespace vrl {

namespace {

// Path of the marker file in the program folder whose presence stops renewDefaultFormFiles; it
// reads ProgramDir, so it is right only after runStartup or OpenToolSession has set that.
QString closeMarkerPath()
{
    return joinPath(ProgramDir, QLatin1String(kCloseMarker));
}

// TStyle's close handler (the surface's first show): after an orderly end the form list is
// reset to MainForm and the empty surface becomes the default form files.
void renewDefaultFormFiles()
{
    // The check comes before any change, so with the marker present neither the form list nor the
    // Temples folder is touched.
    if (QFileInfo::exists(closeMarkerPath()))
        return;
    try {
        // The list is reduced to one MainForm before the save, and CurrentFormName is read after
        // it, so `name` is the form that the two default files are written from.
        Form1->SetFormNames({QStringLiteral("MainForm")});
        const QString name = Form1->CurrentFormName();
        // Dialogs not made yet are skipped by the writer.
        Form1->forms().SaveINI(Form1->surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
        // mkpath also succeeds when Temples already exists, so later starts reuse it.
        const QString temples = joinPath(ProgramDir, QStringLiteral("Temples"));
        QDir().mkpath(temples);
        // The design store and the build store are each written to their own file under the same
        // form name.
        DesignFormStore().saveFile(name, joinPath(temples, QStringLiteral("Def.vnf")));
        BuildFormStore().saveFile(name, joinPath(temples, QStringLiteral("Def.vnb")));
    } catch (...) {
        // A start never fails on the default form files.
    }
}

void createMainForm()
{
    // Form1 is assigned before anything else is made, since every later creator passes Form1 or
    // reaches through it; the command objects made with it are not kept in any variable here.
    Form1 = new TForm1();
    new ProjectCommands(Form1);
    new ProjectForms(Form1);
}

void createLoadProject()
{
    LoadProject = new TLoadProject(Form1);
}

void createDesignSurface()
{
    auto *surface = new TForm2(Form1);
    // The surface must be handed to Form1 before renewDefaultFormFiles runs, because that function
    // saves through Form1->surface().
    Form1->setSurface(surface);
}

// The start-up line for TForm2; OpenToolSession calls createDesignSurface alone, so a tool session
// never rewrites the default form files.
void createSurface()
{
    createDesignSurface();
    renewDefaultFormFiles();
}

void createNewTemplate()
{
    NewTemp = new TNewTemp(Form1);
}

void createProjectTransfer()
{
    ReplaceProject = new TReplaceProject(Form1);
}

// Its creation fixes the working project folder and, after an orderly end, empties it.
void createProjectCreation()
{
    Form5 = new TForm5(Form1);
}

void createTemplateGallery()
{
    Temples = new TTemples(Form1);
}

void createArchivProgress()
{
    Archiv_Progress = new TArchiv_Progress(Form1);
}

// The build settings (TForm6) hold the Compil values of Project.cfg; from here on a save
// writes Project.cfg. The window settings dialog (TFORM_PROP) holds values of the form files;
// until it exists its record stands in.
void createBuildSettings()
{
    Form6 = new TForm6(Form1);
    // Each of these callbacks looks up Form1 and its surface at the moment it is called and does
    // nothing while either is missing, so they may be set before the surface exists.
    Form6->surfaceMenuStyle = [] { return Form1 && Form1->surface() && Form1->surface()->MenuStyle; };
    Form6->setSurfaceMenuStyle = [](bool on) {
        if (Form1 && Form1->surface())
            Form1->surface()->MenuStyle = on;
    };
    Form6->showProjectTransfer = [] {
        if (ReplaceProject)
            execModal(ReplaceProject);
    };
    Form6->projectIconChanged = [](const QIcon &icon) {
        if (Form1 && Form1->surface())
            Form1->surface()->setWindowIcon(icon);
    };
    Form1->forms().io().buildSettings = true;
}

void createEnvironmentFolders()
{
    Var_Temp = new TVar_Temp(Form1);
    // The lambda returns ProjectDir as it is at each call, not as it was when the dialog was made.
    Var_Temp->projectDir = [] { return vrl::ProjectDir; };
}

void createWindowSettings()
{
    // Only a flag in Form1's form io is set; no window object is created for this line.
    Form1->forms().io().windowDialog = true;
}

// TForm20 translates the windows that exist, then names the main window.
void finishLanguage()
{
    // Built from the ProgramVersion read while the splash showed; when that read failed, the title
    // ends with the space before the empty version.
    Form1->setWindowTitle(QStringLiteral("Vorlane VRL ") + ProgramVersion);
}

// A form line carries no progress (-1) and no status, so it leaves the splash as it is.
StartupStep form(const char *name, std::function<void()> create = {})
{
    return {name, std::move(create)};
}

// A progress line with no status keeps the splash's current text.
StartupStep progress(int position, const char *status = nullptr)
{
    return {nullptr, {}, position, status};
}

// A status line keeps the bar where it is, since its progress is -1.
StartupStep status(const char *text)
{
    return {nullptr, {}, -1, text};
}

} // namespace

// The table is walked in order by runStartup; for example, the line progress(50, "Shell Forms...")
// sets the bar to 50 and then shows that text, while form("TSound") with no function changes
// nothing. TForm1 must stay first and TForm20 last, because the last one names the main window.
const QList<StartupStep> &startupSteps()
{
    // A window of a later part joins by giving its line a creation function.
    static const QList<StartupStep> steps = {
        form("TForm1", createMainForm),
        form("TLoadProject", createLoadProject), form("Te_DllModuls"), form("TFontDlg"), form("TNewTemp", createNewTemplate), form("TFastChange"),
        form("TInfoFile"), form("TObjectInspector"), form("TResPack"), form("TReplaceProject", createProjectTransfer),
        form("Tf_ExtractFile"), form("Td_AddCur"), form("Td_DayTip"), form("Tm_ResEdit"), form("Td_EditButton"),
        form("TRichEditor"), form("Td_Excaption"), form("Td_BugReport"), form("Td_AdvActions"),
        form("Td_RegActions"), form("Tf_LineCode"), form("Td_ActionBuilder"), form("TForm7"), form("Tf_LoadFile"),
        form("Tf_SaveFile"), form("TscriptPak"), form("TfmPicView"),
        progress(5, "Main form..."), progress(10),
        form("TCodEdit"),
        status("Code Editor..."), progress(15),
        form("TStyle"), form("TForm5", createProjectCreation), form("TForm2", createSurface),
        progress(20, "Easy Editor forms..."),
        form("TTActionForm"),
        progress(25),
        form("TPropObj"),
        progress(30),
        form("TArchiv_Progress", createArchivProgress),
        progress(35), progress(40), progress(45), progress(50, "Shell Forms..."), progress(60),
        form("TSelFiles"),
        progress(70, "Other forms..."),
        form("TForm6", createBuildSettings), form("TSound"), form("TTemples", createTemplateGallery),
        progress(75),
        form("TEasyEditor"), form("Tobj_select"), form("TSkinMaster"),
        progress(80),
        form("TAbout"), form("TFORM_PROP", createWindowSettings), form("TLng"),
        progress(85),
        form("Td_Anchors"), form("TItemsEditor"), form("TVar_Temp", createEnvironmentFolders),
        progress(90, "Language load..."), progress(97),
        form("TForm20", finishLanguage),
        progress(100),
    };
    return steps;
}

void ReadStartupConfig(const QString &programDir)
{
    // config.ini is found whatever its case on disk. When a key is missing, LanguageName becomes
    // "Russian (RU)" and UICharSet becomes 1; the two section names are spelt as the file is read.
    const IniFile ini(resolveCaseInsensitive(programDir, QLatin1String(kConfigIni)));
    LanguageName = ini.readString(QStringLiteral("main"), QStringLiteral("lng"), QStringLiteral("Russian (RU)"));
    UICharSet = ini.readInteger(QStringLiteral("Main"), QStringLiteral("CharSet"), 1);
}

void ReadProgramVersion(const QString &programFile)
{
    // Cleared first, so a failed read leaves an empty version rather than the one from an earlier
    // call.
    ProgramVersion.clear();
    QString date;
    try {
        TFileInfo info(programFile);
        ProgramVersion = info.versionText();
        // The date is written in the short format of the current default locale.
        date = QLocale().toString(info.lastWriteTime().date(), QLocale::ShortFormat);
    } catch (const Exception &) {
        // A program file that cannot be read shows no version.
    }
    // Logo is null outside runStartup's splash phase; then only ProgramVersion is set.
    if (Logo) {
        Logo->Label5->setText(date);
        Logo->Label2->setText(QStringLiteral("Version ") + ProgramVersion);
    }
}

bool CheckRuntimeModule(const QString &programDir)
{
    // The file is looked up case-insensitively, but the message shows the expected spelling joined
    // to the program folder, with native separators.
    const QString path = resolveCaseInsensitive(programDir, QLatin1String(kRuntimeModule));
    if (!QFileInfo(path).isFile()) {
        messageBox(nullptr, QStringLiteral("Vorlane VRL"),
                   QStringLiteral("Module file \"")
                       + QDir::toNativeSeparators(joinPath(withoutTrailingSlash(programDir), QLatin1String(kRuntimeModule)))
                       + QStringLiteral("\" not found!"),
                   QMessageBox::Ok, QMessageBox::Critical);
        return false;
    }
    // Only a missing file stops the start; an unreadable version just leaves ScriptVersion empty,
    // and the function still returns true.
    ScriptVersion.clear();
    try {
        TFileInfo info(path);
        ScriptVersion = info.versionText();
    } catch (const Exception &) {
    }
    if (Logo)
        Logo->Label6->setText(QStringLiteral("Script version ") + ScriptVersion);
    return true;
}

StartupResult runStartup(const QString &programFile, const QStringList &arguments)
{
    // ProgramDir gets its trailing slash before anything else, because every following step builds
    // paths from it.
    ProgramDir = withTrailingSlash(QFileInfo(programFile).absolutePath());
    // The splash exists before the config is read; repaint paints it at once, since no event loop
    // runs yet.
    Logo = new TLogo;
    ReadStartupConfig(ProgramDir);
    Logo->show();
    Logo->repaint();
    ReadProgramVersion(programFile);
    // On a missing module the splash is freed and Logo nulled, so later code that tests Logo does
    // not touch a deleted window.
    if (!CheckRuntimeModule(ProgramDir)) {
        delete Logo;
        Logo = nullptr;
        return StartupResult::Stopped;
    }
    Logo->setStatus(QStringLiteral("Initialize..."));
    // The session log is emptied before any window is made.
    SessionLog.clear();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorlane VRL"));
    // Within one line the create function runs first, then the bar moves, then the status changes.
    for (const StartupStep &step : startupSteps()) {
        if (step.create)
            step.create();
        if (step.progress >= 0)
            Logo->setProgress(step.progress);
        if (step.status)
            Logo->setStatus(QLatin1String(step.status));
    }
    // The splash is gone, and Logo is null, before the main window shows.
    Logo->hide();
    delete Logo;
    Logo = nullptr;

    Form1->show();
    // FormShow receives the command line; when it returns false, every window made above is freed
    // again and the caller must not run the event loop.
    if (!Form1->FormShow(arguments)) {
        shutdownForms();
        return StartupResult::Stopped;
    }
    return StartupResult::Running;
}

void OpenToolSession(const QString &programDir)
{
    // Unlike runStartup there is no module check and no TForm5, so the working project folder is
    // neither fixed nor emptied. The main window is made first because the other creators use
    // Form1.
    ProgramDir = withTrailingSlash(programDir);
    createMainForm();
    createLoadProject();
    createDesignSurface();
    createArchivProgress();
    createNewTemplate();
    createProjectTransfer();
    createBuildSettings();
    createTemplateGallery();
    createWindowSettings();
    createEnvironmentFolders();
}

void shutdownForms()
{
    // Form1 is nulled after the delete, so the callbacks set in createBuildSettings see no main
    // window. Clearing both stores lets a following start in the same process begin empty.
    delete Form1;
    Form1 = nullptr;
    DesignFormStore().clear();
    BuildFormStore().clear();
}

} // namespace vrl
