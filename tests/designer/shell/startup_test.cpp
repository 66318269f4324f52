// The designer's start-up and orderly end in a temporary program folder.
#include "common/modalhook.h"
#include "designer/designerstate.h"
#include "designer/designerwindows.h"
#include "designer/shell/application.h"
#include "designer/shell/logo.h"
#include "designer/shell/mainwindow.h"
#include "designer/shell/startup.h"
#include "designer/surface/designglobals.h"
#include "designer_fixture.h"
#include "platform/desktopfiletypes.h"
#include "platform/inifile.h"
#include "platform/registry.h"
#include "scripteditors/actiondialogs.h"
#include "scripteditors/actionform.h"
#include "scripteditors/codeeditor.h"
#include "scripteditors/easyeditor.h"
#include "scripteditors/fixedactions.h"
#include "scripteditors/scripttextedit.h"
#include "startup_fixture.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

#include <stdexcept>

using namespace vrl;
using namespace vrl::test;

namespace {

using Startup = ProgramFolderTest;

// Starts the designer in a temporary program folder and checks what start-up reads and writes
// there and what an orderly end leaves behind. Each test prepares files through the fixture
// (runtime module, config.ini, project lists, form files, the Close.sys marker), calls start(),
// and then checks the globals, the main window and the files; closeWith answers the exit question.
// Close.sys exists while the designer runs and is gone after an orderly end. When it is still
// there at the next start, start-up reopens the working project instead of emptying it. Separate
// tests cover the exception guard and the splash window.
TEST_F(Startup, WithoutRuntimeModuleStopsWithTheMessage)
{
    writeQuietConfig();
    EXPECT_FALSE(start());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Module file \"") + QDir::toNativeSeparators(path(QStringLiteral("run.dll")))
                               + QStringLiteral("\" not found!"));
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Logo, nullptr);
    EXPECT_FALSE(exists(QStringLiteral("Close.sys")));
}

// Each round first removes all three spellings, so only the one just added can be found; its
// version must become ScriptVersion whatever the case of the name.
TEST_F(Startup, RuntimeModuleIsFoundWhateverItsCase)
{
    for (const char *name : {"run.dll", "Run.dll", "RUN.DLL"}) {
        SCOPED_TRACE(name);
        QFile::remove(path(QStringLiteral("run.dll")));
        QFile::remove(path(QStringLiteral("Run.dll")));
        QFile::remove(path(QStringLiteral("RUN.DLL")));
        addRuntimeModule(QLatin1String(name), QStringLiteral("5.6.7.8"));
        // The folder is passed with a trailing slash, the form ProgramDir takes.
        EXPECT_TRUE(CheckRuntimeModule(dir.path() + u'/'));
        EXPECT_EQ(ScriptVersion, QStringLiteral("5.6.7.8"));
    }
}

// A first start with a quiet config must show no messages and set the folder globals with trailing
// slashes. It must also bring up the main window without the splash and write the marker, the
// working project folders, the default form files and the file type registry entries.
TEST_F(Startup, CleanStartWritesMarkerRegistryAndDefaultForms)
{
    addRuntimeModule();
    writeQuietConfig();
    ASSERT_TRUE(start());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(ProgramDir, dir.path() + u'/');
    // When addRuntimeModule gets no version, the module it writes reports 3.7.1.22.
    EXPECT_EQ(ScriptVersion, QStringLiteral("3.7.1.22"));
    EXPECT_EQ(ProjectDir, dir.path() + QStringLiteral("/Project/"));
    EXPECT_EQ(Logo, nullptr);
    ASSERT_NE(Form1, nullptr);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Vorlane VRL ") + ProgramVersion);

    EXPECT_TRUE(exists(QStringLiteral("Close.sys")));
    // The marker is empty; only its presence counts.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("Close.sys"))).size(), 0);
    EXPECT_TRUE(exists(QStringLiteral("Project/Res")));
    EXPECT_TRUE(exists(QStringLiteral("Project/Package")));
    EXPECT_TRUE(exists(QStringLiteral("Temples/Def.vnf")));
    EXPECT_TRUE(exists(QStringLiteral("Temples/Def.vnb")));
    // Form files begin with the main section and use CRLF line ends.
    EXPECT_TRUE(read(QStringLiteral("Temples/Def.vnf")).startsWith("[main]\r\n"));
    // Written by the form-file writer while the settings dialogs do not exist yet: no window
    // keys in main, no project settings file.
    EXPECT_TRUE(read(QStringLiteral("Temples/Def.vnf")).contains("obj_count=\"0\"\r\n"));
    EXPECT_FALSE(read(QStringLiteral("Temples/Def.vnf")).contains("auto_size="));
    EXPECT_TRUE(read(QStringLiteral("Temples/Def.vnb")).contains("obj_count=\"0\"\r\n"));
    EXPECT_FALSE(exists(QStringLiteral("Project/Temp/Project.cfg")));
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});

    // The registry values are read back from the fixture's registryFile.
    RegistryStore registry(registryFile);
    EXPECT_EQ(registry.readString(QStringLiteral("HKEY_CURRENT_USER"), QLatin1String(kProgramRegistryKey),
                                  QStringLiteral("CurrentPath")),
              ProgramDir);
    EXPECT_EQ(registry.readString(QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral(".vln"), QString()),
              QStringLiteral("VLN File"));
    EXPECT_EQ(registry.readString(QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral(".vlnpr"), QString()),
              QStringLiteral("VLN Project File"));
    const auto command = registry.readString(QStringLiteral("HKEY_CLASSES_ROOT"),
                                             QStringLiteral("VLN File\\Shell\\Open\\Command"), QString());
    ASSERT_TRUE(command.has_value());
    // The open command ends with a quoted %1, so the shell passes the file name as a single
    // argument even when it has spaces.
    EXPECT_TRUE(command->endsWith(QStringLiteral("\" \"%1\"")));
    EXPECT_EQ(registry.readString(QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("VLN Project File\\DefaultIcon"),
                                  QString()),
              u'"' + ProgramDir + QStringLiteral("DocPr.ico\""));

    // Until the first orderly end config.ini holds only the write test.
    const IniFile ini(path(QStringLiteral("config.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("main"), QStringLiteral("cfg"), QString()), QStringLiteral("0"));
    // NetSize appears only after an orderly end, as the orderly end test shows.
    EXPECT_FALSE(ini.valueExists(QStringLiteral("main"), QStringLiteral("NetSize")));
}

// The version appears once in the title, because no display name is set that the desktop would add
// a second time.
TEST_F(Startup, TheCaptionIsShownOnce)
{
    addRuntimeModule();
    writeQuietConfig();
    ASSERT_TRUE(start());
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Vorlane VRL ") + ProgramVersion);
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Vorlane VRL"));
    // A display name set by the program is appended to every window title by the desktop
    // ("Vorlane VRL 4.0.0.0 — Vorlane VRL"); with none set it follows the application's name.
    const QString name = QCoreApplication::applicationName();
    // Setting a probe name shows that the display name follows the application name while none is
    // set; the original name is then put back for later tests.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(name);
}

TEST_F(Startup, QtsOwnTextsAndTheLocaleFollowTheInterfaceLanguage)
{
    // Computed before any start, so it is the system locale's format, expected for languages that
    // bring no locale of their own.
    const QString systemDate = QLocale::system().toString(QDate(2026, 12, 13), QLocale::ShortFormat);
    const struct {
        const char *language;
        const char *code;
        const char *yes;
        const char *date;   // nullptr: the system's
    } cases[] = {
        {"Russian (RU)", "ru", "&Да", "13.12.2026"},
        {"English", "", "&Yes", nullptr},   // the shipped folder's name, after Russian: Qt's own texts again
        {"English (EN)", "en", "&Yes", "12/13/26"},
        {"Ukrainian (ua) ", "ua", "&Yes", nullptr},   // no such Qt translation: Qt's English stays
        {"Klingon", "", "&Yes", nullptr},
    };
    addRuntimeModule();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // The code is taken from the language setting; for example, the trailing space in the
        // Ukrainian entry still gives ua, while English and Klingon give none.
        EXPECT_EQ(qtLanguageCode(QString::fromUtf8(c.language)), QLatin1String(c.code));
        // Each round ends the previous round's designer before it writes the new language and
        // starts again.
        shutdownForms();
        writeQuietConfig({QStringLiteral("lng=") + QString::fromUtf8(c.language)});
        ASSERT_TRUE(start());
        // The box is made after start(), so its buttons are labelled by the translation then
        // installed.
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8(c.yes));
        // Dates, sizes and file kinds are written in the language's way.
        EXPECT_EQ(QLocale().toString(QDate(2026, 12, 13), QLocale::ShortFormat),
                  c.date ? QString::fromUtf8(c.date) : systemDate);
    }
    // Installed translations and the default locale are process-wide, so Russian is applied again
    // for the tests that follow.
    ApplyInterfaceLanguage(QStringLiteral("Russian (RU)"));
}

