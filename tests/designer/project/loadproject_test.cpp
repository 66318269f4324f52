// Opening projects: the folder dialog, the unpacker with its merge rules, and the loader with
// the project settings.
#include "builder/form6.h"
#include "builder/envfolders.h"
#include "builder/vartemp.h"
#include "common/modalhook.h"
#include "designer/designerstate.h"
#include "designer/formio/archivprogress.h"
#include "designer/messages.h"
#include "designer/project/loadproject.h"
#include "designer/project/projectreplace.h"
#include "designer/shell/application.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designglobals.h"
#include "designer_fixture.h"
#include "fulldisk_fixture.h"
#include "modals.h"
#include "platform/files.h"
#include "projectfiles/streamdirector.h"
#include "startup_fixture.h"
#include "text/exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <optional>

using namespace vrl;
using namespace vrl::test;

namespace {

// The exact text of the question the opener asks when the target folder already holds a project.
// The wipe test compares the whole message list to it, so any change to the opener's wording must
// be made here too. It names the entries that go on Yes; the WipeFolder test below checks that
// same set.
const QString kWipeQuestion = QStringLiteral("В папке найден проект VLN. Удалить его файлы (формы *.vnf и *.vnb, "
                                             "Project.vlnpr, Menu.exe, Autorun.inf, папки Res, Temp и Package)? "
                                             "Другие файлы в папке останутся.");

// Builds a packed project in memory. Each pair becomes one entry, added in list order, under its
// backslash name. In the tests, "$R\" entries land under Res and "$T\" entries under Temp of the
// target folder. If the save gives no bytes, value_or yields an empty array, so the test writes an
// empty file instead of stopping here.
QByteArray packed(const QList<QPair<QString, QByteArray>> &entries)
{
    TStreamDirector d;
    for (const auto &[name, bytes] : entries)
        d.AddBytes(name, bytes);
    return d.SaveToStream().value_or(QByteArray());
}

// A minimal form file holding only a caption. The tests give each file its own caption, so a read
// shows which copy survived. For example, form("Main design") gives "[main]\r\ncaption=\"Main
// design\"\r\n".
QByteArray form(const QString &caption)
{
    return QStringLiteral("[main]\r\ncaption=\"%1\"\r\n").arg(caption).toUtf8();
}

// Starts the designer in its program folder with the runtime module and a quiet config. Opens go
// through the shared LoadProject dialog, so any dialog field a test changes must be set back or it
// reaches the next open.
class LoadProjectTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        // A fatal failure here makes gtest skip the test body, so no test runs against a designer
        // that failed to start.
        ASSERT_TRUE(start());
        ASSERT_NE(LoadProject, nullptr);
        // Failures that an at-once open reports through the application's handler are collected
        // here instead of being shown. The at-once cases read the failure text from
        // errors.value(0).
        ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
    }
    void TearDown() override
    {
        // The environment folders of the last open are process-wide and returned by reference.
        // They are cleared here so the next test starts without them.
        ProjectEnvironmentFolders().clear();
        ProgramFolderTest::TearDown();
    }
    // Creates the parent folders first, because the atomic write is given a full path in the test
    // folder that may not exist yet.
    void writeFile(const QString &relative, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        writeFileAtomically(path(relative), bytes);
    }
    // A project folder of the forms given, each with its two files.
    void writeProject(const QString &folder, const QStringList &forms)
    {
        // One form name per line. The design file gets the caption "<name> design" and the build
        // file "<name> build", so later reads can tell the folder's own files from the incoming
        // ones.
        writeLines(folder + QStringLiteral("/Project.vlnpr"), forms);
        for (const QString &f : forms) {
            writeFile(folder + u'/' + f + QStringLiteral(".vnf"), form(f + QStringLiteral(" design")));
            writeFile(folder + u'/' + f + QStringLiteral(".vnb"), form(f + QStringLiteral(" build")));
        }
    }
    // Mode 0 is the packed open. AskBeforeWipe is a member of the shared dialog; false stands for
    // the insert command, which merges without the wipe question. It is set back to true right
    // after the open, so later opens in the same test ask again.
    bool openPacked(const QString &file, const QString &folder, bool askBeforeWipe = true)
    {
        LoadProject->AskBeforeWipe = askBeforeWipe;
        const bool ok = LoadProject->OpenAtOnce(0, path(file), path(folder));
        LoadProject->AskBeforeWipe = true;
        return ok;
    }
    // Mode 1 opens a folder that is already there, so no packed file is given.
    bool openFolder(const QString &folder)
    {
        return LoadProject->OpenAtOnce(1, {}, path(folder));
    }
    // Splits on CRLF and drops empty parts, so a trailing line break or a blank line is not
    // counted as a form.
    QStringList listed(const QString &listFile) const
    {
        return QString::fromUtf8(read(listFile)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // Messages the exception handler received, in order. Tests clear it before each case they
    // check.
    QStringList errors;
};

// The folder has Main and Help; the packed list has Main, Other and Main again. The incoming Main
// clashes, and Main1 is taken by a lone build file, so it becomes Main2. The second Main adds
// nothing, Other keeps its name, and the order is the folder's forms first, then the incoming
// ones.
TEST_F(LoadProjectTest, MergeKeepsTheFormsOnBothSides)
{
    writeProject(QStringLiteral("p"), {QStringLiteral("Main"), QStringLiteral("Help")});
    writeFile(QStringLiteral("p/Res/logo.bmp"), "old");
    // Only a build file exists here. Main1 still counts as taken, so a name is free only when no
    // file of that name exists, whatever its extension.
    writeFile(QStringLiteral("p/Main1.vnb"), "a lone build file");   // Main1 is not free
    writeFile(QStringLiteral("in.vln"),
              packed({{"Project.vlnpr", "Main\r\nOther\r\nMain\r\n"},
                      {"Main.vnb", form("incoming build")},
                      {"Other.vnb", form("other build")},
                      {"Main.vnf", form("incoming design")},
                      {"Other.vnf", form("other design")},
                      {"$R\\logo.bmp", "new"},
                      {"$R\\Sub\\Deep\\pic.bmp", "deep"},
                      {"$T\\Project.cfg", "[Editor]\r\nGridSize=\"0\"\r\n"}}));
    // The insert command merges without the wipe question; a file of other content is replaced
    // after its own question.
    answer = QMessageBox::Yes;
    // With no wipe question, the one message is the replace question for the clashing
    // Res\logo.bmp, which lists the path with backslashes. The fixture's answer of Yes lets the
    // incoming logo through.
    ASSERT_TRUE(openPacked(QStringLiteral("in.vln"), QStringLiteral("p"), false));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Res\\logo.bmp"))) << messages[0].toStdString();
    EXPECT_EQ(read(QStringLiteral("p/Main.vnf")), form("Main design"));
    // Both files of the incoming Main move together under the new name Main2; the folder's
    // Main.vnf keeps its own content.
    EXPECT_EQ(read(QStringLiteral("p/Main2.vnf")), form("incoming design"));
    EXPECT_EQ(read(QStringLiteral("p/Main2.vnb")), form("incoming build"));
    EXPECT_EQ(read(QStringLiteral("p/Main1.vnb")), QByteArray("a lone build file"));
    EXPECT_EQ(read(QStringLiteral("p/Other.vnf")), form("other design"));
    EXPECT_EQ(read(QStringLiteral("p/Res/logo.bmp")), QByteArray("new"));
    EXPECT_EQ(read(QStringLiteral("p/Res/Sub/Deep/pic.bmp")), QByteArray("deep"));
    // Four names: the repeated Main in the packed list is not added twice.
    const QStringList forms{QStringLiteral("Main"), QStringLiteral("Help"), QStringLiteral("Main2"), QStringLiteral("Other")};
    EXPECT_EQ(listed(QStringLiteral("p/Project.vlnpr")), forms);
    EXPECT_EQ(Form1->FormNames(), forms);
    EXPECT_EQ(Form1->ListForm->count(), 4);
    EXPECT_EQ(Form1->ListForm->tabText(2), QStringLiteral("Main2"));
    // ProjectDir is stored with a trailing slash; the other tests compare it the same way.
    EXPECT_EQ(ProjectDir, path(QStringLiteral("p/")));
    // A grid step below 1 is taken as 1.
    EXPECT_EQ(DesignGridSize, 1);
    // The incoming Project.cfg sets GridSize 0. Both the global grid value and the surface's size
    // control end at 1.
    EXPECT_EQ(Form1->surface()->SizeCtrl1->GridSize(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// A packed project of many files reaches the disk in one flush before it replaces anything,
// not one per file, while the archive's progress window shows what is written.
TEST_F(LoadProjectTest, ManyFilesAreMadeDurableOnceWithTheProgressShown)
{
    // Three form entries plus 300 resources, pic0 to pic299 under Res/Pics. That is enough for a
    // per-file flush to show up as hundreds of durable calls.
    QList<QPair<QString, QByteArray>> entries{{"Project.vlnpr", "Main\r\n"},
                                              {"Main.vnf", form("design")},
                                              {"Main.vnb", form("build")}};
    for (int i = 0; i < 300; ++i)
        entries.append({QStringLiteral("$R\\Pics\\pic%1.bmp").arg(i), QByteArray::number(i)});
    writeFile(QStringLiteral("many.vln"), packed(entries));

    QStringList durable;
    // Records every path made durable. The checks below expect fewer than 10 such calls and none
    // for a pic file, so the staging is flushed as a whole.
    durabilityHook = [&](const QString &p) { durable << p; };
    bool progressShown = false;
    QString progressText;
    // The hook runs at each commit step; step 1 is the first rename of the commit. The progress
    // window is sampled there, while files are being moved in, and only if it has been created.
    ProjectStaging::commitStepHook = [&](int step) {
        if (step == 1 && Archiv_Progress) {
            progressShown = Archiv_Progress->isVisible();
            progressText = Archiv_Progress->Label2->text();
        }
    };
    // The result is kept in a variable, not asserted at once, so that both hooks are cleared
    // first. They capture locals by reference, and a failed ASSERT returning here would leave them
    // pointing into a finished test.
    const bool opened = openPacked(QStringLiteral("many.vln"), QStringLiteral("p"));
    durabilityHook = nullptr;
    ProjectStaging::commitStepHook = nullptr;
    ASSERT_TRUE(opened);
    // The last of the 300 resources, with content "299", shows the whole archive arrived.
    EXPECT_EQ(read(QStringLiteral("p/Res/Pics/pic299.bmp")), QByteArray("299"));
    // The staging once, and the few files of its journal: no file of the project on its own.
    EXPECT_LT(durable.size(), 10) << durable.mid(0, 12).join(u'|').toStdString();
    // QStringList::filter is case-sensitive by default, which is enough here because the staged
    // names are all in lower case.
    EXPECT_FALSE(durable.filter(QStringLiteral("pic")).size() > 0) << durable.join(u'|').toStdString();
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(progressText.isEmpty());
    ASSERT_NE(Archiv_Progress, nullptr);
    // The progress window was visible during the commit but is hidden once the open returns.
    EXPECT_FALSE(Archiv_Progress->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// On Yes, the folder's project goes, including its Res file, settings and icon, and the incoming
// grid of 30 applies. On No, the packed project is merged: its Main becomes Main1 and the folder's
// settings and icon stay, so the grid is 20. The user's own files stay in both cases.
TEST_F(LoadProjectTest, WipeQuestionDecidesBetweenEmptyingAndMerging)
{
    writeFile(QStringLiteral("in.vln"), packed({{"Project.vlnpr", "Main\r\n"},
                                                {"Main.vnf", form("incoming")},
                                                {"$R\\new.png", "theirs"},
                                                {"$T\\Project.cfg", "[Editor]\r\nGridSize=\"30\"\r\n"},
                                                {"$T\\Project.ico", "their icon"}}));
    // The folder's own settings. Comparing the file with this text tells whether it was replaced.
    const QByteArray mySettings = "[Editor]\r\nGridSize=\"20\"\r\n";
    const struct {
        QMessageBox::StandardButton answer;
        QStringList forms;
        bool ownFilesKept;            // the folder's project: its Res file, settings and icon
        // The grid step the opened project ends with: 30 from the packed settings, or 20 from the
        // folder's.
        int grid;
    } cases[] = {
        // Yes: the project there goes, the user's own files stay.
        {QMessageBox::Yes, {QStringLiteral("Main")}, false, 30},
        // No: the packed project is merged in; the folder's settings and icon stay.
        {QMessageBox::No, {QStringLiteral("Main"), QStringLiteral("Main1")}, true, 20},
    };
    // Each case rebuilds the folder from scratch, because the case before it replaced or merged
    // into it.
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.answer));
        QDir(path(QStringLiteral("p"))).removeRecursively();
        writeProject(QStringLiteral("p"), {QStringLiteral("Main")});
        writeFile(QStringLiteral("p/Res/old.png"), "mine");
        writeFile(QStringLiteral("p/Temp/Project.cfg"), mySettings);
        writeFile(QStringLiteral("p/Temp/Project.ico"), "my icon");
        writeFile(QStringLiteral("p/notes.txt"), "mine");
        writeFile(QStringLiteral("p/Docs/letter.txt"), "mine");
        writeFile(QStringLiteral("p/Backup.vln"), "mine");
        messages.clear();
        answer = c.answer;
        // The wipe question is the only message in both cases; the merge on No asks nothing
        // further, not even about the differing settings.
        ASSERT_TRUE(openPacked(QStringLiteral("in.vln"), QStringLiteral("p")));
        EXPECT_EQ(messages, QStringList{kWipeQuestion});
        // Files outside the project's own set stay, including another packed project, Backup.vln,
        // beside it.
        for (const char *file : {"p/notes.txt", "p/Docs/letter.txt", "p/Backup.vln"})
            EXPECT_EQ(read(QLatin1String(file)), QByteArray("mine")) << file;
        EXPECT_EQ(Form1->FormNames(), c.forms);
        EXPECT_EQ(read(QStringLiteral("p/Res/new.png")), QByteArray("theirs"));
        EXPECT_EQ(exists(QStringLiteral("p/Res/old.png")), c.ownFilesKept);
        EXPECT_EQ(read(QStringLiteral("p/Temp/Project.ico")), c.ownFilesKept ? QByteArray("my icon") : QByteArray("their icon"));
        // The settings file keeps the folder's text exactly when its own files were kept.
        EXPECT_EQ(read(QStringLiteral("p/Temp/Project.cfg")) == mySettings, c.ownFilesKept);
        EXPECT_EQ(DesignGridSize, c.grid);
    }
    // No project in the folder: nothing to ask.
    messages.clear();
    // A folder that does not exist yet holds no project, so there is nothing to ask and the unpack
    // simply creates it.
    ASSERT_TRUE(openPacked(QStringLiteral("in.vln"), QStringLiteral("fresh")));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(read(QStringLiteral("fresh/Main.vnf")), form("incoming"));
}

TEST_F(LoadProjectTest, UnpackThatFailsLeavesTheFolderAndTheOpenProjectAsTheyWere)
{
    // A name of 200 repeated characters plus ".png". The first case relies on the file system
    // refusing a name this long.
    const QString tooLong = QStringLiteral("$R\\") + QString(200, QChar(0x042F)) + QStringLiteral(".png");
    writeFile(QStringLiteral("long.vln"),
              packed({{"Project.vlnpr", "New\r\n"}, {"New.vnf", form("new")}, {tooLong, "picture"}}));
    // A 64 KiB resource. Under the 16384-byte limit of the full-disk cases it cannot be written.
    writeFile(QStringLiteral("big.vln"), packed({{"Project.vlnpr", "New\r\n"},
                                                 {"New.vnf", form("new")},
                                                 {"$R\\big.bin", QByteArray(64 * 1024, 'x')}}));
    writeProject(QStringLiteral("p"), {QStringLiteral("Main")});
    writeFile(QStringLiteral("p/Res/logo.bmp"), "mine");
    writeFile(QStringLiteral("p/Temp/Project.cfg"), "[Editor]\r\nGridSize=\"20\"\r\n");
    writeFile(QStringLiteral("p/notes.txt"), "mine");
    // A project is opened first, so the checks can show that the designer stays on it after each
    // failed open.
    ASSERT_TRUE(openFolder(QStringLiteral("p")));
    // The whole content of p before any case. Every case must leave it byte for byte, even the one
    // aimed at the folder "fresh".
    const QMap<QString, QByteArray> before = folderContent(path(QStringLiteral("p")));
    const QStringList recent = RecentProjects;
    const struct {
        const char *name;
        const char *file, *folder;
        qint64 room;    // bytes a file may take; 0: as much as the disk holds
        bool byClick;   // the user's "Принять"; else a caller that opens at once
    } cases[] = {
        {"a name the file system cannot make, after Yes", "long.vln", "p", 0, true},
        {"a full disk, after Yes, opened at once", "big.vln", "p", 16384, false},
        {"a full disk, into a folder not there yet", "big.vln", "fresh", 16384, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        errors.clear();
        // The question captioned "WARNING!" is answered Yes, so each failure happens after the
        // user agreed to replace the folder's project.
        answers[QStringLiteral("WARNING!")] = QMessageBox::Yes;
        // The dialog's fields are set as a user would fill them before pressing Принять: packed
        // mode, the file and the target folder.
        LoadProject->OpenFolderOnly = false;
        LoadProject->PackedFileName = path(QLatin1String(c.file));
        LoadProject->sDirectoryEdit1->setText(path(QLatin1String(c.folder)));
        {
            // The limit object exists only for the open itself. It is destroyed at the end of this
            // block, before the folder is read back.
            std::optional<FileSizeLimit> full;
            if (c.room > 0)
                full.emplace(c.room);
            // A click reports through the dialog's messages and result; an at-once open must
            // return false and report through the handler into errors.
            if (c.byClick)
                LoadProject->Button1->click();
            else
                EXPECT_FALSE(LoadProject->OpenAtOnce(0, path(QLatin1String(c.file)), path(QLatin1String(c.folder))));
        }
        // Told what failed, and that the folder's files stayed.
        const QString told = c.byClick ? messages.value(messages.size() - 1) : errors.value(0);
        // The message says what failed and that the folder's files stayed. It never shows the
        // staging folder's name.
        EXPECT_TRUE(told.contains(QStringLiteral("остались как были"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String(c.room > 0 ? "big.bin" : "png"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1String(kStagingMarker))) << told.toStdString();
        if (c.byClick) {
            // A clicked open that fails leaves the dialog with the Unreadable result.
            EXPECT_EQ(LoadProject->result(), TLoadProject::Unreadable);
        }
        // Neither the project nor the user's note in p changed, and the fresh folder was not left
        // behind half made.
        EXPECT_EQ(folderContent(path(QStringLiteral("p"))), before);
        EXPECT_FALSE(exists(QStringLiteral("fresh")));
        // The designer stays on the project that was open.
        EXPECT_EQ(ProjectDir, path(QStringLiteral("p/")));
        EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("Main")});
        EXPECT_EQ(RecentProjects, recent);
    }
}

// The open project is tx/Res, which is itself a project folder. Replacing tx's project would
// remove tx/Res and the open project with it, so the replace is refused whether it comes from a
// click or an at-once open.
TEST_F(LoadProjectTest, ReplacingAProjectWhoseResHoldsTheOpenProjectIsRefused)
{
    // The open project lies in tx/Res; tx's project would take its Res, and the open project with it.
    writeFile(QStringLiteral("in.vln"), packed({{"Project.vlnpr", "New\r\n"}, {"New.vnf", form("new")}}));
    writeProject(QStringLiteral("tx"), {QStringLiteral("Old")});
    writeProject(QStringLiteral("tx/Res"), {QStringLiteral("Main")});
    // A resource of the open project. A replace of tx would remove it along with the rest of
    // tx/Res.
    writeFile(QStringLiteral("tx/Res/Res/logo.bmp"), "mine");
    ASSERT_TRUE(openFolder(QStringLiteral("tx/Res")));
    const QMap<QString, QByteArray> before = folderContent(path(QStringLiteral("tx")));
    const struct {
        const char *name;
        bool byClick;
    } cases[] = {{"the user's Принять", true}, {"opened at once", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        errors.clear();
        // Yes chooses the replace, so the refusal is tested after the user agreed, not as a side
        // effect of declining.
        answers[QStringLiteral("WARNING!")] = QMessageBox::Yes;
        LoadProject->OpenFolderOnly = false;
        LoadProject->PackedFileName = path(QStringLiteral("in.vln"));
        LoadProject->sDirectoryEdit1->setText(path(QStringLiteral("tx")));
        if (c.byClick)
            LoadProject->Button1->click();
        else
            EXPECT_FALSE(LoadProject->OpenAtOnce(0, path(QStringLiteral("in.vln")), path(QStringLiteral("tx"))));
        const QString told = c.byClick ? messages.value(messages.size() - 1) : errors.value(0);
        // The refusal names the reason: the open project is inside the folder that would be
        // replaced.
        EXPECT_TRUE(told.contains(QStringLiteral("открытый проект находится в ее папке"))) << told.toStdString();
        EXPECT_EQ(folderContent(path(QStringLiteral("tx"))), before);
        EXPECT_EQ(ProjectDir, path(QStringLiteral("tx/Res/")));
        EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("Main")});
    }
    // Merging leaves Res where it is, so it is not refused.
    messages.clear();
    // No leads to a merge. A merge leaves tx/Res in place, so the open goes ahead and the open
    // project's files stay.
    answers[QStringLiteral("WARNING!")] = QMessageBox::No;
    ASSERT_TRUE(openPacked(QStringLiteral("in.vln"), QStringLiteral("tx")));
    EXPECT_EQ(read(QStringLiteral("tx/Res/Res/logo.bmp")), QByteArray("mine"));
    EXPECT_TRUE(exists(QStringLiteral("tx/Res/Main.vnf")));
}

// The folder holds Res/disc.png and Res/sprites; the packed project brings Res/Disc.png and
// Res/Sprites. Names that differ only in case are treated as the same file or folder. The clash is
// asked about, and b.png goes into the existing sprites folder instead of creating a second one.
TEST_F(LoadProjectTest, FilesOfTheSamePathsAreReplacedOnlyAfterAQuestion)
{
    // Disc.png has a twin in the folder that differs only in case: one file on a Windows machine.
    writeFile(QStringLiteral("in.vln"), packed({{"Project.vlnpr", "Main\r\n"},
                                                {"Main.vnf", form("incoming")},
                                                {"$R\\Disc.png", "theirs"},
                                                {"$R\\Sprites\\b.png", "b"},
                                                {"$T\\Project.cfg", "[Editor]\r\nGridSize=\"30\"\r\n"}}));
    const QByteArray mySettings = "[Editor]\r\nGridSize=\"20\"\r\n";
    // The line for a case-only clash: the folder's path first, then the incoming name in
    // parentheses.
    const QString twin = QStringLiteral("Res\\disc.png (входящий файл: Res\\Disc.png)");
    const struct {
        const char *name;
        // Without a project in the folder, the question opens with "В папке уже есть файлы" and
        // also lists Temp\Project.cfg. In a merge into a project, it opens with "В проекте уже
        // есть файлы" and leaves the folder's settings out of it.
        bool project;   // the folder holds a project: the packed one is merged in
        QMessageBox::StandardButton answer;
        const char *question;
        bool settingsAsked;
    } cases[] = {
        {"a folder without a project, No", false, QMessageBox::No, "В папке уже есть файлы", true},
        {"a folder without a project, Yes", false, QMessageBox::Yes, "В папке уже есть файлы", true},
        {"a merge into a project, No", true, QMessageBox::No, "В проекте уже есть файлы", false},
        {"a merge into a project, Yes", true, QMessageBox::Yes, "В проекте уже есть файлы", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path(QStringLiteral("d"))).removeRecursively();
        if (c.project)
            writeProject(QStringLiteral("d"), {QStringLiteral("Old")});
        writeFile(QStringLiteral("d/Res/disc.png"), "mine");
        writeFile(QStringLiteral("d/Res/sprites/a.png"), "a");
        writeFile(QStringLiteral("d/Temp/Project.cfg"), mySettings);
        messages.clear();
        answer = c.answer;
        // No wipe question, so the single message checked is the replace question.
        ASSERT_TRUE(openPacked(QStringLiteral("in.vln"), QStringLiteral("d"), false));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.question))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(twin)) << messages[0].toStdString();
        EXPECT_EQ(messages[0].contains(QStringLiteral("Temp\\Project.cfg")), c.settingsAsked);
        // The settings are replaced only on Yes and only when they were asked about. The grid step
        // follows: 30 from the packed settings, or 20 kept.
        const bool replaced = c.answer == QMessageBox::Yes;
        EXPECT_EQ(read(QStringLiteral("d/Res/disc.png")), replaced ? QByteArray("theirs") : QByteArray("mine"));
        const bool settingsReplaced = replaced && c.settingsAsked;
        EXPECT_EQ(read(QStringLiteral("d/Temp/Project.cfg")) == mySettings, !settingsReplaced);
        EXPECT_EQ(DesignGridSize, settingsReplaced ? 30 : 20);
        // No twin is made, of a file or of a folder.
        EXPECT_FALSE(exists(QStringLiteral("d/Res/Disc.png")));
        EXPECT_EQ(read(QStringLiteral("d/Res/sprites/b.png")), QByteArray("b"));
        EXPECT_FALSE(exists(QStringLiteral("d/Res/Sprites")));
        EXPECT_EQ(read(QStringLiteral("d/Res/sprites/a.png")), QByteArray("a"));
    }
}

