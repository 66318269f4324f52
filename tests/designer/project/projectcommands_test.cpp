// The project commands through their menu items, buttons and shortcuts: compile and run with a
// launcher that records what it was asked to start, saving in every form, opening, the recent
// list, inserting, and the windows the commands open.
#include "builder/buildglobals.h"
#include "builder/form6.h"
#include "common/modalhook.h"
#include "common/runstate.h"
#include "designer/designerstate.h"
#include "designer/dialogs/infofile.h"
#include "designer/formio/archivprogress.h"
#include "designer/messages.h"
#include "designer/project/buildguard.h"
#include "designer/project/loadproject.h"
#include "designer/project/newproject.h"
#include "designer/project/projectcommands.h"
#include "designer/project/projectforms.h"
#include "designer/shell/application.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designglobals.h"
#include "designer_fixture.h"
#include "waits.h"
#include "payloadrecords.h"
#include "pipes.h"
#include "fulldisk_fixture.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/pe/icons.h"
#include "projectfiles/packedproject.h"
#include "startup_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include <signal.h>

using namespace vrl;
using namespace vrl::test;

namespace {

// Ended: gone, or a zombie that nobody has reaped yet.
bool processEnded(qint64 pid)
{
    // /proc/<pid>/stat cannot be opened once the process is gone, so a failed open counts as
    // ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The command name in stat sits in parentheses and may itself contain ')' or spaces, so the
    // state letter is found two characters after the last ')'. For example, in "1234 (sleep) Z 1",
    // close is 11 and index 13 holds 'Z'. A stat with no ')' counts as running.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) == "Z";
}

class ProjectCommandsTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        ASSERT_TRUE(start());
        // ProjectCommands is found among Form1's children. The tests rename its MenuProgramName
        // and read the name it had first.
        commands = Form1->findChild<ProjectCommands *>();
        ASSERT_NE(commands, nullptr);
        ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
        // The name is kept before it is overridden, so the first compile test can check that the
        // default is Menu.exe.
        defaultMenuName = commands->MenuProgramName;
        // A program name of this test run only, so that no other program is ended.
        commands->MenuProgramName = QStringLiteral("Menu-%1.exe").arg(QCoreApplication::applicationPid());
        // writeLauncher has to run after the rename, because the script bakes
        // commands->MenuProgramName into the name the sleeping process takes.
        writeLauncher();
        // The previous VRL_MENU_LAUNCHER value is kept so that TearDown can restore it. The
        // designer is then pointed at the fake launcher in the test folder.
        launcherBefore = qgetenv("VRL_MENU_LAUNCHER");
        qputenv("VRL_MENU_LAUNCHER", path(QStringLiteral("launcher")).toUtf8());
    }
    void TearDown() override
    {
        // Every pid the launcher appended is killed, so no sleep 30 outlives the test. If nothing
        // was launched, the read gives an empty list and nothing is killed.
        for (const QString &line : QString::fromUtf8(read(QStringLiteral("launched/pids"))).split(u'\n', Qt::SkipEmptyParts))
            ::kill(pid_t(line.toLongLong()), SIGKILL);
        // An empty saved value is taken to mean the variable was unset, so it is unset again
        // rather than set to empty.
        if (launcherBefore.isEmpty())
            qunsetenv("VRL_MENU_LAUNCHER");
        else
            qputenv("VRL_MENU_LAUNCHER", launcherBefore);
        RecentProjects.clear();
        ProgramFolderTest::TearDown();
    }
    // The fake launcher: it records its folder and arguments, then stays running as a Windows
    // program under wine would, named by the last element of a Windows path.
    void writeLauncher()
    {
        QDir().mkpath(path(QStringLiteral("launched")));
        // n counts the existing run files, so launches write run0, run1 and so on. The record goes
        // to "part" and is then moved, so a reader never sees half of it. The pid is appended
        // before exec -a turns the same process into sleep 30, with argv[0] set to a Windows-style
        // path ending in the program name.
        const QString script = QStringLiteral(
            "#!/bin/bash\n"
            "n=$(ls '%1' | grep -c '^run')\n"
            "{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '%1/part'\n"
            "mv '%1/part' \"%1/run$n\"\n"
            "echo $$ >> '%1/pids'\n"
            "exec -a 'Z:\\project\\%2' sleep 30\n")
            .arg(path(QStringLiteral("launched")), commands->MenuProgramName);
        writeFileAtomically(path(QStringLiteral("launcher")), script.toUtf8());
        // Owner-only read, write and execute, so that the designer can start the script.
        QFile::setPermissions(path(QStringLiteral("launcher")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList launches() const
    {
        return QDir(path(QStringLiteral("launched"))).entryList({QStringLiteral("run*")}, QDir::Files, QDir::Name);
    }
    QStringList launchLines(int n) const
    {
        // A launch record holds the launcher's working folder first, then one line per argument.
        return QString::fromUtf8(read(QStringLiteral("launched/run%1").arg(n))).split(u'\n', Qt::SkipEmptyParts);
    }
    qint64 launchedPid(int n) const
    {
        // When fewer than n+1 pids were written, value(n) gives an empty string and toLongLong
        // gives 0. This is why callers test for pid > 0.
        return QString::fromUtf8(read(QStringLiteral("launched/pids"))).split(u'\n', Qt::SkipEmptyParts).value(n).toLongLong();
    }
    // Whether the process runs under the built program's name yet: the launcher records its pid
    // before it takes that name, and only then can the designer find it to end it.
    bool runsAsBuiltProgram(qint64 pid) const
    {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            return false;
        // cmdline holds argv as NUL-separated strings; element 0 is what exec -a set.
        const QByteArray argv0 = cmdline.readAll().split('\0').value(0);
        // The name must follow a backslash. For example, "Z:\project\Menu-4321.exe" ends with
        // "\Menu-4321.exe", while the bash launcher's own argv[0] does not.
        return argv0.endsWith("\\" + commands->MenuProgramName.toUtf8());
    }
    // Waits for the n-th launch to be recorded and to run as the built program (the launcher
    // runs apart from the designer).
    bool waitForLaunch(int n) const
    {
        // All three conditions are needed: the record file, a recorded pid, and the renamed
        // process. The pid is written before exec, so the designer could not yet find the program
        // by name.
        return waitUntil([this, n] { return exists(QStringLiteral("launched/run%1").arg(n)) && launchedPid(n) > 0 &&
                                            runsAsBuiltProgram(launchedPid(n)); },
                         "launch " + std::to_string(n) + " of the built program", kProgramDeadlineMs);
    }
    QAction *action(const char *name) const
    {
        auto *a = Form1->findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    QToolButton *button(const char *name) const
    {
        auto *b = Form1->findChild<QToolButton *>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    QMenu *savePopur() const { return Form1->findChild<QMenu *>(QStringLiteral("SavePopur")); }
    QMenu *recentMenu() const { return Form1->findChild<QMenu *>(QStringLiteral("N8")); }
    QString status() const { return Form1->statusBar()->currentMessage(); }
    // Loads a packed project file and returns its entry names in the order they are stored.
    QStringList entriesOf(const QString &packedFile) const
    {
        TStreamDirector d;
        d.LoadFromStream(readFileBytes(packedFile));
        QStringList names;
        for (const TStreamItem &item : d.Items())
            names << item.Name;
        return names;
    }
    // Project.vlnpr lists one form name per line, and each form gets a .vnf and a .vnb file
    // holding just "[main]". That is enough for the designer to open the folder as a project.
    void writeProjectFolder(const QString &folder, const QStringList &forms)
    {
        writeLines(folder + QStringLiteral("/Project.vlnpr"), forms);
        for (const QString &f : forms)
            for (const QString &ext : {QStringLiteral(".vnf"), QStringLiteral(".vnb")})
                writeLines(folder + u'/' + f + ext, {QStringLiteral("[main]")});
    }

    ProjectCommands *commands = nullptr;
    QStringList errors;
    QByteArray launcherBefore;
    QString defaultMenuName;
};

// --- compile and run --------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, CompileAndRunTwiceEndsTheFirstProgram)
{
    // The button gives the build something to save; MainForm.vnb is checked for it below.
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
    EXPECT_EQ(defaultMenuName, QStringLiteral("Menu.exe"));
    // With CheckBox3 checked the launch carries an extra "/compil" argument, as the first record
    // shows. The second launch, with it unchecked, lacks it.
    Form6->CheckBox3->setChecked(true);
    Form6->CheckBox1->setChecked(true);
    // BuildAttempts is preset to 7 and expected to be 1 afterwards, which shows the count starts
    // afresh for each top-level build.
    BuildAttempts = 7;
    button("SpeedButton15")->click();
    ASSERT_TRUE(waitForLaunch(0));
    // The launcher is started in the project folder, given without its trailing slash, and is
    // passed the full path of Menu.exe.
    EXPECT_EQ(launchLines(0), (QStringList{withoutTrailingSlash(ProjectDir), ProjectDir + QStringLiteral("Menu.exe"),
                                           QStringLiteral("/compil")}));
    EXPECT_EQ(BuildAttempts, 1);
    EXPECT_EQ(status(), QStringLiteral("     Done"));
    EXPECT_TRUE(read(QStringLiteral("Project/MainForm.vnb")).contains("Button_1"));
    // Autorun.inf's [autorun] section names Menu.exe both as the program to open and as the icon.
    const IniFile autorun(path(QStringLiteral("Project/Autorun.inf")));
    EXPECT_EQ(autorun.readString(QStringLiteral("autorun"), QStringLiteral("open"), {}), QStringLiteral("Menu.exe"));
    EXPECT_EQ(autorun.readString(QStringLiteral("autorun"), QStringLiteral("icon"), {}), QStringLiteral("Menu.exe"));
    const QByteArray menu = read(QStringLiteral("Project/Menu.exe"));
    // The built program begins with "MZ" and is larger than run.dll, so something was added to the
    // runtime module.
    EXPECT_TRUE(menu.startsWith("MZ"));
    EXPECT_GT(menu.size(), read(QStringLiteral("run.dll")).size());

    // Again with F9 and without error messages: the first program is ended first.
    const qint64 first = launchedPid(0);
    // The first program must still be running, or the later check that the second build ends it
    // would prove nothing.
    EXPECT_FALSE(processEnded(first));
    Form6->CheckBox3->setChecked(false);
    action("Compil")->trigger();
    ASSERT_TRUE(waitForLaunch(1));
    // Ending the first program is asynchronous, so the check waits rather than testing once.
    EXPECT_TRUE(waitUntil([first] { return processEnded(first); }, "the first program to end"));
    EXPECT_EQ(launchLines(1), (QStringList{withoutTrailingSlash(ProjectDir), ProjectDir + QStringLiteral("Menu.exe")}));
    EXPECT_EQ(action("Compil")->shortcut(), QKeySequence(Qt::Key_F9));

    // Ctrl+F2 ends the running program.
    const qint64 second = launchedPid(1);
    EXPECT_EQ(action("KillMenu")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F2));
    // SpeedButton38 is clicked while the KillMenu action carries Ctrl+F2. The second program
    // ending shows the stop command reached it.
    button("SpeedButton38")->click();
    EXPECT_TRUE(waitUntil([second] { return processEnded(second); }, "Ctrl+F2 to end the program"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

using vrl::test::recordLines;

TEST_F(ProjectCommandsTest, CompileAndRunKeepsEveryResourceTheProgramUses)
{
    // With the unused-resource filter on (the default), the program gets each file that a value,
    // a package script or an included script names, itself or by its folder, and nothing else.
    ASSERT_TRUE(Form6->CheckBox4->isChecked());
    const struct {
        const char *path;
        const char *text;
        bool kept;
    } files[] = {
        {"Album/1.jpg", "", true},                 // the album's folder
        {"Album/2.jpg", "", true},
        {"music.mp3", "", true},                   // the package script
        {"song.mp3", "", false},                   // old_song.mp3 is another file
        {"lib.vlnsc", "Run(`$ResDir$\\inner.txt`)\r\n", true},   // included by the button
        {"inner.txt", "", true},                   // named by the included script
        {"readme.txt", "", true},                  // named by a value, as before
        {"nothing.txt", "", false},
    };
    QStringList expected;
    for (const auto &f : files) {
        const QString file = path(QStringLiteral("Project/Res/") + QLatin1String(f.path));
        QDir().mkpath(QFileInfo(file).absolutePath());
        writeFileAtomically(file, f.text);
        if (f.kept)
            expected << QString::fromLatin1(f.path).replace(u'/', u'\\');
    }
    writeFileAtomically(path(QStringLiteral("Project/Package/music.vlnsc")),
                        "FUNCTION Music() {\r\nMciPlay(`$ResDir$\\music.mp3`)\r\n}\r\n");
    // CodeCreate names the Album folder, so both files inside it must be kept.
    Form1->CreateDesignObject(QStringLiteral("TVLNImage"), QStringLiteral("Image_1"))
        ->setProperty("CodeCreate", QStringList{QStringLiteral("Image_1.ImageDir=`$ResDir$\\Album`")});
    // Include brings in lib.vlnsc, and inner.txt is kept because that script names it.
    // old_song.mp3 does not exist, and song.mp3 must not be taken in for sharing its end.
    // readme.txt is kept.
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"))
        ->setProperty("CodeList", QStringList{QStringLiteral("Include(`$ResDir$\\lib.vlnsc`)"),
                                              QStringLiteral("MciPlay(`$ResDir$\\old_song.mp3`)"),
                                              QStringLiteral("Run(`$ResDir$\\readme.txt`)")});
    action("Compil")->trigger();
    ASSERT_TRUE(waitForLaunch(0));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    // recordLines pulls the lines of the $RESLIST record out of the built program. Both lists are
    // sorted because only membership is under test.
    QStringList list = recordLines(read(QStringLiteral("Project/Menu.exe")), "$RESLIST");
    list.sort();
    expected.sort();
    EXPECT_EQ(list, expected);
}

// F9 with a pipe in Res and a link to a file outside the project, both named by a script line:
// the build neither waits on the pipe nor carries the outside file, says so in the log, and the
// program starts.
TEST_F(ProjectCommandsTest, CompileAndRunLeavesOutPipesAndLinksOutOfTheProject)
{
    QDir().mkpath(path(QStringLiteral("Project/Res")));
    // WatchedPipe creates a pipe named like a resource file. Its waitedOn check below tells
    // whether the build blocked on it.
    WatchedPipe pipe(path(QStringLiteral("Project/Res/pipe.txt")));
    ASSERT_TRUE(pipe.made());
    // A file outside the project carries a marker string, and a link inside Res points to it. The
    // marker must not reach Menu.exe.
    writeFileAtomically(path(QStringLiteral("passwd")), "root:x:0:0:outside-secret");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("passwd")), path(QStringLiteral("Project/Res/passwd"))));
    writeFileAtomically(path(QStringLiteral("Project/Res/readme.txt")), "read me");
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"))
        ->setProperty("CodeList", QStringList{QStringLiteral("Run(`$ResDir$\\pipe.txt`)"),
                                              QStringLiteral("Run(`$ResDir$\\passwd`)"),
                                              QStringLiteral("Run(`$ResDir$\\readme.txt`)")});
    // SessionLog is cleared so that logged() sees only this build's lines.
    SessionLog.clear();
    action("Compil")->trigger();
    ASSERT_TRUE(waitForLaunch(0));
    EXPECT_FALSE(pipe.waitedOn()) << "the build waited on Res/pipe.txt";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    const QByteArray menu = read(QStringLiteral("Project/Menu.exe"));
    EXPECT_FALSE(menu.contains("outside-secret"));
    EXPECT_EQ(recordLines(menu, "$RESLIST"), QStringList{QStringLiteral("readme.txt")});
    // Log lines carry a prefix, so each expected message is matched as a line ending.
    const auto logged = [](const QString &message) {
        return std::any_of(SessionLog.cbegin(), SessionLog.cend(), [&](const QString &line) { return line.endsWith(message); });
    };
    EXPECT_TRUE(logged(QStringLiteral(": Skipped what is no regular file (a device, a pipe or a socket): pipe.txt")))
        << SessionLog.join(u'\n').toStdString();
    EXPECT_TRUE(logged(QStringLiteral(": Skipped link that leads out of the project: passwd")))
        << SessionLog.join(u'\n').toStdString();
}

TEST_F(ProjectCommandsTest, WhenTheBuiltProgramCannotStartTheUserIsToldWhyAndTheStatusIsNotDone)
{
    // The messages name the program with native separators, so the expected text is built the same
    // way.
    const QString menu = QDir::toNativeSeparators(ProjectDir + QStringLiteral("Menu.exe"));
    struct Case {
        const char *what;
        QByteArray launcher;   // the runner's script; empty: a file that cannot be executed
        QString message;
    };
    // When the runner exits with 126, the message names the program, the runner and the code. When
    // the runner cannot be started, the text ends with the system's reason, which is why only its
    // start is compared.
    const Case cases[] = {
        {"the runner exits with 126", "#!/bin/sh\nexit 126\n",
         QStringLiteral("Программа \"%1\" не запустилась или завершилась с ошибкой: \"%2\" завершился с кодом 126.")
             .arg(menu, path(QStringLiteral("runner")))},
        {"the runner cannot be started", {},
         QStringLiteral("Не удается запустить \"%1\": \"%2\": ").arg(menu, path(QStringLiteral("runner")))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // An empty launcher field gives a plain-text runner without the execute bit, so starting
        // it fails.
        writeFileAtomically(path(QStringLiteral("runner")), c.launcher.isEmpty() ? QByteArray("not a program") : c.launcher);
        QFile::setPermissions(path(QStringLiteral("runner")), c.launcher.isEmpty()
                                                                   ? QFile::ReadOwner | QFile::WriteOwner
                                                                   : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The launcher variable is replaced for this test; TearDown restores the value SetUp
        // saved.
        qputenv("VRL_MENU_LAUNCHER", path(QStringLiteral("runner")).toUtf8());
        action("Compil")->trigger();
        // The message arrives after the runner has run apart from the designer, so the check waits
        // up to the program deadline.
        ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }, "the message about the program", kProgramDeadlineMs));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().startsWith(c.message)) << messages.first().toStdString();
        EXPECT_NE(status(), QStringLiteral("     Done"));
        // Menu.exe is built even when starting it fails: only the start step went wrong.
        EXPECT_TRUE(exists(QStringLiteral("Project/Menu.exe")));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(ProjectCommandsTest, CommandsArrivingDuringABuildAreRefused)
{
    // The packer runs until the events have come in while the build waits for it (or ten
    // seconds have passed).
    const QString go = path(QStringLiteral("packer-may-end"));
    // The fake packer loops up to 1000 times with 0.01 s sleeps, about ten seconds, and exits as
    // soon as the go file exists. This holds the build open while the timer acts.
    writeFileAtomically(path(QStringLiteral("Temples/upx.exe")),
                        QStringLiteral("#!/bin/sh\nfor i in $(seq 1000); do [ -e '%1' ] && exit 0; sleep 0.01; done\n")
                            .arg(go)
                            .toUtf8());
    QFile::setPermissions(path(QStringLiteral("Temples/upx.exe")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Form6->CheckBox2->setChecked(true);
    QStringList seen;
    // The timer fires every 5 ms but acts only once, the first time BuildInProgress() is true. It
    // then stops itself, records the status, and fires another compile, N67 and a new form. It
    // records status panel 0 and only then writes go.
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!BuildInProgress())
            return;
        during.stop();
        seen << status();
        action("Compil")->trigger();
        action("N67")->trigger();
        Form1->Edit1->setText(QStringLiteral("Second"));
        Form1->findChild<QToolButton *>(QStringLiteral("SpeedButton33"))->click();
        seen << Form1->StatusPanel0->text();
        // go is written last, so every refused command is issued while the packer still holds the
        // build.
        writeFileAtomically(go, "");
    });
    during.start(5);
    // The timer's handler runs while this call is still inside the build, as the first recorded
    // status "Compiling..." shows.
    action("Compil")->trigger();
    during.stop();
    ASSERT_TRUE(waitForLaunch(0));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("     Compiling..."), QStringLiteral("Идет компиляция: команда отменена")}));
    // One launch and only MainForm: the compile, N67 and the new form fired during the build were
    // all refused.
    EXPECT_EQ(launches().size(), 1);
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
    EXPECT_FALSE(BuildRunning);
    // Afterwards the commands work again.
    Form1->findChild<ProjectForms *>()->NewForm();
    EXPECT_EQ(Form1->FormNames(), (QStringList{"MainForm", "Second"}));
}