// Both files go under the fixture's xdg-data folder, and each must match its generator's output
// byte for byte, with the entry built for this executable's path.
TEST_F(Startup, DesktopEntryAndFileTypesAreWrittenForTheUser)
{
    addRuntimeModule();
    writeQuietConfig();
    ASSERT_TRUE(start());
    const QString entry = path(QStringLiteral("xdg-data/applications/vorlane-vrl.desktop"));
    const QString types = path(QStringLiteral("xdg-data/mime/packages/vorlane-vrl.xml"));
    ASSERT_TRUE(QFileInfo::exists(entry));
    ASSERT_TRUE(QFileInfo::exists(types));
    EXPECT_EQ(QString::fromUtf8(read(QStringLiteral("xdg-data/applications/vorlane-vrl.desktop"))),
              desktopEntryText(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(QString::fromUtf8(read(QStringLiteral("xdg-data/mime/packages/vorlane-vrl.xml"))), mimePackageText());
}

// startupSteps lists what the splash runs through, and each step may carry a form to create, a
// status text, a progress value, or any mix of these; a negative progress means none.
TEST_F(Startup, SplashRunsThroughTheFormsInOrder)
{
    const QList<StartupStep> &steps = startupSteps();
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_STREQ(steps.front().name, "TForm1");
    QStringList forms, statuses;
    int last = 0;
    for (const StartupStep &s : steps) {
        // A null name or status means the step has none.
        if (s.name)
            forms << QLatin1String(s.name);
        if (s.status)
            statuses << QLatin1String(s.status);
        if (s.progress >= 0) {
            // Progress never goes back; last starts at 0, so a first step that reports progress
            // may report any value from 0.
            EXPECT_GE(s.progress, last);
            last = s.progress;
        }
    }
    EXPECT_EQ(last, 100);
    EXPECT_EQ(forms.last(), QStringLiteral("TForm20"));
    // TForm5 must be created before TForm2; if either is missing, indexOf gives -1 and the order
    // check may pass or fail by chance.
    EXPECT_LT(forms.indexOf(QStringLiteral("TForm5")), forms.indexOf(QStringLiteral("TForm2")));
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Main form..."), QStringLiteral("Code Editor..."),
                                     QStringLiteral("Easy Editor forms..."), QStringLiteral("Shell Forms..."),
                                     QStringLiteral("Other forms..."), QStringLiteral("Language load...")}));
}