// Each packed project is refused as a whole, with one error and no question: names that climb out
// with "..", an absolute path, a drive letter, a path through a link that leads out of the folder,
// and bytes that are not a packed project. Nothing is written outside the folder, and the project
// in p stays.
TEST_F(LoadProjectTest, HostilePackedProjectsWriteNothingAnywhere)
{
    QDir().mkpath(path(QStringLiteral("outside")));
    writeProject(QStringLiteral("p"), {QStringLiteral("Main")});
    // A link inside the project folder that points out of it.
    QDir().mkpath(path(QStringLiteral("p/Res")));
    // A link inside the project's Res that points out of the test folder. It is the path used by
    // the "through a link" case.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("p/Res/link"))));
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"parent", packed({{"Project.vlnpr", "Main\r\n"}, {"..\\evil.vnf", "x"}})},
        {"resource parent", packed({{"Main.vnf", "x"}, {"$R\\..\\..\\evil.vnf", "x"}})},
        {"absolute", packed({{"/tmp/evil.vnf", "x"}})},
        {"drive", packed({{"C:\\evil.vnf", "x"}})},
        {"through a link", packed({{"$R\\link\\evil.vnf", "x"}})},
        {"damaged", QByteArray("\xff\xff\xff\x7f not a packed project")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        messages.clear();
        // Any question would be answered Yes. So the project only stays whole if the refusal comes
        // before any question.
        answer = QMessageBox::Yes;
        writeFile(QStringLiteral("bad.vln"), c.bytes);
        EXPECT_FALSE(openPacked(QStringLiteral("bad.vln"), QStringLiteral("p")));
        EXPECT_EQ(errors.size(), 1);
        // Refused before the wipe question: the project stays as it was.
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(read(QStringLiteral("p/Main.vnf")), form("Main design"));
        // Nothing reached the folder behind the link, the test folder or /tmp.
        EXPECT_TRUE(QDir(path(QStringLiteral("outside"))).isEmpty());
        EXPECT_FALSE(exists(QStringLiteral("evil.vnf")));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evil.vnf")));
    }
}