TEST_F(ProjectCommandsTest, FailedBuildStartsNothingAndKeepsItsStatus)
{
    // run.dll is replaced with text that is no Windows program, so every build attempt fails.
    writeFileAtomically(path(QStringLiteral("run.dll")), "no Windows program");
    action("Compil")->trigger();
    // Exactly one exception, with this text, after 20 attempts; the status is left at
    // "Compiling...".
    EXPECT_EQ(errors, QStringList{QStringLiteral("Compilation is filied!")});
    EXPECT_EQ(BuildAttempts, 20);
    EXPECT_EQ(status(), QStringLiteral("     Compiling..."));
    // A short pause gives a launch time to be recorded, if one had been started, before the empty
    // check.
    QThread::msleep(50);
    EXPECT_TRUE(launches().isEmpty());
}

// A save broken off between a form's two files (a full disk, a kill) left the other form's build
// copy as it was before: the build makes it again from the design copy, so that Menu.exe
// carries the form as it was saved.
TEST_F(ProjectCommandsTest, ABuildCopyOlderThanItsDesignCopyIsMadeAgainBeforeTheBuild)
{
    // Edit1's text names the form that NewForm creates.
    Form1->Edit1->setText(QStringLiteral("Second"));
    ASSERT_TRUE(Form1->findChild<ProjectForms *>()->NewForm());
    Form1->SwitchToForm(1);
    ASSERT_EQ(Form1->ShownFormName(), QStringLiteral("Second"));
    Form1->SwitchToForm(0);
    // Second.vnb is read while Second holds no button, giving the build copy as it was before the
    // change.
    const QByteArray before = read(QStringLiteral("Project/Second.vnb"));
    Form1->SwitchToForm(1);
    // The button goes on Second; switching back to MainForm writes Second.vnf, as the assertion
    // confirms.
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("NewButton"));
    Form1->SwitchToForm(0);
    ASSERT_TRUE(read(QStringLiteral("Project/Second.vnf")).contains("NewButton"));
    // The design copy was written, the build copy was not.
    writeFileAtomically(path(QStringLiteral("Project/Second.vnb")), before);
    QFile old(path(QStringLiteral("Project/Second.vnb")));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // The mtime is set an hour back so that the build copy is plainly older than the design copy.
    // This is what the build is expected to notice.
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();

    action("Compil")->trigger();
    ASSERT_TRUE(waitForLaunch(0));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    // After the build, both the build copy and Menu.exe hold NewButton, so the .vnb was made again
    // from the .vnf.
    EXPECT_TRUE(read(QStringLiteral("Project/Second.vnb")).contains("NewButton"));
    EXPECT_TRUE(read(QStringLiteral("Project/Menu.exe")).contains("NewButton"));
}