// After start the main window serves the script editors as EditorServices, and every fixed action
// dialog is created as its child and logged when made. shutdownForms undoes both.
TEST_F(Startup, ActionDialogsAreMadeAtTheirLinesAndServedByTheMainWindow)
{
    addRuntimeModule();
    writeQuietConfig();
    ASSERT_TRUE(start());
    EXPECT_EQ(editorServices, static_cast<EditorServices *>(Form1));
    QStringList created;
    // Collects the form names from the Create Form log lines, taking the last word of each and
    // keeping the first time each appears, in order.
    for (const QString &line : std::as_const(SessionLog))
        if (line.contains(QStringLiteral(": Create Form ")) && !created.contains(line.section(u' ', -1)))
            created << line.section(u' ', -1);
    EXPECT_EQ(created.first(), QStringLiteral("Form1"));
    for (const QString &name : FixedActionFormNames()) {
        TTActionForm *dialog = ActionDialogs::find(name);
        ASSERT_NE(dialog, nullptr) << name.toStdString();
        EXPECT_EQ(dialog->parent(), Form1) << name.toStdString();
        EXPECT_TRUE(created.contains(name)) << name.toStdString();
    }
    // The four of the first list come before the others, which follow the surface.
    const qsizetype firstOthers = created.indexOf(QStringLiteral("f_AnimateWindow"));
    for (const char *early : {"f_ExtractFile", "f_LineCode", "f_LoadFile", "f_SaveFile"})
        EXPECT_LT(created.indexOf(QLatin1String(early)), firstOthers) << early;

    // The selected object, or none for an index that names no object.
    QWidget *button = Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
    ASSERT_NE(button, nullptr);
    // SelectedObjectIndex indexes the surface's components; 999 names none, so no object comes
    // back, and 0 is set again afterwards for later code.
    SelectedObjectIndex = Form1->Form2->ComponentIndex(button);
    EXPECT_EQ(editorServices->SelectedSurfaceObject(), button);
    SelectedObjectIndex = 999;
    EXPECT_EQ(editorServices->SelectedSurfaceObject(), nullptr);
    SelectedObjectIndex = 0;

    shutdownForms();
    // Ending the forms must remove every action dialog and clear the services pointer.
    EXPECT_TRUE(ActionDialogs::all().isEmpty());
    EXPECT_EQ(editorServices, nullptr);
}

// An orderly end writes the settings to config.ini and the recent list to Last.lst, and removes
// Close.sys.
TEST_F(Startup, OrderlyEndWritesSettingsAndRecentListAndDeletesMarker)
{
    addRuntimeModule();
    // NetSize=0 is below 1, so the grid falls back to 8, and that 8 is what the end writes back;
    // ee_w must survive unchanged as 733.
    writeQuietConfig({QStringLiteral("NetSize=0"), QStringLiteral("ee_w=733")});
    writeLines(QStringLiteral("recent/a.vln"), {QStringLiteral("x")});
    // gone.vln is never created, so it is dropped at start.
    writeLines(QStringLiteral("Last.lst"), {path(QStringLiteral("recent/a.vln")), path(QStringLiteral("recent/gone.vln"))});
    ASSERT_TRUE(start());
    // A grid step below 1 is the default; a recent entry whose file is gone is dropped.
    EXPECT_EQ(DesignGridSize, 8);
    EXPECT_EQ(RecentProjects, QStringList{path(QStringLiteral("recent/a.vln"))});
    ASSERT_TRUE(exists(QStringLiteral("Close.sys")));

    // The exit question is answered No, and it must be the only message shown.
    EXPECT_TRUE(closeWith(QMessageBox::No));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Сохранить ваш проект перед выходом?")});
    EXPECT_FALSE(exists(QStringLiteral("Close.sys")));
    // One path per line with CRLF; the dropped entry is not written back.
    EXPECT_EQ(read(QStringLiteral("Last.lst")), (path(QStringLiteral("recent/a.vln")) + QStringLiteral("\r\n")).toUtf8());
    const IniFile ini(path(QStringLiteral("config.ini")));
    // Each of these keys must exist in the main section after the end.
    for (const char *key : {"x", "y", "state", "fastbar", "NetSize", "SFormX", "SFormY", "modul", "temples", "tips",
                            "err", "autorun", "CharSet", "w", "h", "ee_w"})
        EXPECT_TRUE(ini.valueExists(QStringLiteral("main"), QLatin1String(key))) << key;
    EXPECT_EQ(ini.readInteger(QStringLiteral("main"), QStringLiteral("NetSize"), -1), 8);
    EXPECT_EQ(ini.readInteger(QStringLiteral("main"), QStringLiteral("ee_w"), -1), 733);
    EXPECT_EQ(ini.readInteger(QStringLiteral("main"), QStringLiteral("state"), -1), 0);
    EXPECT_EQ(ini.readInteger(QStringLiteral("main"), QStringLiteral("temples"), -1), 0);
    EXPECT_TRUE(ini.valueExists(QStringLiteral("actions"), QStringLiteral("TypeComma")));
    // Without its section the object tree window was shown at start, floating on top.
    EXPECT_EQ(ini.readInteger(QStringLiteral("ObjInspector"), QStringLiteral("Visible"), -1), 1);
    EXPECT_EQ(ini.readInteger(QStringLiteral("ObjInspector"), QStringLiteral("style"), -1), 3);
    // config.ini is written with CRLF line ends.
    EXPECT_TRUE(read(QStringLiteral("config.ini")).contains("\r\n"));
}