// The form list holds a form with only a build file, a name with a path in it, a second "main"
// differing from "Main" only in case, an empty line, and Help. The list is cleaned to Main and
// Help, and no file is removed.
TEST_F(LoadProjectTest, FormListIsCleanedBeforeAnyFileIsTouched)
{
    writeLines(QStringLiteral("p/Project.vlnpr"),
               {QStringLiteral("Main"), QStringLiteral("Gone"), QStringLiteral("..\\Escape"), QStringLiteral("main"),
                QStringLiteral(""), QStringLiteral("Help")});
    writeFile(QStringLiteral("p/Main.vnf"), form("Main"));
    writeFile(QStringLiteral("p/Help.vnf"), form("Help"));
    writeFile(QStringLiteral("p/Gone.vnb"), form("Gone"));
    // The parent folder's Escape.vnb, the file "..\Escape" would reach on a system where the
    // backslash separates folders. It must stay untouched.
    writeFile(QStringLiteral("Escape.vnb"), form("not the project's"));
    // On Linux the backslash is an ordinary character, so this is a legal file named
    // "..\Escape.vnb" inside p. It is left alone too.
    writeFile(QStringLiteral("p/..\\Escape.vnb"), form("odd name"));
    ASSERT_TRUE(openFolder(QStringLiteral("p")));
    // The form without its design file leaves the list, and its build file, which may be the
    // last copy of its objects, stays; a name that is no file name and the second "main" are
    // dropped and their files left alone.
    EXPECT_EQ(Form1->FormNames(), (QStringList{QStringLiteral("Main"), QStringLiteral("Help")}));
    EXPECT_EQ(listed(QStringLiteral("p/Project.vlnpr")), (QStringList{QStringLiteral("Main"), QStringLiteral("Help")}));
    // The dropped form's build file stays, since it may be the last copy of that form's objects.
    EXPECT_EQ(read(QStringLiteral("p/Gone.vnb")), form("Gone"));
    EXPECT_TRUE(exists(QStringLiteral("Escape.vnb")));
    EXPECT_TRUE(exists(QStringLiteral("p/..\\Escape.vnb")));
    // The refused name is written to the session log in quotes.
    EXPECT_TRUE(SessionLog.join(u'\n').contains(QStringLiteral("\"..\\Escape\"")));
    // After cleaning, the first remaining form is shown, and the name field shows it.
    EXPECT_EQ(Form1->ShownFormName(), QStringLiteral("Main"));
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("Main"));
}