TEST_F(ProjectCommandsTest, WithoutWineTheUserIsTold)
{
    // With no launcher variable and PATH set to a folder that does not exist, wine cannot be
    // found.
    qunsetenv("VRL_MENU_LAUNCHER");
    const QByteArray pathBefore = qgetenv("PATH");
    qputenv("PATH", path(QStringLiteral("no-wine-here")).toUtf8());
    action("Compil")->trigger();
    // PATH is restored right after the trigger, so the remaining checks and later tests run with
    // the original search path.
    qputenv("PATH", pathBefore);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Menu.exe — программа для Windows: для ее запуска здесь нужен wine.")});
    // The program is built before the missing wine is reported, and the status does not claim it
    // is done.
    EXPECT_TRUE(exists(QStringLiteral("Project/Menu.exe")));
    EXPECT_NE(status(), QStringLiteral("     Done"));
}

TEST_F(ProjectCommandsTest, SaveAsExecutableCopiesTheBuiltProgram)
{
    BuildAttempts = 19;   // every top-level build starts counting afresh
    // The answer has no extension; the copy is written as My.exe.
    fileAnswers[QStringLiteral("SaveExe")] = path(QStringLiteral("My"));
    action("Exe2")->trigger();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    // The copy equals Project/Menu.exe, and nothing was launched: this command builds but does not
    // run.
    EXPECT_EQ(read(QStringLiteral("My.exe")), read(QStringLiteral("Project/Menu.exe")));
    EXPECT_TRUE(launches().isEmpty());

    // A target in a folder that does not exist gives one message naming that path.
    fileAnswers[QStringLiteral("SaveExe")] = path(QStringLiteral("no/such/folder/My.exe"));
    action("Exe2")->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("no/such/folder/My.exe")));
}