// The event editor reads its position, size and two column widths from the ee_ keys, is opened
// modally through Form1->EventEditor, and writes its current bounds back at an orderly end.
TEST_F(Startup, TheEventEditorIsMadeAtItsLineKeepsItsBoundsAndServesTheMainWindow)
{
    addRuntimeModule();
    writeQuietConfig({QStringLiteral("ee_x=30"), QStringLiteral("ee_y=40"), QStringLiteral("ee_w=700"),
                      QStringLiteral("ee_h=520"), QStringLiteral("ee_cw0=150"), QStringLiteral("ee_cw1=300")});
    ASSERT_TRUE(start());
    ASSERT_NE(EasyEditor, nullptr);
    EXPECT_EQ(EasyEditor->parent(), Form1);
    EXPECT_EQ(FindDesignerWindow(QStringLiteral("EasyEditor")), EasyEditor);
    const EasyEditorBounds b = EasyEditor->Bounds();
    // All six bounds are compared at once through a tuple.
    EXPECT_EQ(std::tuple(*b.x, *b.y, *b.w, *b.h, *b.cw0, *b.cw1), std::tuple(30, 40, 700, 520, 150, 300));

    // The inspector's event buttons open it through the main window: the lines after OK.
    ASSERT_TRUE(Form1->EventEditor);
    // The fixture's hook is saved and restored, so the custom answer below applies only to this
    // one dialog.
    const ModalHook answerOthers = modalHook;
    // The dialog must be the event editor. After SpeedButton15 and then Button3, the result
    // expected below ends with an extra Close line after the given statements.
    modalHook = [](QDialog &dialog) {
        ASSERT_EQ(&dialog, EasyEditor);
        EasyEditor->Button(QStringLiteral("SpeedButton15"))->click();
        EasyEditor->Button3->click();
    };
    QStringList script{QStringLiteral("x=1;Hide")};
    const std::optional<QStringList> result = Form1->EventEditor(QStringLiteral("VLNScript: CodeList"), script);
    modalHook = answerOthers;
    ASSERT_TRUE(result.has_value());
    // The single input line is returned split at its semicolon, followed by the added line.
    EXPECT_EQ(*result, (QStringList{QStringLiteral("x=1"), QStringLiteral("Hide"), QStringLiteral("Close")}));
    EXPECT_EQ(EasyEditor->windowTitle(), QStringLiteral("VLNScript: CodeList"));
    // The code editor's Apply refills it.
    CodEdit->Code = &EasyEditor->EditorLines;
    CodEdit->SynEdit1->setPlainText(QStringLiteral("a=1;b=2"));
    CodEdit->b_ApplyClick();
    EXPECT_EQ(EasyEditor->EditorLines, (QStringList{QStringLiteral("a=1"), QStringLiteral("b=2")}));
    EXPECT_EQ(EasyEditor->L->topLevelItemCount(), 2);

    // At the end its current bounds go to config.ini.
    EasyEditor->SetBounds({50, 60, 640, 500, 200, 250});
    EXPECT_TRUE(closeWith(QMessageBox::No));
    const IniFile ini(path(QStringLiteral("config.ini")));
    const std::pair<const char *, int> keys[] = {{"ee_x", 50},  {"ee_y", 60},    {"ee_w", 640},
                                                 {"ee_h", 500}, {"ee_cw0", 200}, {"ee_cw1", 250}};
    for (const auto &[key, value] : keys)
        EXPECT_EQ(ini.readInteger(QStringLiteral("main"), QLatin1String(key), -1), value) << key;
}

// A window position restored from config.ini is moved so the window stays within the screen's
// available area.
TEST_F(Startup, RestoredWindowPositionIsKeptOnTheScreen)
{
    addRuntimeModule();
    const struct {
        const char *name;
        int x, y;
    } cases[] = {{"on the screen", 50, 60}, {"above the top edge", -1, -20}, {"far right and below", 5000, 4000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // config.ini is rewritten each round with a fixed size, a normal window state and the
        // case's position.
        writeLines(QStringLiteral("config.ini"),
                   {QStringLiteral("[main]"), QStringLiteral("temples=0"), QStringLiteral("tips=0"), QStringLiteral("state=0"),
                    QStringLiteral("w=1400"), QStringLiteral("h=560"), QStringLiteral("x=%1").arg(c.x),
                    QStringLiteral("y=%1").arg(c.y)});
        ASSERT_TRUE(start());
        // The window where it fits (its frame's margins aside); where it does not, its top-left
        // corner at the area's.
        const QRect area = Form1->screen()->availableGeometry();
        const QRect frame = Form1->frameGeometry();
        EXPECT_TRUE(area.contains(frame.topLeft())) << frame.x() << "," << frame.y();
        // If the window is wider than the area, x may be as far left as the area's edge;
        // otherwise, for example with an area 1920 wide and a 1400 wide window, x may be at most
        // 520.
        EXPECT_LE(frame.x(), std::max(area.left(), area.right() + 1 - Form1->width()));
        EXPECT_LE(frame.y(), std::max(area.top(), area.bottom() + 1 - Form1->height()));
        // The exact position is expected only when the whole frame fits there.
        if (area.contains(QRect(QPoint(c.x, c.y), frame.size()))) {
            EXPECT_EQ(frame.topLeft(), QPoint(c.x, c.y));
        }
        // Negative coordinates put the window at the area's top-left corner.
        if (c.x < 0) {
            EXPECT_EQ(frame.topLeft(), area.topLeft());
        }
        // Each case starts a fresh designer.
        shutdownForms();
    }
}

// A first start without config.ini opens maximised. An end while maximised writes state 2 and the
// position, but no width or height.
TEST_F(Startup, FirstStartOpensMaximisedAndKeepsSizeWhenEndingMaximised)
{
    addRuntimeModule();
    ASSERT_TRUE(start());
    EXPECT_TRUE(Form1->isMaximized());
    EXPECT_EQ(DesignGridSize, 8);
    // The path keeps the spelling of the file on disk, Run.dll as the fixture adds it by default.
    EXPECT_EQ(RuntimeModulePath, dir.path() + QStringLiteral("/Run.dll"));
    // Before the end, config.ini holds only the cfg key of the write test.
    EXPECT_EQ(read(QStringLiteral("config.ini")), QByteArray("[main]\r\ncfg=0\r\n"));
    EXPECT_TRUE(closeWith(QMessageBox::No));
    const IniFile ini(path(QStringLiteral("config.ini")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("main"), QStringLiteral("state"), -1), 2);
    EXPECT_TRUE(ini.valueExists(QStringLiteral("main"), QStringLiteral("x")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("main"), QStringLiteral("w")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("main"), QStringLiteral("h")));
}

// config.ini is found whatever the case of its name, section and keys, and it is written back
// under the spelling it already has.
TEST_F(Startup, ConfigIniIsFoundWhateverItsCase)
{
    addRuntimeModule();
    writeLines(QStringLiteral("Config.ini"), {QStringLiteral("[MAIN]"), QStringLiteral("lng=English (EN)"),
                                              QStringLiteral("charset=204"), QStringLiteral("NetSize=4"),
                                              QStringLiteral("temples=0"), QStringLiteral("tips=0")});
    ASSERT_TRUE(start());
    EXPECT_EQ(LanguageName, QStringLiteral("English (EN)"));
    EXPECT_EQ(UICharSet, 204);
    EXPECT_EQ(DesignGridSize, 4);
    // No lowercase config.ini may appear, either while the designer runs or after it ends.
    EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Files).contains(QStringLiteral("config.ini")));
    EXPECT_TRUE(closeWith(QMessageBox::No));
    EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Files).contains(QStringLiteral("config.ini")));
    EXPECT_EQ(IniFile(path(QStringLiteral("Config.ini"))).readInteger(QStringLiteral("main"), QStringLiteral("NetSize"), -1), 4);
}

