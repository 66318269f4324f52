#include "designer/shell/startup.h"

#include "builder/form6.h"
#include "builder/vartemp.h"
#include "common/modalhook.h"
#include "common/titlewidth.h"
#include "designer/designerstate.h"
#include "designer/designerwindows.h"
#include "designer/dialogs/about.h"
#include "designer/dialogs/anchors.h"
#include "designer/dialogs/bugreport.h"
#include "designer/dialogs/daytip.h"
#include "designer/dialogs/errordialog.h"
#include "designer/dialogs/fastchange.h"
#include "designer/dialogs/fontdlg.h"
#include "designer/dialogs/formprop.h"
#include "designer/dialogs/infofile.h"
#include "designer/dialogs/itemseditor.h"
#include "designer/dialogs/languagedialog.h"
#include "designer/dialogs/objecttree.h"
#include "designer/dialogs/scriptpak.h"
#include "designer/dialogs/skinmaster.h"
#include "designer/dialogs/translation.h"
#include "designer/formio/archivprogress.h"
#include "designer/messages.h"
#include "designer/project/loadproject.h"
#include "designer/project/newproject.h"
#include "designer/project/workingfolder.h"
#include "designer/resources/addcur.h"
#include "designer/resources/droppedfiles.h"
#include "designer/resources/editbutton.h"
#include "designer/resources/picview.h"
#include "designer/resources/reseditor.h"
#include "designer/resources/resourcecommands.h"
#include "designer/resources/richeditor.h"
#include "designer/resources/sounddialog.h"
#include "designer/shell/logo.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designglobals.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "projectfiles/fileinfo.h"
#include "projectfiles/inibox.h"
#include "scripteditors/actionbuilder.h"
#include "scripteditors/actioncatalogue.h"
#include "scripteditors/actiondialogs.h"
#include "scripteditors/actionform.h"
#include "scripteditors/advactions.h"
#include "scripteditors/codeeditor.h"
#include "scripteditors/dllmodules.h"
#include "scripteditors/easyeditor.h"
#include "scripteditors/fixedactions.h"
#include "scripteditors/minihelp.h"
#include "scripteditors/objselect.h"
#include "scripteditors/propobj.h"
#include "scripteditors/regactions.h"
#include "scripteditors/selfiles.h"
#include "scripteditors/useractions.h"
#include "text/exceptions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QThread>
#include <QTranslator>

#include <memory>