// --- saving -----------------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, SaveFromTheMenuTheButtonAndItsPopup)
{
    // A project in a folder of its own is saved there without a question.
    writeProjectFolder(QStringLiteral("work"), {QStringLiteral("MainForm")});
    fileAnswers[QStringLiteral("Open")] = path(QStringLiteral("work/Project.vlnpr"));
    // N6 opens the list of a project folder of its own, so ProjectDir becomes work/ and saves go
    // there without a dialog.
    action("N6")->trigger();
    ASSERT_EQ(ProjectDir, path(QStringLiteral("work/")));
    fileDialogs.clear();
    // Each round adds a new button and saves by a different route: SpeedButton45, Ctrl+S, then
    // N68. The file is checked for that round's button, so a stale save fails.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString name = QStringLiteral("Button_%1").arg(round + 1);
        Form1->CreateDesignObject(QStringLiteral("TVLNButton"), name);
        // The panel is cleared each round so that its success text comes from this round's save.
        Form1->StatusPanel0->clear();
        if (round == 0)
            button("SpeedButton45")->click();
        else if (round == 1)
            QTest::keySequence(Form1, QKeySequence(Qt::CTRL | Qt::Key_S));
        else
            action("N68")->trigger();
        EXPECT_TRUE(read(QStringLiteral("work/MainForm.vnf")).contains(name.toUtf8()));
        EXPECT_EQ(Form1->StatusPanel0->text(), QStringLiteral("Проект успешно сохранен..."));
    }
    EXPECT_TRUE(fileDialogs.isEmpty()) << fileDialogs.join(u'|').toStdString();
    // A right click on the save button opens its popup.
    QToolButton *save = button("SpeedButton45");
    // A mouse context-menu event at (2,2) in the button's own coordinates; the global position is
    // mapped from it.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), save->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(save, &menuEvent);
    ASSERT_TRUE(savePopur()->isVisible());
    QStringList items;
    for (QAction *a : savePopur()->actions())
        items << a->objectName();
    // The popup holds N68, N69 and N71, in that order.
    EXPECT_EQ(items, (QStringList{"N68", "N69", "N71"}));
    savePopur()->close();
}