// A refused end leaves the window, the marker, Last.lst and config.ini as they were.
TEST_F(Startup, CancelledExitChangesNothing)
{
    addRuntimeModule();
    writeQuietConfig();
    ASSERT_TRUE(start());
    const QByteArray config = read(QStringLiteral("config.ini"));
    // Cancel, and Yes whose save-as dialog is not confirmed, keep the program open.
    for (QMessageBox::StandardButton a : {QMessageBox::Cancel, QMessageBox::Yes}) {
        EXPECT_FALSE(closeWith(a));
        EXPECT_TRUE(Form1->isVisible());
        EXPECT_TRUE(exists(QStringLiteral("Close.sys")));
        EXPECT_FALSE(exists(QStringLiteral("Last.lst")));
        EXPECT_EQ(read(QStringLiteral("config.ini")), config);
    }
    // Yes with the save-as dialog confirmed ends in order.
    Form1->saveAsCommand = [] { SaveAsConfirmed = true; };
    EXPECT_TRUE(closeWith(QMessageBox::Yes));
    EXPECT_FALSE(exists(QStringLiteral("Close.sys")));
}

// "Да" to the exit question saves the project where it lives: one in a folder of its own there,
// as Ctrl+S does, without asking for a file; the working folder, which the next start empties,
// asks for a packed file.
TEST_F(Startup, ExitQuestionSavesTheProjectWhereItLives)
{
    addRuntimeModule();
    writeQuietConfig();
    writeLines(QStringLiteral("show/Project.vlnpr"), {QStringLiteral("Slides")});
    writeLines(QStringLiteral("show/Slides.vnf"), {QStringLiteral("[main]")});
    // With the project list given as an argument, the project's folder is show/.
    ASSERT_TRUE(start({path(QStringLiteral("show/Project.vlnpr"))}));
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Next"));
    // A Save answer is prepared, but it must stay unused: no file dialog comes up and asked.vln is
    // not written.
    fileAnswers[QStringLiteral("Save")] = path(QStringLiteral("asked.vln"));
    ASSERT_TRUE(closeWith(QMessageBox::Yes));
    EXPECT_TRUE(fileDialogs.isEmpty()) << fileDialogs.join(u'|').toStdString();
    EXPECT_FALSE(exists(QStringLiteral("asked.vln")));
    // The object made before the end is saved into both of the form's files.
    EXPECT_TRUE(read(QStringLiteral("show/Slides.vnf")).contains("Name=\"Next\""));
    EXPECT_TRUE(read(QStringLiteral("show/Slides.vnb")).contains("Name=\"Next\""));
    EXPECT_FALSE(exists(QStringLiteral("Close.sys")));
    // The saved project becomes the first recent entry.
    EXPECT_TRUE(read(QStringLiteral("Last.lst")).startsWith(path(QStringLiteral("show/Project.vlnpr")).toUtf8()));

    // The working folder: "Да" asks for a packed file, and the program ends once it is written.
    ASSERT_TRUE(start());
    // The first run ended in order, so this start works in the emptied working folder; the new
    // object gives it something to save.
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Kept"));
    fileDialogs.clear();
    ASSERT_TRUE(closeWith(QMessageBox::Yes));
    // This time exactly one Save dialog is asked, and the packed file is written at the prepared
    // path.
    EXPECT_EQ(fileDialogs, QStringList{QStringLiteral("Save")});
    EXPECT_TRUE(exists(QStringLiteral("asked.vln")));
}