TEST_F(LoadProjectTest, FolderTypedWithDoubledSeparatorsIsUsedWithSingleOnes)
{
    writeProject(QStringLiteral("deep/p"), {QStringLiteral("Main")});
    LoadProject->OpenFolderOnly = true;
    // Doubled slashes and backslashes, typed as a user might. ProjectDir must come out with single
    // forward slashes and one trailing slash.
    LoadProject->sDirectoryEdit1->setText(dir.path() + QStringLiteral("//deep\\\\p\\\\"));
    LoadProject->Button1Click();
    EXPECT_EQ(ProjectDir, path(QStringLiteral("deep/p/")));
    EXPECT_EQ(LoadProject->result(), int(QDialog::Accepted));
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("Main")});
}

// A project without Project.cfg gets the defaults: grid 10, CheckBox3 and CheckBox4 ticked,
// CheckBox2 clear and MagicQuotes on. Project.cfg values are then carried into their controls and
// globals, listed as settings rows, and written back unchanged by the next save.
TEST_F(LoadProjectTest, SettingsReachTheirControlsWithTheirDefaults)
{
    writeProject(QStringLiteral("bare"), {QStringLiteral("Main")});
    // The last project's values must not leak into one without Project.cfg.
    Form6->CheckBox4->setChecked(false);
    MagicQuotes = false;
    ASSERT_TRUE(openFolder(QStringLiteral("bare")));
    EXPECT_EQ(DesignGridSize, 10);
    EXPECT_TRUE(Form6->CheckBox3->isChecked());
    EXPECT_TRUE(Form6->CheckBox4->isChecked());
    EXPECT_FALSE(Form6->CheckBox2->isChecked());
    EXPECT_TRUE(MagicQuotes);

    writeProject(QStringLiteral("full"), {QStringLiteral("Main")});
    // Keys are written exactly as the checks below expect them, including "MagicQuites". The
    // Security password is meant to be kept on save but never shown in the rows.
    writeLines(QStringLiteral("full/Temp/Project.cfg"),
               {"[Compil]", "ShowError=\"0\"", "Autorun.INF=\"1\"", "NotAddNoFixResource=\"0\"", "UpxLevel=\"3\"",
                "Upx=\"1\"", "MenuStyle=\"1\"", "MagicQuites=\"0\"", "[Editor]", "GridSize=\"15\"", "[Security]",
                "Use=\"1\"", "L=\"admin\"", "P=\"secret\"", "[InfoFile]", "SkinName=\"Blue.asz\"", "HueOffset=\"120\"",
                "[Loading]", "Color=\"255\"", "[CharSet]", "CharSet=\"0\"", "[AlwaysToAdd]", "1=\"Sprites\\a.bmp\"",
                "[Plugins]", "1=\"Zip\"", "2=\"Net\""});
    ASSERT_TRUE(openFolder(QStringLiteral("full")));
    EXPECT_FALSE(Form6->CheckBox3->isChecked());
    EXPECT_TRUE(Form6->CheckBox1->isChecked());
    EXPECT_FALSE(Form6->CheckBox4->isChecked());
    EXPECT_TRUE(Form6->CheckBox2->isChecked());
    EXPECT_TRUE(Form6->ComboBox2->isEnabled());
    // UpxLevel 3 shows as index 3 of ComboBox2, which is enabled.
    EXPECT_EQ(Form6->ComboBox2->currentIndex(), 3);
    EXPECT_TRUE(Form1->surface()->MenuStyle);
    EXPECT_EQ(Form1->surface()->SizeCtrl1->GridSize(), 15);
    EXPECT_FALSE(MagicQuotes);
    EXPECT_EQ(ProjectPlugins, (QStringList{QStringLiteral("Zip"), QStringLiteral("Net")}));

    QStringList rows;
    // Rows come out in the order ProjectSettingRows gives. InfoFile.Write=0 appears although the
    // file lacks it, so a row is listed for a missing key too.
    for (const ProjectSettingRow &r : ProjectSettingRows(CurrentProjectSettings()))
        rows << r.name + u'=' + r.value;
    EXPECT_EQ(rows.mid(0, 11), (QStringList{"Compil.ShowError=0", "Compil.Autorun.INF=1", "Compil.NotAddNoFixResource=0",
                                            "Compil.UpxLevel=3", "Compil.Upx=1", "Compil.MenuStyle=1", "Editor.GridSize=15",
                                            "Compil.MagicQuites=0", "InfoFile.Write=0", "Security.Use=1", "Security.L=admin"}));
    EXPECT_TRUE(rows.contains("InfoFile.SkinName=Blue.asz"));
    EXPECT_TRUE(rows.contains("Loading.Color=255"));
    EXPECT_TRUE(rows.contains("CharSet.CharSet=0"));
    EXPECT_EQ(rows.mid(rows.size() - 3), (QStringList{"AlwaysToAdd.1=Sprites\\a.bmp", "Plugins.1=Zip", "Plugins.2=Net"}));
    // The Security password's value appears in no row.
    EXPECT_FALSE(rows.join(u'\n').contains(QStringLiteral("secret")));

    // The settings go back into Project.cfg unchanged by the next save.
    Form1->forms().SaveINI(Form1->surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    // The file written by the save is read back from disk, so the check covers what is actually
    // stored, including the password.
    const ProjectSettings saved = readProjectConfigFile(path(QStringLiteral("full/Temp/Project.cfg")));
    EXPECT_EQ(saved.Compil.UpxLevel, 3);
    EXPECT_FALSE(saved.Compil.ShowError);
    EXPECT_EQ(saved.Security.P, QStringLiteral("secret"));
    EXPECT_EQ(saved.Plugins, (QStringList{QStringLiteral("Zip"), QStringLiteral("Net")}));
}

// VarPath.ini maps %Pics% to the folder source/Pics and names Data as the data folder. The copy to
// Data/Pics happens only when the dialog's CheckBox1 is ticked, and only then are the variable
// names recorded.
TEST_F(LoadProjectTest, EnvironmentFoldersAreCopiedWhenTicked)
{
    writeFile(QStringLiteral("source/Pics/a.png"), "picture");
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        const QString folder = ticked ? QStringLiteral("on") : QStringLiteral("off");
        writeProject(folder, {QStringLiteral("Main")});
        writeLines(folder + QStringLiteral("/Temp/VarPath.ini"),
                   {QStringLiteral("[main]"), QStringLiteral("path=\"Data\""), QStringLiteral("[VName]"),
                    QStringLiteral("1=\"%Pics%\""), QStringLiteral("[VPath]"),
                    QStringLiteral("1=\"") + path(QStringLiteral("source/Pics/")) + u'"'});
        // CheckBox1 of the shared dialog is the copy option, and it stays as set for later opens
        // in this test.
        LoadProject->CheckBox1->setChecked(ticked);
        ASSERT_TRUE(openFolder(folder));
        EXPECT_EQ(exists(folder + QStringLiteral("/Data/Pics/a.png")), ticked);
        if (ticked) {
            EXPECT_EQ(ProjectEnvironmentFolders().names, QStringList{QStringLiteral("%Pics%")});
        }
    }
    // A project without environment folders gets no data folder.
    ProjectEnvironmentFolders().clear();
    // Clearing the recorded folders first keeps the ticked run's %Pics% from carrying over. A
    // project without VarPath.ini must leave an existing Data folder and its files alone.
    writeProject(QStringLiteral("plain"), {QStringLiteral("Main")});
    writeFile(QStringLiteral("plain/Data/keep.txt"), "mine");
    ASSERT_TRUE(openFolder(QStringLiteral("plain")));
    EXPECT_TRUE(exists(QStringLiteral("plain/Data/keep.txt")));
}