// The working folder keeps a project only until the next start: Ctrl+S saves it there (a run
// that breaks off brings it back) and asks for a packed file; cancelled, the status bar says
// where the project is and that the next start empties it.
TEST_F(ProjectCommandsTest, SaveInTheWorkingFolderAsksForAFile)
{
    // The designer starts in the working folder Project/.
    ASSERT_EQ(ProjectDir, path(QStringLiteral("Project/")));
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
    QTest::keySequence(Form1, QKeySequence(Qt::CTRL | Qt::Key_S));
    // Ctrl+S writes the form there and shows the Save dialog. No file was given, so the dialog is
    // cancelled and the status explains that the next start will empty the folder.
    EXPECT_EQ(fileDialogs, QStringList{QStringLiteral("Save")});
    EXPECT_TRUE(read(QStringLiteral("Project/MainForm.vnf")).contains("Button_1"));
    EXPECT_EQ(Form1->StatusPanel0->text(),
              QStringLiteral("Проект сохранен только в рабочей папке \"%1\", которую следующий запуск программы "
                             "очистит. Чтобы сохранить его, выберите файл.")
                  .arg(path(QStringLiteral("Project"))));
    // Saving into the working folder never enters the recent list.
    EXPECT_TRUE(RecentProjects.isEmpty()) << RecentProjects.join(u'|').toStdString();

    // A file chosen: the project is packed into it, and the status bar names it.
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_2"));
    // "Slides" has no extension, so the pack goes to Slides.vln.
    fileAnswers[QStringLiteral("Save")] = path(QStringLiteral("Slides"));
    button("SpeedButton45")->click();
    const QString packed = path(QStringLiteral("Slides.vln"));
    ASSERT_TRUE(QFile::exists(packed));
    TStreamDirector container;
    container.LoadFromStream(readFileBytes(packed));
    bool holdsTheButton = false;
    // The button is looked for in the MainForm.vnf entry. value_or gives an empty array for an
    // entry that has no stream.
    for (const TStreamItem &item : container.Items())
        holdsTheButton = holdsTheButton || (item.Name == QLatin1String("MainForm.vnf") && item.Stream.value_or(QByteArray()).contains("Button_2"));
    EXPECT_TRUE(holdsTheButton);
    EXPECT_EQ(Form1->StatusPanel0->text(), QStringLiteral("Проект сохранен в файл \"%1\".").arg(packed));
    EXPECT_EQ(RecentProjects, QStringList{packed});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(ProjectCommandsTest, SaveAsAppendsTheExtensionUnlessItIsExactlyVln)
{
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
    const struct {
        const char *chosen, *written;
    } cases[] = {{"a", "a.vln"}, {"b.VLN", "b.VLN.vln"}, {"c.vln", "c.vln"}, {"d.txt", "d.txt.vln"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        fileAnswers[QStringLiteral("Save")] = path(QLatin1String(c.chosen));
        action("N7")->trigger();
        EXPECT_TRUE(SaveAsConfirmed);
        ASSERT_TRUE(exists(QLatin1String(c.written)));
        const QStringList entries = entriesOf(path(QLatin1String(c.written)));
        // The list file is always the first entry. The config is stored under the "$T\" prefix, as
        // "$T\Project.cfg".
        EXPECT_EQ(entries.value(0), QStringLiteral("Project.vlnpr"));
        EXPECT_TRUE(entries.contains(QStringLiteral("MainForm.vnf")));
        EXPECT_TRUE(entries.contains(QStringLiteral("$T\\Project.cfg")));
    }
    EXPECT_FALSE(exists(QStringLiteral("c.vln.vln")));
    EXPECT_FALSE(Archiv_Progress->isVisible());
    // Cancelled: nothing written, and the exit question then keeps the program open.
    fileAnswers.clear();
    action("N69")->trigger();
    EXPECT_FALSE(SaveAsConfirmed);
    // closeWith returns false because the declined save keeps the program open.
    EXPECT_FALSE(closeWith(QMessageBox::Yes));
    EXPECT_TRUE(Form1->isVisible());
    // Confirmed from the exit question: saved, and the designer ends.
    fileAnswers[QStringLiteral("Save")] = path(QStringLiteral("last"));
    // With an answer in place, the same exit question saves to last.vln and the designer ends.
    EXPECT_TRUE(closeWith(QMessageBox::Yes));
    EXPECT_TRUE(exists(QStringLiteral("last.vln")));
}

TEST_F(ProjectCommandsTest, AnIconChosenInTheProjectSettingsSurvivesSaveExitAndReopen)
{
    pe::IconFile ico;
    // A 16-pixel image whose left half is one colour and right half another, so any change to the
    // pixels alters the bytes.
    ico.images.append(pe::makeIconImage(16, [](int x, int) { return x < 8 ? 0xFFFF0000u : 0xFF0000FFu; }));
    const QByteArray icon = pe::icoBytes(ico);
    writeFileAtomically(path(QStringLiteral("mine.ico")), icon);

    // "Настройки проекта", "..." and the icon file, then OK.
    fileAnswers[QStringLiteral("open")] = path(QStringLiteral("mine.ico"));
    answerModal(QStringLiteral("InfoFile"), [](QDialog &) {
        InfoFile->BitBtn1->click();
        InfoFile->BitBtn4->click();
    });
    action("N85")->trigger();
    // The settings keep the icon byte for byte.
    ASSERT_EQ(Form6->projectIcon(), icon);

    // Saved in the folder and packed, the project holds it.
    action("N67")->trigger();
    // N67 saves the folder, where the icon lies in Temp.
    EXPECT_EQ(read(QStringLiteral("Project/Temp/Project.ico")), icon);
    fileAnswers[QStringLiteral("Save")] = path(QStringLiteral("menu.vln"));
    action("N7")->trigger();
    TStreamDirector packed;
    packed.LoadFromStream(readFileBytes(path(QStringLiteral("menu.vln"))));
    bool found = false;
    // In the pack the icon is stored as "$T\Project.ico" with the same bytes.
    for (const TStreamItem &item : packed.Items())
        if (item.Name == QLatin1String("$T\\Project.ico")) {
            found = true;
            EXPECT_EQ(item.Stream.value_or(QByteArray()), icon);
        }
    EXPECT_TRUE(found);

    // The designer ends and starts again on the packed project: the icon comes back with it.
    ASSERT_TRUE(closeWith(QMessageBox::No));
    ASSERT_TRUE(start({path(QStringLiteral("menu.vln"))}));
    EXPECT_EQ(Form6->projectIcon(), icon);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Saving on a disk that fills up: the save and the packed save stop with the cause and the
// file's name, every file of the project keeps its old bytes, and nothing says the project
// was saved (the exit question then keeps the program open).
TEST_F(ProjectCommandsTest, SavesOnAFullDiskKeepTheOldFilesAndSaySo)
{
    // 150 buttons make MainForm.vnf larger than 16384 bytes, as asserted below, so the size limit
    // is hit during the save.
    for (int i = 1; i <= 150; ++i)
        Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_%1").arg(i));
    // A good folder save and packed save come first, so every file listed below has known old
    // bytes.
    button("SpeedButton45")->click();
    fileAnswers[QStringLiteral("Save")] = path(QStringLiteral("Saved.vln"));
    action("N7")->trigger();
    ASSERT_TRUE(SaveAsConfirmed);
    const QStringList files{"Project/MainForm.vnf", "Project/MainForm.vnb", "Project/Project.vlnpr",
                            "Project/Temp/Project.cfg", "Saved.vln"};
    QList<QByteArray> before;
    for (const QString &f : files)
        before << read(f);
    ASSERT_GT(before[0].size(), 16384);
    // A change the next save writes; a new object would take the status bar for its name.
    Form1->surface()->FindComponent(QStringLiteral("Button_1"))->setProperty("Caption", QStringLiteral("Другой текст"));

    // The status panel is non-empty before the save, so finding it empty afterwards shows that the
    // failed save cleared it.
    ASSERT_FALSE(Form1->StatusPanel0->text().isEmpty());
    errors.clear();
    {
        // The limit lasts only for this block and the save inside it.
        const FileSizeLimit full(16384);
        button("SpeedButton45")->click();
    }
    // Exactly one error, naming MainForm.vnf, with the system's "File too large".
    EXPECT_EQ(errors, QStringList({"Не удается создать файл \"" + path("Project/MainForm.vnf") + "\". File too large"}));
    EXPECT_TRUE(Form1->StatusPanel0->text().isEmpty()) << Form1->StatusPanel0->text().toStdString();

    // A packed save that fails leaves no word of an earlier save that went well.
    Form1->ShowStatus(0, QStringLiteral("Проект успешно сохранен..."));
    errors.clear();
    {
        const FileSizeLimit full(16384);
        action("N7")->trigger();
    }
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith("File too large")) << errors[0].toStdString();
    EXPECT_FALSE(SaveAsConfirmed);
    EXPECT_TRUE(Form1->StatusPanel0->text().isEmpty()) << Form1->StatusPanel0->text().toStdString();

    // Nor does a build whose save fails say that it is still saving.
    errors.clear();
    {
        const FileSizeLimit full(16384);
        // A build whose save fails reports one error, leaves the status bar empty and launches
        // nothing.
        action("Compil")->trigger();
    }
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].endsWith("File too large")) << errors[0].toStdString();
    EXPECT_TRUE(status().isEmpty()) << status().toStdString();
    EXPECT_TRUE(launches().isEmpty());
    // All five files keep their bytes through the three failures.
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(read(files[i]), before[i]) << files[i].toStdString();
    // Only MainForm's two files contain ".vn" in the folder, hidden files included, so no partial
    // copy is left beside them.
    EXPECT_EQ(QDir(path("Project")).entryList(QDir::Files | QDir::Hidden).filter(".vn"),
              QStringList({"MainForm.vnb", "MainForm.vnf"}));
}