// With Close.sys left by a run that did not end in order, start reopens the working folder's
// project instead of emptying it.
TEST_F(Startup, StartAfterUnfinishedRunReopensTheWorkingProject)
{
    addRuntimeModule();
    writeQuietConfig();
    writeLines(QStringLiteral("Close.sys"), {});
    // Two good forms; Lost has only a .vnb file, and Broken's .vnf is a folder.
    writeLines(QStringLiteral("Project/Project.vlnpr"), {QStringLiteral("MainForm"), QStringLiteral("About"), QStringLiteral("Lost"),
                                                         QStringLiteral("Broken")});
    writeLines(QStringLiteral("Project/MainForm.vnf"), {QStringLiteral("[main]"), QStringLiteral("w=\"500\""), QStringLiteral("h=\"320\"")});
    writeLines(QStringLiteral("Project/About.vnf"), {QStringLiteral("[main]"), QStringLiteral("w=\"260\""), QStringLiteral("h=\"180\"")});
    writeLines(QStringLiteral("Project/Lost.vnb"), {QStringLiteral("[main]")});
    QDir().mkpath(path(QStringLiteral("Project/Broken.vnf")));   // there, but no file to read
    writeLines(QStringLiteral("Project/Res/pic.bmp"), {QStringLiteral("x")});
    ASSERT_TRUE(start());
    // The form without a .vnf file leaves the list, and its .vnb stays (it may be the last copy
    // of the form's objects); one that cannot be read is not listed and keeps what it has; the
    // first form is on the surface.
    EXPECT_EQ(Form1->FormNames(), (QStringList{QStringLiteral("MainForm"), QStringLiteral("About")}));
    // The list is rewritten with only the two forms that loaded, using CRLF.
    EXPECT_EQ(read(QStringLiteral("Project/Project.vlnpr")), QByteArray("MainForm\r\nAbout\r\n"));
    EXPECT_EQ(read(QStringLiteral("Project/Lost.vnb")), QByteArray("[main]\r\n"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Project/Broken.vnf"))).isDir());
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("MainForm"));
    // Section main holds the form's inner size; the surface adds its two-pixel frame.
    EXPECT_EQ(Form1->surface()->size(), QSize(502, 322));
    EXPECT_TRUE(exists(QStringLiteral("Project/Res/pic.bmp")));
    // The marker stays because this designer is running.
    EXPECT_TRUE(exists(QStringLiteral("Close.sys")));
    // The working project has no name of the user's: it is not offered as a recent one.
    EXPECT_TRUE(RecentProjects.isEmpty()) << RecentProjects.join(u'|').toStdString();
}

// After a run that broke off, the working project comes back also when a start window comes
// up; that window is shown over the reopened project.
struct StartWindowCase {
    // Two config.ini lines as written, then the object name of the start window expected to open.
    const char *temples, *tips;
    const char *window;
};

// Lets gtest name a case by its two config lines in failure output.
void PrintTo(const StartWindowCase &c, std::ostream *os)
{
    *os << c.temples << ' ' << c.tips;
}

// Parameterised over StartWindowCase on the same program folder fixture.
class UnfinishedRunWithStartWindow : public ProgramFolderTest, public ::testing::WithParamInterface<StartWindowCase> {};

// Whichever start window comes up, it must see the reopened project already loaded, and the
// project's forms and files must stay.
TEST_P(UnfinishedRunWithStartWindow, ReopensTheWorkingProjectBeforeTheWindow)
{
    const StartWindowCase c = GetParam();
    addRuntimeModule();
    writeLines(QStringLiteral("config.ini"),
               {QStringLiteral("[main]"), QLatin1String(c.temples), QLatin1String(c.tips), QStringLiteral("state=0")});
    writeLines(QStringLiteral("Close.sys"), {});
    writeLines(QStringLiteral("Project/Project.vlnpr"), {QStringLiteral("MainForm"), QStringLiteral("About")});
    writeLines(QStringLiteral("Project/MainForm.vnf"), {QStringLiteral("[main]"), QStringLiteral("w=\"500\""), QStringLiteral("h=\"320\"")});
    writeLines(QStringLiteral("Project/About.vnf"), {QStringLiteral("[main]")});
    QStringList formsWhenShown;
    // FormNames is recorded while the window is up, which shows the project was reopened before
    // the window appeared.
    answerModal(QLatin1String(c.window), [&formsWhenShown](QDialog &) { formsWhenShown = Form1->FormNames(); });
    ASSERT_TRUE(start());
    EXPECT_TRUE(modalWindows.contains(QLatin1String(c.window))) << modalWindows.join(u' ').toStdString();
    EXPECT_EQ(formsWhenShown, (QStringList{QStringLiteral("MainForm"), QStringLiteral("About")}));
    EXPECT_EQ(Form1->FormNames(), (QStringList{QStringLiteral("MainForm"), QStringLiteral("About")}));
    EXPECT_EQ(Form1->surface()->size(), QSize(502, 322));
    EXPECT_TRUE(exists(QStringLiteral("Project/About.vnf")));
}

// With both windows switched on, the gallery is the one expected.
INSTANTIATE_TEST_SUITE_P(Startup, UnfinishedRunWithStartWindow,
                         ::testing::Values(StartWindowCase{"temples=1", "tips=0", "Temples"},
                                           StartWindowCase{"temples=0", "tips=1", "d_DayTip"},
                                           StartWindowCase{"temples=1", "tips=1", "Temples"}),
                         [](const ::testing::TestParamInfo<StartWindowCase> &info) {
                             // Two cases share Temples, so the index keeps the names unique:
                             // Temples0, d_DayTip1 and Temples2.
                             return std::string(info.param.window) + std::to_string(info.index);
                         });

// Close.sys without a Project.vlnpr: start opens nothing, shows no message and leaves the stray
// form file as it was.
TEST_F(Startup, UnfinishedRunWithoutAProjectListOpensNothing)
{
    addRuntimeModule();
    writeQuietConfig();
    writeLines(QStringLiteral("Close.sys"), {});
    writeLines(QStringLiteral("Project/MainForm.vnf"), {QStringLiteral("[main]"), QStringLiteral("w=\"500\"")});
    ASSERT_TRUE(start());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(read(QStringLiteral("Project/MainForm.vnf")).contains("w=\"500\"")) << "kept as it was";
}

// A form file whose second object carries a bad value: the error names the file, the objects
// before it are made, and the file keeps all of them.
TEST_F(Startup, FormThatBreaksOffWhileLoadingKeepsItsFiles)
{
    addRuntimeModule();
    writeQuietConfig();
    writeLines(QStringLiteral("Close.sys"), {});
    writeLines(QStringLiteral("Project/Project.vlnpr"), {QStringLiteral("MainForm"), QStringLiteral("About")});
    writeLines(QStringLiteral("Project/MainForm.vnf"), formThatBreaksOffAtItsSecondObject());
    writeLines(QStringLiteral("Project/About.vnf"), {QStringLiteral("[main]")});

    // The error is shown, naming the file; the designer runs with what was made before the
    // bad value.
    ASSERT_TRUE(start());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Не удается прочитать файл \"%1\". 'big' is not a valid integer value")
                               .arg(path(QStringLiteral("Project/MainForm.vnf"))));
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("MainForm"));
    EXPECT_TRUE(Form1->surface()->isEnabled());
    EXPECT_NE(Form1->surface()->FindComponent(QStringLiteral("First")), nullptr);
    // Loading stopped at the second object, so the third is never made.
    EXPECT_EQ(Form1->surface()->FindComponent(QStringLiteral("Third")), nullptr);

    // Leaving the form writes nothing of the half: its third object is still in the file.
    Form1->SwitchToForm(1);
    EXPECT_TRUE(read(QStringLiteral("Project/MainForm.vnf")).contains("Name=\"Third\""));
    EXPECT_TRUE(read(QStringLiteral("Project/MainForm.vnf")).contains("Font=\"Arial,big,0\""));
    // Switching back reads the file again and throws the same conversion error, while the shown
    // form and the name box stay on MainForm.
    EXPECT_THROW(Form1->SwitchToForm(0), EConvertError);
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("MainForm"));
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("MainForm"));
}