// ProjectOwnEntries and WipeFolder must agree on the project's top-level entries. Res and Package
// count only when resources are included. Foreign files stay, including a form file inside a
// subfolder, another project list and Main.vnf.txt. A directory named like a form file stays; a
// link named like one is removed as a link, without following it.
TEST(WipeFolder, RemovesTheProjectsOwnFilesOnlyAndNeverFollowsALink)
{
    const QStringList own{"Project.vlnpr", "Main.vnf", "Main.vnb", "Help.vnf", "Temp/Project.cfg", "Menu.exe",
                          "Autorun.inf"};
    const QStringList resources{"Res/Sprites/pic.bmp", "Package/p.vlnsc"};
    const QStringList foreign{"notes.txt", "Docs/letter.txt", "Docs/Old.vnf", "Backup.vln", "Other.vlnpr",
                              "Main.vnf.txt", "Data/Pics/a.png"};
    for (const bool withResources : {true, false}) {
        SCOPED_TRACE(withResources);
        QTemporaryDir tmp;
        const QString p = tmp.filePath(QStringLiteral("p"));
        // Every file of the three sets is written with the same content; only whether it exists is
        // checked.
        for (const QStringList &files : {own, resources, foreign})
            for (const QString &file : files) {
                QDir().mkpath(QFileInfo(p + u'/' + file).absolutePath());
                writeFileAtomically(p + u'/' + file, "x");
            }
        // A folder named like a form file is no form file; a link named like one goes as a link.
        QDir().mkpath(p + QStringLiteral("/Album.vnf"));
        QDir().mkpath(tmp.filePath(QStringLiteral("outside")));
        writeFileAtomically(tmp.filePath(QStringLiteral("outside/keep.bmp")), "outside");
        // Sounds.vnb is a link to a folder outside p. It is listed and removed, but the folder it
        // leads to keeps keep.bmp.
        ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("outside")), p + QStringLiteral("/Sounds.vnb")));
        // Res a link to a folder elsewhere: the link goes, what it leads to stays.
        if (withResources) {
            // With resources, Res becomes a link to the outside folder. The wipe must remove the
            // link, not what it leads to.
            QDir(p + QStringLiteral("/Res")).removeRecursively();
            ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("outside")), p + QStringLiteral("/Res")));
        }
        QStringList listed;
        for (const QString &entry : ProjectOwnEntries(p, withResources))
            listed << QFileInfo(entry).fileName();
        // Entries are top-level names: Temp stands for Temp/Project.cfg, and Album.vnf, a
        // directory, is absent.
        QStringList expected{"Autorun.inf", "Help.vnf", "Main.vnb", "Main.vnf", "Menu.exe", "Project.vlnpr", "Sounds.vnb", "Temp"};
        if (withResources)
            expected << "Package" << "Res";
        // The listing's order is not fixed, so both lists are sorted before comparing.
        listed.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(listed, expected);
        EXPECT_TRUE(WipeFolder(p, withResources));
        for (const QString &file : own)
            EXPECT_FALSE(QFileInfo::exists(p + u'/' + file)) << file.toStdString();
        EXPECT_FALSE(QFileInfo::exists(p + QStringLiteral("/Temp")));
        for (const QString &file : foreign)
            EXPECT_TRUE(QFileInfo::exists(p + u'/' + file)) << file.toStdString();
        EXPECT_TRUE(QFileInfo(p + QStringLiteral("/Album.vnf")).isDir());
        EXPECT_FALSE(QFileInfo(p + QStringLiteral("/Sounds.vnb")).isSymLink());
        EXPECT_FALSE(QFileInfo(p + QStringLiteral("/Res")).isSymLink());
        // Without resources, the contents of Res and Package stay. With them, Res was only a link
        // and Package is removed.
        EXPECT_EQ(QFileInfo::exists(p + QStringLiteral("/Res/Sprites/pic.bmp")), !withResources);
        EXPECT_EQ(QFileInfo::exists(p + QStringLiteral("/Package/p.vlnsc")), !withResources);
        EXPECT_TRUE(QFileInfo::exists(tmp.filePath(QStringLiteral("outside/keep.bmp"))));
    }
    // WipeFolder refuses an empty path, the root and the home folder, returning false.
    EXPECT_FALSE(WipeFolder(QString()));
    EXPECT_FALSE(WipeFolder(QStringLiteral("/")));
    EXPECT_FALSE(WipeFolder(QDir::homePath()));
}