namespace vrl {

namespace {

// TStyle's close handler (the surface's first show): after an orderly end the form list is
// reset to MainForm and the empty surface becomes the default form files.
void renewDefaultFormFiles()
{
    if (!ClaimWorkingFolder().held() || QFileInfo::exists(CrashMarkerFile()))
        return;
    try {
        Form1->SetFormNames({QStringLiteral("MainForm")});
        const QString name = Form1->CurrentFormName();
        // Dialogs not made yet are skipped by the writer.
        Form1->forms().SaveINI(Form1->surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
        const QString temples = joinPath(ProgramDir, QStringLiteral("Temples"));
        QDir().mkpath(temples);
        DesignFormStore().saveFile(name, joinPath(temples, QStringLiteral("Def.vnf")));
        BuildFormStore().saveFile(name, joinPath(temples, QStringLiteral("Def.vnb")));
    } catch (...) {
        // A start never fails on the default form files.
    }
}

QWidget *createMainForm()
{
    Form1 = new TForm1();
    new DroppedFiles(Form1);
    return Form1;
}

QWidget *createLoadProject()
{
    return LoadProject = new TLoadProject(Form1);
}

// The resource windows belong to the main window and go with it.
QWidget *createAddCursor()
{
    d_AddCur = new Td_AddCur(Form1);
    // "Доб." of the project settings' cursors: the cursor as it was saved (a free name when
    // the chosen one was taken), after OK.
    if (InfoFile)
        InfoFile->addCursor = [] {
            return d_AddCur && execModal(*d_AddCur) == QDialog::Accepted ? d_AddCur->SavedFile : QString();
        };
    return d_AddCur;
}

QWidget *createResourceEditor()
{
    m_ResEdit = new Tm_ResEdit(Form1);
    m_ResEdit->AlwaysToAddList = &Form1->forms().io().project.AlwaysToAdd;
    return m_ResEdit;
}

QWidget *createButtonEditor()
{
    return d_EditButton = new Td_EditButton(Form1);
}

QWidget *createRichEditor()
{
    return RichEditor = new TRichEditor(Form1);
}

QWidget *createPictureViewer()
{
    return fmPicView = new TfmPicView(Form1);
}

QWidget *createSoundDialog()
{
    return Sound = new TSound(Form1);
}

QWidget *createCodeEditor()
{
    CodEdit = new TCodEdit(Form1, Form1);
    return CodEdit;
}

// The event editor: the code editor's Apply refills it, and the inspector's event buttons open
// it through the main window.
QWidget *createEasyEditor()
{
    EasyEditor = new TEasyEditor(Form1, LoadRunCatalogue(), Form1);
    CodEdit->setEventEditor(&EasyEditor->EditorLines, [](QStringList &lines) { EasyEditor->ShowEditor(lines, false); });
    Form1->EventEditor = [](const QString &caption, QStringList &lines) { return EasyEditor->EditEvent(caption, lines); };
    return EasyEditor;
}

QWidget *createModuleNavigator()
{
    return e_DllModuls = new Te_DllModuls(Form1);
}

// The dialogs built from action definitions join the window list after the window that built
// them, so that the translation engine and the language files reach them like the others.
void registerDefinitionDialogs()
{
    for (TTActionForm *dialog : ActionDialogs::all())
        if (IsDefinitionDialog(dialog))
            RegisterDesignerWindow(dialog);
}

// Its creation builds the dialogs of the action definitions. A chosen action goes into the
// event editor, whose icons the list shows.
QWidget *createUserActions()
{
    d_AdvActions = new Td_AdvActions(Form1);
    RegisterDesignerWindow(d_AdvActions);
    registerDefinitionDialogs();
    d_AdvActions->appendLine = [](const QString &line) {
        if (EasyEditor)
            EasyEditor->InsertCommand(line, false, true, -1);
    };
    d_AdvActions->iconSource = [] { return EasyEditor ? EasyEditor->PicList32 : QList<QIcon>(); };
    return d_AdvActions;
}

// An installed package replaces the dialogs built from its definitions and rebuilds them.
QWidget *createPackageInstaller()
{
    d_RegActions = new Td_RegActions(Form1);
    d_RegActions->showActionBuilder = [] {
        if (d_ActionBuilder)
            execModal(*d_ActionBuilder);
    };
    d_RegActions->releaseActionDialogHook = ReleaseDefinitionDialog;
    d_RegActions->actionsChangedHook = [] {
        if (d_AdvActions)
            d_AdvActions->FormCreate();
        registerDefinitionDialogs();
        if (EasyEditor)
            EasyEditor->ReloadIcons();
    };
    return d_RegActions;
}

QWidget *createActionBuilder()
{
    return d_ActionBuilder = new Td_ActionBuilder(Form1);
}

QWidget *createValuePicker()
{
    SelFiles = new TSelFiles(Form1, Form1);
    SelFiles->showResourceEditor = [] {
        if (m_ResEdit)
            execModal(*m_ResEdit);
    };
    return SelFiles;
}

QWidget *createHelpWindow()
{
    return d_MiniHelp = new Td_MiniHelp(Form1);
}

QWidget *createPropertyPicker()
{
    return PropObj = new TPropObj(Form1, Form1);
}

QWidget *createObjectPicker()
{
    return obj_select = new Tobj_select(Form1, Form1);
}

QWidget *createDesignSurface()
{
    auto *surface = new TForm2(Form1);
    Form1->setSurface(surface);
    return surface;
}

QWidget *createSurface()
{
    QWidget *surface = createDesignSurface();
    renewDefaultFormFiles();
    return surface;
}

// The designer's dialogs belong to the main window and go with it.
QWidget *createDayTip()
{
    d_DayTip = new Td_DayTip(Form1);
    Form1->showDayTip = [] {
        if (d_DayTip)
            execModal(*d_DayTip);
    };
    return d_DayTip;
}

QWidget *createErrorDialog()
{
    return d_Excaption = new Td_Excaption(Form1);
}

QWidget *createBugReport()
{
    return d_BugReport = new Td_BugReport(Form1);
}

QWidget *createScriptPackages()
{
    return scriptPak = new TscriptPak(Form1);
}

QWidget *createArchiveProgress()
{
    return Archiv_Progress = new TArchiv_Progress(Form1);
}

QWidget *createNewTemplate()
{
    return NewTemp = new TNewTemp(Form1);
}

QWidget *createProjectTransfer()
{
    return ReplaceProject = new TReplaceProject(Form1);
}

// Its creation fixes the working project folder and, after an orderly end, empties it.
QWidget *createProjectCreation()
{
    return Form5 = new TForm5(Form1);
}

QWidget *createTemplateGallery()
{
    return Temples = new TTemples(Form1);
}

QWidget *createEnvironmentFolders()
{
    Var_Temp = new TVar_Temp(Form1);
    Var_Temp->projectDir = [] { return vrl::ProjectDir; };
    return Var_Temp;
}

QWidget *createAbout()
{
    return About = new TAbout(Form1);
}

QWidget *createLanguageDialog()
{
    return Lng = new TLng(Form1);
}

// The build settings (TForm6) hold the Compil values of Project.cfg; from here on a save
// writes Project.cfg.
QWidget *createBuildSettings()
{
    Form6 = new TForm6(Form1);
    Form6->surfaceMenuStyle = [] { return Form1 && Form1->surface() && Form1->surface()->MenuStyle; };
    Form6->setSurfaceMenuStyle = [](bool on) {
        if (Form1 && Form1->surface())
            Form1->surface()->MenuStyle = on;
    };
    Form6->showProjectTransfer = [] {
        if (ReplaceProject)
            execModal(*ReplaceProject);
    };
    Form6->projectIconChanged = [](const QIcon &icon) {
        if (Form1 && Form1->surface())
            Form1->surface()->setWindowIcon(icon);
    };
    Form1->forms().io().buildSettings = true;
    return Form6;
}

QWidget *createFontDialog()
{
    return FontDlg = new TFontDlg(Form1);
}

QWidget *createQuickReplace()
{
    return FastChange = new TFastChange(Form1);
}

// Its icon preview and icon button are the build settings' (made later at start-up).
QWidget *createProjectSettings()
{
    InfoFile = new TInfoFile(Form1);
    InfoFile->projectIconPicture = [] { return Form6 ? Form6->Image2->pixmap() : QPixmap(); };
    InfoFile->chooseProjectIcon = [] {
        if (Form6)
            Form6->SpeedButton9->click();
    };
    return InfoFile;
}

QWidget *createObjectTree()
{
    return CreateObjectInspector(Form1);
}

QWidget *createSkinDialog()
{
    return SkinMaster = new TSkinMaster(Form1);
}

// From here on a save writes the window keys of section main.
QWidget *createWindowSettings()
{
    FORM_PROP = new TFORM_PROP(Form1);
    Form1->forms().io().windowDialog = true;
    return FORM_PROP;
}

QWidget *createAnchorsDialog()
{
    return d_Anchors = new Td_Anchors(Form1);
}

QWidget *createItemsEditor()
{
    return ItemsEditor = new TItemsEditor(Form1);
}

// One fixed action dialog; the four the list names on their own lines come first, the rest at
// the line of their base form.
std::function<QWidget *()> actionDialog(const char *formName)
{
    return [formName] { return CreateFixedActionForm(QLatin1String(formName), Form1); };
}

void createActionDialogs()
{
    for (const QString &name : FixedActionFormNames())
        if (!ActionDialogs::find(name))
            RegisterDesignerWindow(CreateFixedActionForm(name, Form1));
}

// TForm20 translates the windows registered so far, then names the main window.
QWidget *createLanguageEngine()
{
    auto *engine = new TForm20(Form1);
    engine->FormCreate();
    return engine;
}

StartupStep form(const char *name, std::function<void()> create = {})
{
    return {name, std::move(create)};
}

// A window: made, then registered in the designer's window list, which the translation
// engine visits in this order.
StartupStep window(const char *name, std::function<QWidget *()> create)
{
    return {name, [create = std::move(create)] { RegisterDesignerWindow(create()); }};
}

StartupStep progress(int position, const char *status = nullptr)
{
    return {nullptr, {}, position, status};
}

StartupStep status(const char *text)
{
    return {nullptr, {}, -1, text};
}

} // namespace

const QList<StartupStep> &startupSteps()
{
    // The creation order of the designer's windows. A window of a later part joins by turning
    // its form(...) line into window(name, create), create returning the window: it is then
    // registered (designerwindows.h) and translated by TForm20 like the others.
    static const QList<StartupStep> steps = {
        window("TForm1", createMainForm),
        window("TLoadProject", createLoadProject), window("Te_DllModuls", createModuleNavigator),
        window("TFontDlg", createFontDialog), window("TNewTemp", createNewTemplate),
        window("TFastChange", createQuickReplace), window("TInfoFile", createProjectSettings),
        window("TObjectInspector", createObjectTree), form("TResPack"), window("TReplaceProject", createProjectTransfer),
        window("Tf_ExtractFile", actionDialog("f_ExtractFile")), window("Td_AddCur", createAddCursor),
        window("Td_DayTip", createDayTip),
        window("Tm_ResEdit", createResourceEditor), window("Td_EditButton", createButtonEditor),
        window("TRichEditor", createRichEditor),
        window("Td_Excaption", createErrorDialog),
        window("Td_BugReport", createBugReport),
        window("Td_AdvActions", createUserActions), window("Td_RegActions", createPackageInstaller),
        window("Tf_LineCode", actionDialog("f_LineCode")), window("Td_ActionBuilder", createActionBuilder), form("TForm7"),
        window("Tf_LoadFile", actionDialog("f_LoadFile")), window("Tf_SaveFile", actionDialog("f_SaveFile")),
        window("TscriptPak", createScriptPackages),
        window("TfmPicView", createPictureViewer),
        progress(5, "Main form..."), progress(10),
        window("TCodEdit", createCodeEditor),
        status("Code Editor..."), progress(15),
        form("TStyle"), window("TForm5", createProjectCreation), window("TForm2", createSurface),
        progress(20, "Easy Editor forms..."),
        form("TTActionForm", createActionDialogs),
        progress(25),
        window("TPropObj", createPropertyPicker),
        progress(30),
        window("TArchiv_Progress", createArchiveProgress),
        progress(35), progress(40), progress(45), progress(50, "Shell Forms..."), progress(60),
        window("TSelFiles", createValuePicker), window("Td_MiniHelp", createHelpWindow),
        progress(70, "Other forms..."),
        window("TForm6", createBuildSettings), window("TSound", createSoundDialog), window("TTemples", createTemplateGallery),
        progress(75),
        window("TEasyEditor", createEasyEditor), window("Tobj_select", createObjectPicker),
        window("TSkinMaster", createSkinDialog),
        progress(80),
        window("TAbout", createAbout),
        window("TFORM_PROP", createWindowSettings),
        window("TLng", createLanguageDialog),
        progress(85),
        window("Td_Anchors", createAnchorsDialog), window("TItemsEditor", createItemsEditor),
        window("TVar_Temp", createEnvironmentFolders),
        progress(90, "Language load..."), progress(97),
        window("TForm20", createLanguageEngine),
        progress(100),
    };
    return steps;
}

void ReadStartupConfig(const QString &programDir)
{
    const IniFile ini(resolveCaseInsensitive(programDir, QLatin1String(kConfigIni)));
    LanguageName = ini.readString(QStringLiteral("main"), QStringLiteral("lng"), QStringLiteral("Russian (RU)"));
    UICharSet = ini.readInteger(QStringLiteral("Main"), QStringLiteral("CharSet"), 1);
}

void ReadProgramVersion(const QString &programFile)
{
    ProgramVersion.clear();
    QString date;
    try {
        TFileInfo info(programFile);
        ProgramVersion = info.versionText();
        date = QLocale().toString(info.lastWriteTime().date(), QLocale::ShortFormat);
    } catch (const Exception &) {
        // A program file that cannot be read shows no version.
    }
    if (Logo) {
        Logo->Label5->setText(date);
        Logo->Label2->setText(QStringLiteral("Version ") + ProgramVersion);
    }
}

bool CheckRuntimeModule(const QString &programDir)
{
    const QString path = resolveCaseInsensitive(programDir, QLatin1String(kRuntimeModule));
    if (!QFileInfo(path).isFile()) {
        messageBox(nullptr, QStringLiteral("Vorlane VRL"),
                   QStringLiteral("Module file \"")
                       + QDir::toNativeSeparators(joinPath(withoutTrailingSlash(programDir), QLatin1String(kRuntimeModule)))
                       + QStringLiteral("\" not found!"),
                   QMessageBox::Ok, QMessageBox::Critical);
        return false;
    }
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

QString qtLanguageCode(const QString &languageName)
{
    static const QRegularExpression code(QStringLiteral("\\(([A-Za-z]{2,3})\\)\\s*$"));
    const QRegularExpressionMatch match = code.match(languageName);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

void ApplyInterfaceLanguage(const QString &languageName)
{
    // One translator for the whole run, replaced when start-up runs again.
    static QTranslator *translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    const QString code = qtLanguageCode(languageName);
    const QLocale locale(code);
    QLocale::setDefault(code.isEmpty() || locale.language() == QLocale::C ? QLocale::system() : locale);
    if (code.isEmpty() || code == QLatin1String("en"))
        return;
    auto loaded = std::make_unique<QTranslator>();
    if (!loaded->load(QLocale(code), QStringLiteral("qt"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    translator = loaded.release();
    QCoreApplication::installTranslator(translator);
}

StartupResult runStartup(const QString &programFile, const QStringList &arguments)
{
    ProgramDir = withTrailingSlash(QFileInfo(programFile).absolutePath());
    Logo = new TLogo;
    ReadStartupConfig(ProgramDir);
    ApplyInterfaceLanguage(LanguageName);
    Logo->show();
    Logo->repaint();
    ReadProgramVersion(programFile);
    if (!CheckRuntimeModule(ProgramDir)) {
        delete Logo;
        Logo = nullptr;
        return StartupResult::Stopped;
    }
    Logo->setStatus(QStringLiteral("Initialize..."));
    SessionLog.clear();
    // The application's title. Not its display name: the desktop would append that to every
    // window title, and the main window's caption already begins with it.
    QCoreApplication::setApplicationName(QStringLiteral("Vorlane VRL"));
    KeepCaptionsWhole();
    for (const StartupStep &step : startupSteps()) {
        if (step.create)
            step.create();
        if (step.progress >= 0)
            Logo->setProgress(step.progress);
        if (step.status)
            Logo->setStatus(QLatin1String(step.status));
    }
    Logo->hide();
    delete Logo;
    Logo = nullptr;

    Form1->show();
    if (!Form1->FormShow(arguments)) {
        shutdownForms();
        return StartupResult::Stopped;
    }
    return StartupResult::Running;
}

void OpenToolSession(const QString &programDir)
{
    ProgramDir = withTrailingSlash(programDir);
    for (const auto &create : {createMainForm, createLoadProject, createNewTemplate, createProjectTransfer,
                               createDesignSurface, createArchiveProgress, createBuildSettings, createTemplateGallery,
                               createEnvironmentFolders, createProjectSettings, createSkinDialog, createWindowSettings})
        RegisterDesignerWindow(create());
}

void shutdownForms()
{
    ClearDesignerWindows();
    delete Form1;
    Form1 = nullptr;
    // As the end of the process would.
    ReleaseWorkingFolder();
    CodEdit = nullptr;   // owned by the main window
    EasyEditor = nullptr;
    DesignFormStore().clear();
    BuildFormStore().clear();
}

} // namespace vrl