// After an orderly end (no Close.sys), start empties the working folder of its forms, resources
// and Temp, and begins with a single MainForm.
TEST_F(Startup, StartAfterOrderlyEndEmptiesTheWorkingProject)
{
    addRuntimeModule();
    writeQuietConfig();
    writeLines(QStringLiteral("Project/Project.vlnpr"), {QStringLiteral("MainForm"), QStringLiteral("About")});
    writeLines(QStringLiteral("Project/About.vnf"), {QStringLiteral("[main]")});
    writeLines(QStringLiteral("Project/About.vnb"), {QStringLiteral("[main]")});
    writeLines(QStringLiteral("Project/Res/pic.bmp"), {QStringLiteral("x")});
    writeLines(QStringLiteral("Project/Temp/Project.cfg"), {QStringLiteral("[Editor]")});
    ASSERT_TRUE(start());
    EXPECT_FALSE(exists(QStringLiteral("Project/About.vnf")));
    EXPECT_FALSE(exists(QStringLiteral("Project/About.vnb")));
    EXPECT_FALSE(exists(QStringLiteral("Project/Res/pic.bmp")));
    EXPECT_FALSE(exists(QStringLiteral("Project/Temp")));
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
}

// A project list given on the command line makes its folder the project folder and its lines the
// forms, in order.
TEST_F(Startup, CommandLineProjectListOpensItsFolder)
{
    addRuntimeModule();
    writeQuietConfig();
    writeLines(QStringLiteral("work/Project.vlnpr"), {QStringLiteral("Alpha"), QStringLiteral("Beta")});
    writeLines(QStringLiteral("work/Alpha.vnf"), {QStringLiteral("[main]")});
    writeLines(QStringLiteral("work/Beta.vnf"), {QStringLiteral("[main]")});
    ASSERT_TRUE(start({path(QStringLiteral("work/Project.vlnpr"))}));
    EXPECT_EQ(Form1->FormNames(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_EQ(ProjectDir, path(QStringLiteral("work/")));
}

// Projects opened or saved go to the front of the recent list, Last.lst keeps the list across the
// end, and the next start offers it in the Последние menu.
TEST_F(Startup, ProjectsOpenedAndSavedStayRecentAcrossARestart)
{
    addRuntimeModule();
    writeQuietConfig();
    writeLines(QStringLiteral("recent/a.vln"), {QStringLiteral("x")});
    writeLines(QStringLiteral("Last.lst"), {path(QStringLiteral("recent/a.vln"))});
    writeLines(QStringLiteral("work/Project.vlnpr"), {QStringLiteral("Alpha")});
    writeLines(QStringLiteral("work/Alpha.vnf"), {QStringLiteral("[main]")});
    const QString list = path(QStringLiteral("work/Project.vlnpr")), packed = path(QStringLiteral("recent/a.vln"));
    ASSERT_TRUE(start({list}));
    // The list opened from the command line comes before the entry read from Last.lst.
    EXPECT_EQ(RecentProjects, (QStringList{list, packed}));
    // Saved as a packed project, then the end.
    fileAnswers[QStringLiteral("Save")] = path(QStringLiteral("Kopir"));
    Form1->findChild<QAction *>(QStringLiteral("N7"))->trigger();
    ASSERT_TRUE(closeWith(QMessageBox::No));
    const QString saved = path(QStringLiteral("Kopir.vln"));
    // Newest first: the saved file, then the opened list, then the older entry.
    EXPECT_EQ(read(QStringLiteral("Last.lst")), (QStringList{saved, list, packed}.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());

    // The next start offers them in "Последние"; the packed project given to it comes first.
    RecentProjects.clear();
    // saved is already first in Last.lst, and starting with it keeps a single entry for it.
    ASSERT_TRUE(start({saved}));
    EXPECT_EQ(RecentProjects, (QStringList{saved, list, packed}));
    QMenu *recent = Form1->findChild<QMenu *>(QStringLiteral("N8"));
    ASSERT_NE(recent, nullptr);
    // aboutToShow fills the menu; only actions named with the _I_ prefix are recent entries, and
    // the others are skipped.
    emit recent->aboutToShow();
    QStringList shown;
    for (QAction *a : recent->actions())
        if (a->objectName().startsWith(QStringLiteral("_I_")))
            shown << a->text();
    EXPECT_EQ(shown, (QStringList{saved, list, packed}));
}

// Given Old.vlnpr, the designer loads Project.vlnpr of the same folder, which yields Alpha and not
// Beta.
TEST_F(Startup, AnyProjectListOpensTheProjectOfItsFolder)
{
    // The designer writes the form list as Project.vlnpr; a list file of another name stands
    // for the project of its folder.
    addRuntimeModule();
    writeQuietConfig();
    writeLines(QStringLiteral("work/Project.vlnpr"), {QStringLiteral("Alpha")});
    writeLines(QStringLiteral("work/Old.vlnpr"), {QStringLiteral("Beta")});
    writeLines(QStringLiteral("work/Alpha.vnf"), {QStringLiteral("[main]")});
    writeLines(QStringLiteral("work/Beta.vnf"), {QStringLiteral("[main]")});
    ASSERT_TRUE(start({path(QStringLiteral("work/Old.vlnpr"))}));
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("Alpha")});
    EXPECT_EQ(ProjectDir, path(QStringLiteral("work/")));
}

// Listed form files that hold binary data, or that lack a main section, are reported and not
// loaded, and their bytes stay as they were.
TEST_F(Startup, FormFilesThatAreNoFormsAreReportedAndKept)
{
    addRuntimeModule();
    writeQuietConfig();
    writeLines(QStringLiteral("work/Project.vlnpr"), {QStringLiteral("Alpha"), QStringLiteral("Noise"), QStringLiteral("Notes")});
    writeLines(QStringLiteral("work/Alpha.vnf"), {QStringLiteral("[main]")});
    QByteArray noise;
    // 73 is odd, so every 256 consecutive values of i give each byte value once, zero included;
    // the 600 bytes are the same on every run.
    for (int i = 0; i < 600; ++i)
        noise.append(char((i * 73 + 11) % 256));
    {
        QFile f(path(QStringLiteral("work/Noise.vnf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(noise);
    }
    // This file has an object section but no main section.
    writeLines(QStringLiteral("work/Notes.vnf"), {QStringLiteral("[obj_1]"), QStringLiteral("Name=\"Button_1\"")});
    // The file is read back after writing, so the later comparison uses the exact bytes writeLines
    // produced.
    const QByteArray notes = read(QStringLiteral("work/Notes.vnf"));
    ASSERT_TRUE(start({path(QStringLiteral("work/Project.vlnpr"))}));
    // Each is named with what is wrong, in the log and in the one message the opening shows;
    // neither opens, and neither file changes.
    ASSERT_EQ(messages.size(), 1);
    const struct {
        const char *form, *file;
        const char *fault;
    } cases[] = {{"Noise", "work/Noise.vnf", "в нем двоичные данные, а не текст"},
                 {"Notes", "work/Notes.vnf", "в нем нет раздела [main]"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // Log lines carry a prefix, so they are matched by their end; in the single message the
        // same line follows the quoted form name.
        const QString line = QStringLiteral("Файл \"%1\" не является файлом формы: %2.").arg(path(QLatin1String(c.file)), QString::fromUtf8(c.fault));
        EXPECT_TRUE(std::any_of(SessionLog.begin(), SessionLog.end(), [&](const QString &l) { return l.endsWith(line); }))
            << SessionLog.join(u'\n').toStdString();
        EXPECT_TRUE(messages[0].contains(u'"' + QLatin1String(c.form) + QStringLiteral("\": ") + line)) << messages[0].toStdString();
    }
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("Alpha")});
    EXPECT_EQ(read(QStringLiteral("work/Noise.vnf")), noise);
    EXPECT_EQ(read(QStringLiteral("work/Notes.vnf")), notes);
}

// Gone has no file, and ../Escape lies outside the folder and is not loaded although the file
// exists. With no forms left, the project gets a MainForm copied from the default form.
TEST_F(Startup, ProjectListWithoutFormsStartsFromTheDefaultForm)
{
    addRuntimeModule();
    writeQuietConfig();
    writeLines(QStringLiteral("work/Project.vlnpr"), {QStringLiteral("Gone"), QStringLiteral("../Escape")});
    writeLines(QStringLiteral("Escape.vnf"), {QStringLiteral("[main]")});
    ASSERT_TRUE(start({path(QStringLiteral("work/Project.vlnpr"))}));
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
    // The new form is a byte-for-byte copy of the default .vnf.
    EXPECT_EQ(read(QStringLiteral("work/MainForm.vnf")), read(QStringLiteral("Temples/Def.vnf")));
    EXPECT_TRUE(exists(QStringLiteral("work/MainForm.vnb")));
}

// The extension is compared with its case, so .VLNPR is not taken as a project list and start
// falls back to the default MainForm.
TEST_F(Startup, ExtensionInCapitalsIsNoProject)
{
    addRuntimeModule();
    writeQuietConfig();
    writeLines(QStringLiteral("work/My.VLNPR"), {QStringLiteral("Alpha")});
    writeLines(QStringLiteral("work/Alpha.vnf"), {QStringLiteral("[main]")});
    ASSERT_TRUE(start({path(QStringLiteral("work/My.VLNPR"))}));
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
}

// When config.ini cannot be written, start stops with a single message, English first and then
// Russian, separated by carriage returns, and creates neither the main window nor the marker.
TEST_F(Startup, UnwritableConfigStopsWithTheBilingualMessage)
{
    addRuntimeModule();
    QDir().mkpath(path(QStringLiteral("config.ini")));   // a folder cannot be written as a file
    EXPECT_FALSE(start());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("(EN)\r[Error]: Record of files in a folder\"")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("\r\r(RU)\r[Ошибка]: Запись файлов в папку \"")));
    EXPECT_EQ(Form1, nullptr);
    EXPECT_FALSE(exists(QStringLiteral("Close.sys")));
}

// runGuarded returns true only when the function ends without an exception. The messages of
// EConvertError and std::runtime_error reach ApplicationExceptionHandler, EAbort shows nothing,
// and an exception thrown by the handler itself is caught, so EListError's message never reaches
// shown.
TEST(ApplicationObject, ExceptionsReachTheHandlerAndAbortStaysSilent)
{
    QStringList shown;
    ApplicationExceptionHandler = [&](const QString &message) { shown << message; };
    EXPECT_FALSE(runGuarded([] { throw EConvertError(QStringLiteral("'x' is not a valid integer value")); }));
    EXPECT_FALSE(runGuarded([] { throw EAbort(); }));
    EXPECT_FALSE(runGuarded([] { throw std::runtime_error("disk full"); }));
    EXPECT_TRUE(runGuarded([] {}));
    ApplicationExceptionHandler = [](const QString &) { throw std::runtime_error("handler broke"); };
    EXPECT_FALSE(runGuarded([] { throw EListError(QStringLiteral("List index out of bounds (3)")); }));
    // The handler is cleared so later code cannot call a lambda that refers to this test's local
    // list after it is gone.
    ApplicationExceptionHandler = nullptr;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("'x' is not a valid integer value"), QStringLiteral("disk full")}));
}

} // namespace