TEST(LoadProjectNames, UniqueFormFileNameAndUniqueTabName)
{
    QTemporaryDir tmp;
    // Opening for writing creates an empty file; the temporary QFile closes it when it goes out of
    // scope.
    for (const char *file : {"Main.vnf", "Main1.vnb", "Old.vnb"})
        QFile(tmp.filePath(QLatin1String(file))).open(QIODevice::WriteOnly);
    EXPECT_EQ(UniqueFormFileName(tmp.path(), "New.vnf", ".vnf"), "New.vnf");
    // Base names are compared without regard to case and across both extensions. MAIN clashes with
    // Main.vnf and MAIN1 with Main1.vnb, so the result is MAIN2 with the caller's spelling.
    EXPECT_EQ(UniqueFormFileName(tmp.path(), "MAIN.vnf", ".vnf"), "MAIN2.vnf");
    EXPECT_EQ(UniqueFormFileName(tmp.path(), "Old.vnb", ".vnb"), "Old1.vnb");
    // The predicate marks more base names as taken: Old1 is free on disk but rejected by it,
    // giving Old2.
    EXPECT_EQ(UniqueFormFileName(tmp.path(), "Old.vnb", ".vnb", [](const QString &b) { return b == "Old1"; }), "Old2.vnb");

    QTabBar tabs;
    for (const char *t : {"Main", "Main1", "Other"})
        tabs.addTab(QLatin1String(t));
    EXPECT_EQ(UniqueTabName(&tabs, "Help"), "Help");
    EXPECT_EQ(UniqueTabName(&tabs, "Other"), "Other1");
    // With tabs Main and Main1, the result for Main is Main12, not Main2 as UniqueFormFileName
    // gives for files.
    EXPECT_EQ(UniqueTabName(&tabs, "Main"), "Main12");
}