TEST_F(ProjectCommandsTest, SaveAsDialogOpensInTheProjectFolder)
{
    QString folder;
    QStringList filters;
    // The current hook is kept and put back after the trigger, so other dialogs are answered as
    // before.
    const ModalHook answerOthers = modalHook;
    modalHook = [&](QDialog &dialog) {
        // Only the Save dialog is inspected: its folder and filters are recorded. It gets no
        // answer, so Save As is cancelled, as SaveAsConfirmed shows.
        if (auto *files = qobject_cast<QFileDialog *>(&dialog); files && dialog.objectName() == QLatin1String("Save")) {
            folder = files->directory().absolutePath();
            filters = files->nameFilters();
        }
    };
    action("N7")->trigger();
    modalHook = answerOthers;
    // QDir gives the folder without a trailing slash, so one is added before comparing it with
    // ProjectDir.
    EXPECT_EQ(withTrailingSlash(folder), ProjectDir);
    EXPECT_EQ(filters, QStringList{QStringLiteral("Упакованные проекты (*.vln)")});
    EXPECT_FALSE(SaveAsConfirmed);
}

TEST_F(ProjectCommandsTest, SaveAsTemplateFillsTheNewTemplateDialog)
{
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"))->move(40, 40);
    // The grid is set to 10 both globally and on SizeCtrl1. The end of the test checks that both
    // still hold 10 after the picture is taken.
    DesignGridSize = 10;
    Form1->surface()->SizeCtrl1->setGridSize(10);
    QString packedDuring;
    QImage shown;
    // While NewTemp is open, the project is already packed in Temples->OpenFileName. The name
    // field holds the form name and a picture is ready. The test renames the template to Mine and
    // confirms.
    answerModal(QStringLiteral("NewTemp"), [&](QDialog &) {
        packedDuring = Temples->OpenFileName;
        EXPECT_TRUE(QFile::exists(packedDuring));
        EXPECT_EQ(NewTemp->Edit1->text(), QStringLiteral("MainForm"));
        EXPECT_FALSE(NewTemp->Edit2->text().isEmpty());
        shown = NewTemp->Picture;
        NewTemp->Edit1->setText(QStringLiteral("Mine"));
        NewTemp->Button1->click();
    });
    action("NS")->trigger();
    // The pack lived at ProjectDir/Project.$$$ only while the dialog was open.
    EXPECT_EQ(packedDuring, ProjectDir + QStringLiteral("Project.$$$"));
    EXPECT_FALSE(QFile::exists(packedDuring));
    EXPECT_TRUE(exists(QStringLiteral("Demos/Mine.vln")));
    EXPECT_TRUE(exists(QStringLiteral("Demos/Mine.jpg")));
    EXPECT_TRUE(entriesOf(path(QStringLiteral("Demos/Mine.vln"))).contains(QStringLiteral("MainForm.vnf")));
    // The picture is the surface without its grid dots; the grid comes back afterwards.
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), Form1->surface()->size());
    // (20,20) lies on the 10-pixel grid and (23,24) lies between its points. Grays within 8 of
    // each other show that no dot was drawn on the picture.
    EXPECT_LT(qAbs(qGray(shown.pixel(20, 20)) - qGray(shown.pixel(23, 24))), 8);
    EXPECT_EQ(DesignGridSize, 10);
    EXPECT_EQ(Form1->surface()->SizeCtrl1->GridSize(), 10);
    // From the save popup and its tool button, too.
    modalAnswers.clear();
    modalWindows.clear();
    action("N71")->trigger();
    EXPECT_EQ(modalWindows, QStringList{QStringLiteral("NewTemp")});
    modalWindows.clear();
    button("SpeedButton47")->click();
    EXPECT_EQ(modalWindows, QStringList{QStringLiteral("NewTemp")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// --- opening ----------------------------------------------------------------------------------

TEST_F(ProjectCommandsTest, OpenListsAndPackedProjectsAndKeepsTheRecentList)
{
    writeProjectFolder(QStringLiteral("work"), {QStringLiteral("Alpha"), QStringLiteral("Beta")});
    const QString list = path(QStringLiteral("work/Project.vlnpr"));
    fileAnswers[QStringLiteral("Open")] = list;
    // Opening the same list twice leaves one recent entry and shows no dialog: a folder project
    // needs no LoadProject.
    for (int round = 0; round < 2; ++round)
        button("SpeedButton7")->click();
    EXPECT_EQ(Form1->FormNames(), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(ProjectDir, path(QStringLiteral("work/")));
    EXPECT_EQ(RecentProjects, QStringList{list});
    EXPECT_TRUE(modalWindows.isEmpty());

    // A packed project goes through the folder dialog.
    writeFileAtomically(path(QStringLiteral("pack.vln")), packProjectFolder(path(QStringLiteral("work"))).SaveToStream().value());
    fileAnswers[QStringLiteral("Open")] = path(QStringLiteral("pack.vln"));
    // LoadProject is answered with the folder to unpack into, and it is the only modal window
    // shown.
    answerModal(QStringLiteral("LoadProject"), [this](QDialog &) {
        LoadProject->sDirectoryEdit1->setText(path(QStringLiteral("unpacked")));
        LoadProject->Button1->click();
    });
    QTest::keySequence(Form1, QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(modalWindows, QStringList{QStringLiteral("LoadProject")});
    EXPECT_EQ(ProjectDir, path(QStringLiteral("unpacked/")));
    EXPECT_EQ(Form1->FormNames(), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("Alpha"));
    // The pack opened last comes to the top, above the list.
    EXPECT_EQ(RecentProjects, (QStringList{path(QStringLiteral("pack.vln")), list}));

    // A cancelled dialog changes nothing: the last file opened stays where the list has it,
    // and so does the project.
    RecentProjects = QStringList{list, path(QStringLiteral("pack.vln"))};
    fileAnswers.clear();
    modalWindows.clear();
    action("N6")->trigger();
    EXPECT_EQ(RecentProjects, (QStringList{list, path(QStringLiteral("pack.vln"))}));
    EXPECT_EQ(ProjectDir, path(QStringLiteral("unpacked/")));
    EXPECT_TRUE(modalWindows.isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// "Последние" offers what was saved under a name as well as what was opened: a packed
// project, and the list of a project folder of the user's; never the working folder, whose
// forms an orderly start empties.
TEST_F(ProjectCommandsTest, SavesUnderANameComeToTheTopOfTheRecentList)
{
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
    QTest::keySequence(Form1, QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(read(QStringLiteral("Project/MainForm.vnf")).contains("Button_1"));
    // Saving in the working folder adds nothing to the list.
    EXPECT_TRUE(RecentProjects.isEmpty()) << RecentProjects.join(u'|').toStdString();

    const QString packed = path(QStringLiteral("Mine.vln")), again = path(QStringLiteral("Again.vln"));
    fileAnswers[QStringLiteral("Save")] = path(QStringLiteral("Mine"));
    action("N7")->trigger();
    EXPECT_EQ(RecentProjects, QStringList{packed});

    writeProjectFolder(QStringLiteral("work"), {QStringLiteral("Alpha")});
    const QString list = path(QStringLiteral("work/Project.vlnpr"));
    fileAnswers[QStringLiteral("Open")] = list;
    action("N6")->trigger();
    fileAnswers[QStringLiteral("Save")] = again;
    action("N69")->trigger();
    // Save As puts Again.vln on top, the opened list next, then the earlier pack.
    EXPECT_EQ(RecentProjects, (QStringList{again, list, packed}));
    button("SpeedButton45")->click();
    // SpeedButton45 saves the opened folder project, so its list moves back to the top.
    EXPECT_EQ(RecentProjects, (QStringList{list, again, packed}));

    // Opening the menu shows them in that order.
    emit recentMenu()->aboutToShow();
    QStringList shown;
    for (QAction *a : recentMenu()->actions())
        if (a->objectName().startsWith(QStringLiteral("_I_")))
            shown << a->text();
    EXPECT_EQ(shown, (QStringList{list, again, packed}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(ProjectCommandsTest, TheFolderDialogKeepsItsSizeAfterOpeningOverAProject)
{
    writeProjectFolder(QStringLiteral("work"), {QStringLiteral("Alpha")});
    writeFileAtomically(path(QStringLiteral("pack.vln")), packProjectFolder(path(QStringLiteral("work"))).SaveToStream().value());
    fileAnswers[QStringLiteral("Open")] = path(QStringLiteral("pack.vln"));
    QList<QSize> shown;
    answerModal(QStringLiteral("LoadProject"), [&](QDialog &) {
        shown << LoadProject->size();
        // On the third showing, the dialog as laid out after the wipe question is saved as a
        // screenshot.
        if (shown.size() == 3)
            saveScreenshot(LoadProject, QStringLiteral("loadproject-after-wipe.png"));
        LoadProject->sDirectoryEdit1->setText(path(QStringLiteral("unpacked")));
        LoadProject->Button1->click();
    });
    // The wipe question waits for the user as a real one does: the progress panel is laid out
    // in the dialog meanwhile.
    bool asked = false;
    // The hook records whether the wipe question came and keeps the event loop running for 100 ms
    // before answering Yes.
    messageBoxHook = [&](const QString &, const QString &text, QMessageBox::StandardButtons) {
        asked = asked || text.startsWith(QStringLiteral("В папке найден проект VLN"));
        runEventsFor(100);
        return QMessageBox::Yes;
    };
    // The second open finds the first one's project in the folder and asks; the third shows
    // the dialog after that question.
    for (int round = 0; round < 3; ++round)
        action("N6")->trigger();
    EXPECT_TRUE(asked);
    ASSERT_EQ(shown.size(), 3);
    // The third showing has the same size as the first.
    EXPECT_EQ(shown[2], shown[0]);
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("Alpha")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(ProjectCommandsTest, BrokenPackedProjectIsToldPlainlyAndChangesNothing)
{
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
    // The project folder and form list are kept in order to prove afterwards that nothing changed.
    const QString project = ProjectDir;
    const QStringList forms = Form1->FormNames();
    writeProjectFolder(QStringLiteral("work"), {QStringLiteral("Alpha")});
    const QString good = path(QStringLiteral("work/Project.vlnpr"));
    RecentProjects = QStringList{good};
    const QString broken = path(QStringLiteral("broken.vln"));
    writeFileAtomically(broken, QByteArray("\xff\xff\xff\x7f not a packed project"));
    // If LoadProject were ever shown, it would unpack into target. That folder never appearing
    // shows the open stopped first.
    answerModal(QStringLiteral("LoadProject"), [this](QDialog &) {
        LoadProject->sDirectoryEdit1->setText(path(QStringLiteral("target")));
        LoadProject->Button1->click();
    });
    // From the open dialog and from the recent menu.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        messages.clear();
        if (round == 0) {
            fileAnswers[QStringLiteral("Open")] = broken;
            action("N6")->trigger();
        } else {
            // The broken file is the second entry, so the menu offers it as _I_1.
            RecentProjects = QStringList{good, broken};
            emit recentMenu()->aboutToShow();
            recentMenu()->findChild<QAction *>(QStringLiteral("_I_1"))->trigger();
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Не удается открыть проект \"%1\"").arg(broken)))
            << messages[0].toStdString();
        // The dialog's result is Unreadable and it is hidden. The good list stays first, so the
        // broken file was not put on top.
        EXPECT_EQ(LoadProject->result(), TLoadProject::Unreadable);
        EXPECT_FALSE(LoadProject->isVisible());
        EXPECT_EQ(RecentProjects.first(), good);
        EXPECT_EQ(ProjectDir, project);
        EXPECT_EQ(Form1->FormNames(), forms);
        EXPECT_NE(Form1->surface()->FindComponent(QStringLiteral("Button_1")), nullptr);
        EXPECT_FALSE(exists(QStringLiteral("target")));
    }
    // A cancelled open dialog afterwards does not bring the broken file to the list either.
    RecentProjects = QStringList{good};
    fileAnswers.clear();
    action("N6")->trigger();
    EXPECT_EQ(RecentProjects, QStringList{good});
}

TEST_F(ProjectCommandsTest, RecentMenuShowsFiveEntriesAndOpensThem)
{
    QStringList files;
    for (int i = 0; i < 7; ++i) {
        // Folder names contain "&", which the menu text has to double so that it shows literally
        // rather than as a mnemonic.
        const QString folder = QStringLiteral("p%1 & co").arg(i);
        writeProjectFolder(folder, {QStringLiteral("Form%1").arg(i)});
        files << path(folder + QStringLiteral("/Project.vlnpr"));
    }
    RecentProjects = files;
    emit recentMenu()->aboutToShow();
    QStringList names;
    for (QAction *a : recentMenu()->actions())
        names << a->objectName();
    // Only five entries are shown, _I_0 to _I_4, followed by N58 and N57. The list itself is cut
    // to the first five.
    EXPECT_EQ(names, (QStringList{"_I_0", "_I_1", "_I_2", "_I_3", "_I_4", "N58", "N57"}));
    EXPECT_EQ(RecentProjects, files.mid(0, 5));
    QAction *third = recentMenu()->findChild<QAction *>(QStringLiteral("_I_2"));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->text(), QString(files[2]).replace(QStringLiteral("&"), QStringLiteral("&&")));
    EXPECT_EQ(third->property("Tag").toInt(), 1989);
    // Opening the menu again rebuilds the items.
    emit recentMenu()->aboutToShow();
    // A second aboutToShow rebuilds the items rather than adding to them: still 7.
    EXPECT_EQ(recentMenu()->actions().size(), 7);

    recentMenu()->findChild<QAction *>(QStringLiteral("_I_2"))->trigger();
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("Form2")});
    // Opening an entry loads its project and moves it to the top.
    EXPECT_EQ(RecentProjects.first(), files[2]);
    // An entry whose file is gone does nothing.
    QFile::remove(files[4]);
    recentMenu()->findChild<QAction *>(QStringLiteral("_I_4"))->trigger();
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("Form2")});
    // N57 empties the recent list.
    action("N57")->trigger();
    EXPECT_TRUE(RecentProjects.isEmpty());
}

TEST_F(ProjectCommandsTest, InsertMergesAnotherPackedProjectWithoutAsking)
{
    Form1->CreateDesignObject(QStringLiteral("TVLNButton"), QStringLiteral("Button_1"));
    writeProjectFolder(QStringLiteral("other"), {QStringLiteral("MainForm"), QStringLiteral("Extra")});
    writeFileAtomically(path(QStringLiteral("other.vln")), packProjectFolder(path(QStringLiteral("other"))).SaveToStream().value());
    fileAnswers[QStringLiteral("Open2")] = path(QStringLiteral("other.vln"));
    // Inserting asks only for the Open2 file: no message, and no other window.
    button("SpeedButton9")->click();
    EXPECT_TRUE(messages.isEmpty());
    // The inserted MainForm clashes with the open one and comes in as MainForm1, after it,
    // followed by Extra.
    EXPECT_EQ(Form1->FormNames(), (QStringList{"MainForm", "MainForm1", "Extra"}));
    EXPECT_EQ(ProjectDir, path(QStringLiteral("Project/")));
    EXPECT_TRUE(read(QStringLiteral("Project/MainForm.vnf")).contains("Button_1"));
    // After the insert, AskBeforeWipe is still set, Panel5 is hidden and SizeCtrl1 is active
    // again.
    EXPECT_TRUE(LoadProject->AskBeforeWipe);
    EXPECT_FALSE(Form1->Panel5->isVisible());
    EXPECT_TRUE(Form1->surface()->SizeCtrl1->Active());
    EXPECT_EQ(fileDialogs, QStringList{QStringLiteral("Open2")});
}

TEST_F(ProjectCommandsTest, InsertKeepsTheOpenProjectsSettingsAndAsksAboutChangedFiles)
{
    writeProjectFolder(QStringLiteral("other"), {QStringLiteral("MainForm"), QStringLiteral("Extra")});
    writeLines(QStringLiteral("other/Res/Sprites/green.png"), {QStringLiteral("theirs")});
    writeLines(QStringLiteral("other/Res/same.txt"), {QStringLiteral("same")});
    writeLines(QStringLiteral("other/Res/new.txt"), {QStringLiteral("new")});
    // The inserted project's config holds settings that differ from the open project's, so keeping
    // the open ones can be told apart.
    writeLines(QStringLiteral("other/Temp/Project.cfg"),
               {QStringLiteral("[Compil]"), QStringLiteral("MenuStyle=\"0\""), QStringLiteral("[AlwaysToAdd]"),
                QStringLiteral("0=\"new.txt\"")});
    writeFileAtomically(path(QStringLiteral("other.vln")), packProjectFolder(path(QStringLiteral("other"))).SaveToStream().value());
    fileAnswers[QStringLiteral("Open2")] = path(QStringLiteral("other.vln"));
    const QStringList alwaysToAdd{QStringLiteral("Sprites\\green.png")};

    // The same insert is answered No, then Yes. Before each round, green.png is set to differ,
    // same.txt to match and new.txt to be absent.
    for (const QMessageBox::StandardButton a : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(a == QMessageBox::Yes ? "Yes" : "No");
        writeLines(QStringLiteral("Project/Res/Sprites/green.png"), {QStringLiteral("mine")});
        writeLines(QStringLiteral("Project/Res/same.txt"), {QStringLiteral("same")});
        QFile::remove(path(QStringLiteral("Project/Res/new.txt")));
        Form1->surface()->MenuStyle = true;
        Form1->forms().io().project.AlwaysToAdd = alwaysToAdd;
        messages.clear();
        // answer is the reply to the question about changed files.
        answer = a;
        button("SpeedButton9")->click();
        // One question, naming only the file whose content differs.
        EXPECT_EQ(messages, QStringList{QStringLiteral("В проекте уже есть файлы с теми же именами, но другим содержимым:\n"
                                                       "Res\\Sprites\\green.png\nЗаменить их файлами вставляемого проекта?")});
        EXPECT_EQ(read(QStringLiteral("Project/Res/Sprites/green.png")),
                  a == QMessageBox::Yes ? QByteArray("theirs\r\n") : QByteArray("mine\r\n"));
        // A file the open project lacks is added whatever the answer. writeLines ends each line
        // with CRLF, as the expected bytes show.
        EXPECT_EQ(read(QStringLiteral("Project/Res/new.txt")), QByteArray("new\r\n"));
        // The open project's settings stay, on disk and in the designer.
        const ProjectSettings kept = readProjectConfigFile(path(QStringLiteral("Project/Temp/Project.cfg")));
        EXPECT_TRUE(kept.Compil.MenuStyle);
        EXPECT_EQ(kept.AlwaysToAdd, alwaysToAdd);
        EXPECT_TRUE(Form1->surface()->MenuStyle);
        EXPECT_EQ(Form1->forms().io().project.AlwaysToAdd, alwaysToAdd);
        EXPECT_TRUE(Form1->FormNames().contains(QStringLiteral("Extra")));
        EXPECT_FALSE(LoadProject->InsertIntoOpen);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();

    // A packed project opened over a project and merged with it ("Нет" to emptying it) leaves
    // that project's settings too.
    messages.clear();
    // "WARNING!" answered No merges with the open project instead of emptying it. answer is still
    // Yes from the last round, so the changed file is replaced.
    answers[QStringLiteral("WARNING!")] = QMessageBox::No;
    EXPECT_TRUE(LoadProject->OpenAtOnce(0, path(QStringLiteral("other.vln")), ProjectDir));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(readProjectConfigFile(path(QStringLiteral("Project/Temp/Project.cfg"))).Compil.MenuStyle);
    EXPECT_TRUE(Form1->surface()->MenuStyle);
    EXPECT_EQ(read(QStringLiteral("Project/Res/Sprites/green.png")), QByteArray("theirs\r\n"));
}

TEST_F(ProjectCommandsTest, CommandsOpenTheirWindows)
{
    // A control is clicked as a tool button when one has that name, and triggered as an action
    // otherwise.
    const struct {
        const char *control;
        const char *window;
    } cases[] = {
        {"N5", "Form5"}, {"SpeedButton6", "Form5"}, {"SpeedButton46", "Temples"}, {"N2", "ReplaceProject"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        modalWindows.clear();
        if (auto *b = Form1->findChild<QToolButton *>(QLatin1String(c.control)))
            b->click();
        else
            action(c.control)->trigger();
        EXPECT_EQ(modalWindows, QStringList{QLatin1String(c.window)});
    }
    modalWindows.clear();
    // A left click on the status bar opens ReplaceProject as well.
    QTest::mouseClick(Form1->statusBar(), Qt::LeftButton);
    EXPECT_EQ(modalWindows, QStringList{QStringLiteral("ReplaceProject")});
    EXPECT_EQ(action("N5")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));

    // The compile settings are shown without blocking the main window.
    modalWindows.clear();
    // SpeedButton48 and N83 show Form6 without it counting as a modal window.
    button("SpeedButton48")->click();
    EXPECT_TRUE(Form6->isVisible());
    EXPECT_TRUE(modalWindows.isEmpty());
    Form6->close();
    action("N83")->trigger();
    EXPECT_TRUE(Form6->isVisible());

    // A new project from the creation dialog.
    answerModal(QStringLiteral("Form5"), [this](QDialog &) {
        Form5->sDirectoryEdit1->setText(path(QStringLiteral("fresh")));
        Form5->BitBtn1->click();
    });
    action("N5")->trigger();
    EXPECT_EQ(ProjectDir, path(QStringLiteral("fresh/")));
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("MainForm")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

} // namespace