namespace {

// The splash shows its version texts and status, and a progress bar in cylinder blocks of 8 pixels
// with 2-pixel gaps, whose length is the given percent of the width less 4.
TEST(Splash, ShowsVersionsStatusAndProgress)
{
    TLogo logo;
    showWindow(&logo);   // start-up shows the splash before it reports progress
    logo.Label2->setText(QStringLiteral("Version 4.0.0.0"));
    logo.Label5->setText(QStringLiteral("12.12.2026"));
    logo.Label6->setText(QStringLiteral("Script version 3.7.1.22"));
    logo.setStatus(QStringLiteral("Shell Forms..."));
    logo.setProgress(60);
    EXPECT_EQ(logo.prog->barKind(), vcl::bkCylinder);
    EXPECT_EQ(logo.prog->blockSize(), 8);
    EXPECT_EQ(logo.prog->spaceSize(), 2);
    // For example, a bar 204 wide at 60 percent is 200 * 60 / 100 = 120 long.
    EXPECT_EQ(logo.prog->barLength(), (logo.prog->width() - 4) * 60 / 100);
    EXPECT_EQ(logo.Label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // saveScreenshot returns the path it wrote, which must exist.
    EXPECT_TRUE(QFile::exists(saveScreenshot(&logo, QStringLiteral("splash.png"))));
}

} // namespace