TEST_F(LoadProjectTest, DialogAsTheUserSeesIt)
{
    // With no modal hook, exec really runs the dialog; answerNextModal then drives it while it is
    // open.
    modalHook = nullptr;
    // A doubled separator in ProjectDir. After activation the folder field shows it collapsed to
    // one.
    ProjectDir = path(QStringLiteral("Project//"));
    LoadProject->OpenFolderOnly = true;
    answerNextModal<QDialog>(
        "the folder dialog", [] { EXPECT_EQ(LoadProject->exec(), int(QDialog::Rejected)); },
        [this](QDialog &) {
            // The panel and a sample resource name are shown before the screenshot, so the picture
            // shows the dialog as during an unpack. Button2 then closes it, and exec returns
            // Rejected.
            LoadProject->Panel1->show();
            LoadProject->Label4->setText(QStringLiteral("$R\\Sprites\\logo.bmp"));
            EXPECT_TRUE(QFile::exists(saveScreenshot(LoadProject, QStringLiteral("loadproject.png"))));
            LoadProject->Button2->click();
        });
    // Activation collapses the first doubled separator of the project folder.
    EXPECT_EQ(LoadProject->sDirectoryEdit1->text(), path(QStringLiteral("Project/")));
    EXPECT_EQ(LoadProject->windowTitle(), QStringLiteral("Выберите папку для проекта:"));
    // The copy option is ticked by default when the dialog opens.
    EXPECT_TRUE(LoadProject->CheckBox1->isChecked());
}

} // namespace
