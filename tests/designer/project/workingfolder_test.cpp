// The working folder a run holds: "Project", or a folder of its own while another running
// designer holds that one.
#include "common/runstate.h"
#include "designer/project/workingfolder.h"
#include "platform/heldlock.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vrl;

namespace {

// Sets the global ProgramDir to a fresh temporary folder. TearDown releases this run's claim and
// drops the other designers' locks, so the next test starts with no claim and no held lock.
class WorkingFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // ProgramDir is kept with a trailing slash; path() joins relative names onto it.
        ProgramDir = withTrailingSlash(dir.path());
    }
    void TearDown() override
    {
        ReleaseWorkingFolder();
        others.clear();
    }
    // Built from the current ProgramDir, which the first test moves to a separate subfolder for
    // each case.
    QString path(const QString &relative) const { return joinPath(ProgramDir, relative); }
    void write(const QString &relative, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that is missing reads as empty bytes, the same as an empty file.
    QByteArray read(const QString &relative) const
    {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Another running designer holding the working folder `name` (its lock in this process:
    // a second lock on the same file is refused as it is to another process).
    void heldByAnother(const QString &name)
    {
        // The lock file is the folder's name plus ".vrllock" in ProgramDir. The lock stays held
        // for as long as it sits in others, which is until TearDown or until the test clears the
        // list.
        others.push_back(std::make_unique<HeldLock>(path(name + QStringLiteral(".vrllock"))));
        ASSERT_TRUE(others.back()->held()) << name.toStdString();
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<HeldLock>> others;
};

// Paths appear in the note with native separators, so the expected text is built the same way.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

TEST_F(WorkingFolderTest, TakesProjectOrTheFirstFolderOfItsOwnThatNoRunningDesignerHolds)
{
    const struct {
        const char *name;
        QStringList held;          // working folders other running designers hold
        QStringList madeBefore;    // lock files of folders a designer held and let go
        QStringList usersFolders;  // folders of the user's of such a name
        const char *folder, *marker;
        bool linkedSecond = false; // Project-2 a link to a folder of the user's
    } cases[] = {
        {"alone", {}, {}, {}, "Project", "Close.sys"},
        {"Project held", {"Project"}, {}, {}, "Project-2", "Close-2.sys"},
        {"two held", {"Project", "Project-2"}, {}, {}, "Project-3", "Close-3.sys"},
        {"a second designer's folder let go", {"Project"}, {"Project-2"}, {}, "Project-2", "Close-2.sys"},
        {"the user's Project-2 is no working folder", {"Project"}, {}, {"Project-2"}, "Project-3", "Close-3.sys"},
        {"a freed Project comes first", {"Project-2"}, {"Project"}, {}, "Project", "Close.sys"},
        {"a link in place of a folder of its own", {"Project"}, {"Project-2"}, {}, "Project-3", "Close-3.sys", true},
    };
    // Each case gets its own numbered subfolder as ProgramDir, so no case sees the lock files or
    // folders of an earlier one.
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDir = withTrailingSlash(dir.filePath(QString::number(++number)));
        QDir().mkpath(ProgramDir);
        // These are empty lock files that no lock holds, standing for folders that a designer held
        // and then let go.
        for (const QString &name : c.madeBefore)
            write(name + QStringLiteral(".vrllock"), {});
        // A folder that holds a form but has no lock file next to it belongs to the user.
        for (const QString &name : c.usersFolders)
            write(name + QStringLiteral("/MainForm.vnf"), "[main]");
        for (const QString &name : c.held)
            heldByAnother(name);
        // Project-2 becomes a link to the user's folder "mine", even though Project-2.vrllock
        // exists. The expected result is Project-3, so a link is never taken as a folder of the
        // program's own.
        if (c.linkedSecond) {
            write(QStringLiteral("mine/MainForm.vnf"), "[main]");
            ASSERT_TRUE(QFile::link(path(QStringLiteral("mine")), path(QStringLiteral("Project-2"))));
        }

        // A reference is returned; a second call while the claim holds must give the very same
        // object. The folder comes with a trailing slash, and its crash marker is numbered to
        // match, for example Project-3 with Close-3.sys.
        const WorkingFolderClaim &claim = ClaimWorkingFolder();
        ASSERT_TRUE(claim.held());
        EXPECT_EQ(claim.folder, path(QLatin1String(c.folder)) + u'/');
        EXPECT_EQ(WorkingProjectFolder(), claim.folder);
        EXPECT_EQ(claim.crashMarker, path(QLatin1String(c.marker)));
        EXPECT_EQ(CrashMarkerFile(), claim.crashMarker);
        // The same claim while it holds.
        EXPECT_EQ(&ClaimWorkingFolder(), &claim);
        // The note is empty only when "Project" itself is taken. Otherwise it names both "Project"
        // and the folder this run took. While the claim holds, a new HeldLock on that folder's
        // lock reports TakenByAnother.
        if (QLatin1String(c.folder) == QLatin1String("Project")) {
            EXPECT_EQ(claim.note, QString());
        } else {
            EXPECT_EQ(claim.note, QStringLiteral("Рабочая папка \"%1\": ее занимает другая запущенная копия Vorlane VRL. "
                                                 "Ее файлы остаются как есть. Эта копия программы работает в своей "
                                                 "рабочей папке \"%2\".")
                                      .arg(shown(path(QStringLiteral("Project"))), shown(path(QLatin1String(c.folder)))));
        }
        // Held: no other run takes it.
        EXPECT_EQ(HeldLock(path(QLatin1String(c.folder) + QStringLiteral(".vrllock"))).state(),
                  HeldLock::State::TakenByAnother);
        for (const QString &name : c.usersFolders)
            EXPECT_EQ(read(name + QStringLiteral("/MainForm.vnf")), QByteArray("[main]"));
        if (c.linkedSecond)
            EXPECT_FALSE(IsWorkingProjectFolder(path(QStringLiteral("Project-2"))));
        // After this run's claim and the others' locks are let go, a new HeldLock on the same lock
        // file must get hold of it, which shows that the release freed it.
        ReleaseWorkingFolder();
        others.clear();
        EXPECT_TRUE(HeldLock(path(QLatin1String(c.folder) + QStringLiteral(".vrllock"))).held()) << "let go";
    }
}

// Project.vrllock is a link to a file outside the working folders. The claim must pass on to
// Project-2, its note must mention the link, and both the outside file and the link itself must
// stay as they were.
TEST_F(WorkingFolderTest, ALinkInPlaceOfTheLockFileIsNeverFollowed)
{
    write(QStringLiteral("outside/keep.txt"), "keep");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside/keep.txt")), path(QStringLiteral("Project.vrllock"))));
    const WorkingFolderClaim &claim = ClaimWorkingFolder();
    EXPECT_EQ(claim.folder, path(QStringLiteral("Project-2/")));
    EXPECT_TRUE(claim.note.contains(QStringLiteral("ссылка"))) << claim.note.toStdString();
    EXPECT_EQ(read(QStringLiteral("outside/keep.txt")), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Project.vrllock"))).isSymLink());
}

TEST_F(WorkingFolderTest, WithNoFolderToHoldNothingIsClaimedAndTheNoteSaysTheProgramEnds)
{
    // Project and Project-2 through Project-99 are all held, which is 99 folders in all. The claim
    // fails, the note ends by saying the program will close, and no Project-100 lock is made, so
    // the search stops at 99.
    heldByAnother(QStringLiteral("Project"));
    for (int n = 2; n <= 99; ++n)
        heldByAnother(QStringLiteral("Project-%1").arg(n));
    const WorkingFolderClaim &claim = ClaimWorkingFolder();
    EXPECT_FALSE(claim.held());
    EXPECT_TRUE(claim.note.startsWith(QStringLiteral("Рабочая папка \"%1\": ее занимает другая запущенная копия Vorlane VRL.")
                                          .arg(shown(path(QStringLiteral("Project"))))))
        << claim.note.toStdString();
    EXPECT_TRUE(claim.note.endsWith(QStringLiteral("а программа будет закрыта."))) << claim.note.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Project-100.vrllock"))));
}

TEST_F(WorkingFolderTest, WorkingFoldersAreProjectAndTheFoldersOfTheirOwnTheSystemMade)
{
    // Only Project-2 gets a lock file, which makes it a working folder; Project-3 has none and
    // counts as the user's.
    write(QStringLiteral("Project-2.vrllock"), {});
    for (const char *folder : {"Project", "Project-2", "Project-3", "Project2", "Other"})
        QDir().mkpath(path(QLatin1String(folder)));
    // "Project" counts with or without a trailing slash and through "Other/../Project".
    // "Project2", which has no dash, a subfolder of Project, and an empty path all count as no
    // working folder.
    const struct {
        QString folder;
        bool working;
    } cases[] = {
        {path(QStringLiteral("Project")), true},
        {path(QStringLiteral("Project/")), true},
        {path(QStringLiteral("Other/../Project")), true},
        {path(QStringLiteral("Project-2/")), true},
        {path(QStringLiteral("Project-3")), false},   // no lock file: the user's
        {path(QStringLiteral("Project2")), false},    // a new project's folder
        {path(QStringLiteral("Other")), false},
        {path(QStringLiteral("Project/Res")), false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsWorkingProjectFolder(c.folder), c.working) << c.folder.toStdString();
}

TEST_F(WorkingFolderTest, AnOrderlyEndLeavesOnlyFormFilesAndResPackageAndTempToGo)
{
    // An empty refusal for an entry means the entry may go. Form files of either letter case and
    // Res, res, Package and Temp go. The project file, notes.txt, Res2 and another folder's form
    // all stay.
    const Why leftovers = WorkingFolderLeftovers(path(QStringLiteral("Project-2/")));
    const struct {
        const char *entry;
        bool goes;
    } cases[] = {
        {"Project-2/MainForm.vnf", true},   {"Project-2/About.VNB", true},     {"Project-2/Res", true},
        {"Project-2/res/slide.png", true},  {"Project-2/Package/a.dll", true}, {"Project-2/Temp/Project.cfg", true},
        {"Project-2/Project.vlnpr", false}, {"Project-2/notes.txt", false},    {"Other/MainForm.vnf", false},
        {"Project-2/Res2/a.png", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(leftovers.refusal(path(QLatin1String(c.entry))).isEmpty(), c.goes) << c.entry;
}

} // namespace
