// A staged replace of a project broken off by a crash: what it leaves at each point of its
// commit, and how the next open of the folder puts it right.
#include "common/runstate.h"
#include "designer/project/loadproject.h"
#include "designer/project/projectreplace.h"
#include "designer/shell/mainwindow.h"
#include "designer_fixture.h"
#include "platform/files.h"
#include "startup_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace vrl;
using namespace vrl::test;

namespace {

void writeAt(const QString &folder, const QString &relative, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(folder + u'/' + relative).absolutePath());
    writeFileAtomically(folder + u'/' + relative, bytes);
}

// A copy of a folder as a crash would leave it on disk: everything but the lock of the replace
// (a dead process holds none).
void snapshot(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator walk(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo entry = walk.nextFileInfo();
        const QString relative = QDir(from).relativeFilePath(entry.filePath());
        const QString target = to + u'/' + relative;
        if (entry.fileName() == QLatin1String("lock") && entry.path().contains(QLatin1String(kStagingMarker)))
            continue;
        if (entry.isSymLink())
            QFile::link(entry.symLinkTarget(), target);
        else if (entry.isDir())
            QDir().mkpath(target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

QStringList stagingFolders(const QString &folder)
{
    return QDir(folder).entryList({QLatin1String(kStagingMarker) + u'*'}, QDir::AllEntries | QDir::Hidden);
}

struct ReplaceCase {
    const char *name;
    bool wholeProject;   // the folder's project goes (its own entries); else the new one is merged in
};

// The folder before: a project "Old" with pictures and a note of the user's; the new project
// "New" replaces Res/a.png and brings Res/b.png.
void writeOldProject(const QString &folder)
{
    writeAt(folder, QStringLiteral("Project.vlnpr"), "Old\r\n");
    writeAt(folder, QStringLiteral("Old.vnf"), "[main]\r\ncaption=\"Old\"\r\n");
    writeAt(folder, QStringLiteral("Old.vnb"), "[main]\r\n");
    writeAt(folder, QStringLiteral("Res/a.png"), "old a");
    writeAt(folder, QStringLiteral("Res/only-old.png"), "only old");
    writeAt(folder, QStringLiteral("Temp/Project.cfg"), "[Compil]\r\n");
    writeAt(folder, QStringLiteral("notes.txt"), "the user's");
}

void stageNewProject(ProjectStaging &staging)
{
    staging.writeFile(QStringLiteral("Project.vlnpr"), "New\r\n");
    staging.writeFile(QStringLiteral("New.vnf"), "[main]\r\ncaption=\"New\"\r\n");
    staging.writeFile(QStringLiteral("New.vnb"), "[main]\r\n");
    staging.writeFile(QStringLiteral("Res/a.png"), "new a");
    staging.writeFile(QStringLiteral("Res/b.png"), "new b");
}

// Runs the replace of `c` in `folder`, copying the folder into `states` before the commit
// ("before"), before each rename of the commit ("step N") and once all are made ("after").
// Gives the states' names and the folder's content before and after.
struct States {
    QStringList names;
    QMap<QString, QByteArray> before, after;
};
States replaceWithStates(const ReplaceCase &c, const QString &folder, const QString &states)
{
    States out;
    writeOldProject(folder);
    out.before = folderContent(folder);
    const auto keep = [&](const QString &name) {
        snapshot(folder, states + u'/' + name);
        out.names << name;
    };
    ProjectStaging::commitStepHook = [&](int step) { keep(step == 0 ? QStringLiteral("after") : QStringLiteral("step %1").arg(step)); };
    {
        ProjectStaging staging(folder);
        stageNewProject(staging);
        keep(QStringLiteral("before"));
        staging.commit(c.wholeProject ? ProjectOwnEntries(folder) : QStringList());
    }
    ProjectStaging::commitStepHook = {};
    out.after = folderContent(folder);
    return out;
}

TEST(BrokenReplace, ACrashAnywhereEndsWithTheOldOrTheWholeNewProjectAndAMessage)
{
    const ReplaceCase cases[] = {{"replacing the project", true}, {"merging into it", false}};
    for (const ReplaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tmp;
        const States states = replaceWithStates(c, tmp.filePath(QStringLiteral("p")), tmp.filePath(QStringLiteral("states")));
        // Before, the old project moved aside, some of the new moved in, all moved in.
        ASSERT_GE(states.names.size(), 5) << states.names.join(u',').toStdString();
        EXPECT_EQ(states.after.value(QStringLiteral("Res/a.png")), QByteArray("new a"));
        EXPECT_EQ(states.after.value(QStringLiteral("notes.txt")), QByteArray("the user's"));
        for (const QString &name : states.names) {
            SCOPED_TRACE(name.toStdString());
            const QString folder = tmp.filePath(QStringLiteral("states/") + name);
            ASSERT_EQ(stagingFolders(folder).size(), 1);
            // The form list is always there, so that the start reopens a working folder.
            EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Project.vlnpr")));
            const QString told = RecoverBrokenReplace(folder);
            EXPECT_TRUE(told.startsWith(QStringLiteral("Замена проекта в папке \"%1\" была прервана")
                                            .arg(QDir::toNativeSeparators(folder))))
                << told.toStdString();
            EXPECT_TRUE(stagingFolders(folder).isEmpty());
            // Before the commit the folder was never touched; from its first rename on, all of
            // the new project was there to finish with.
            const bool broughtIn = name != QLatin1String("before");
            EXPECT_EQ(folderContent(folder), broughtIn ? states.after : states.before);
            EXPECT_EQ(told.contains(QStringLiteral("в папке теперь новый проект"))
                          || told.contains(QStringLiteral("новый проект уже был на месте")),
                      broughtIn)
                << told.toStdString();
            // Put right once: the next open finds nothing to say.
            EXPECT_EQ(RecoverBrokenReplace(folder), QString());
        }
    }
}

TEST(BrokenReplace, ANewProjectThatIsNotWholeGivesTheOldOneBack)
{
    QTemporaryDir tmp;
    const States states =
        replaceWithStates({"replacing", true}, tmp.filePath(QStringLiteral("p")), tmp.filePath(QStringLiteral("states")));
    // A state where the old project is aside and part of the new one in.
    const QString middle = states.names.value(states.names.size() - 3);
    ASSERT_TRUE(middle.startsWith(QStringLiteral("step"))) << middle.toStdString();
    const struct {
        const char *name;
        std::function<void(const QString &staging)> spoil;
    } cases[] = {
        {"staged files shorter than written",
         [](const QString &staging) {
             QDirIterator files(staging + QStringLiteral("/new"), QDir::Files, QDirIterator::Subdirectories);
             while (files.hasNext())
                 ASSERT_TRUE(QFile::resize(files.next(), 1));
         }},
        {"a commit that was already going back",
         [](const QString &staging) {
             QFile manifest(staging + QStringLiteral("/manifest"));
             ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
             QByteArray text = manifest.readAll().replace("phase commit", "phase rollback");
             manifest.close();
             writeFileAtomically(staging + QStringLiteral("/manifest"), text);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = tmp.filePath(QStringLiteral("spoilt/") + QLatin1String(c.name));
        snapshot(tmp.filePath(QStringLiteral("states/") + middle), folder);
        const QString staging = folder + u'/' + stagingFolders(folder).value(0);
        // Something of the new project is still staged, else nothing would be missing.
        ASSERT_FALSE(QDir(staging + QStringLiteral("/new")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
        c.spoil(staging);
        const QString told = RecoverBrokenReplace(folder);
        EXPECT_TRUE(told.contains(QStringLiteral("Прежний проект возвращен на место."))) << told.toStdString();
        EXPECT_EQ(folderContent(folder), states.before);
    }
}

TEST(BrokenReplace, WhatCannotBePutRightStaysAndIsNamedAndARunningReplaceIsLeftAlone)
{
    QTemporaryDir tmp;
    // A staging of an older version: the old project's list aside, no manifest to go by.
    const QString folder = tmp.filePath(QStringLiteral("p"));
    writeAt(folder, QStringLiteral("New.vnf"), "[main]\r\n");
    writeAt(folder, QStringLiteral(".vrlstage-Ab12Cd/old/Project.vlnpr"), "Old\r\n");
    writeAt(folder, QStringLiteral(".vrlstage-Ab12Cd/new/Project.vlnpr"), "New\r\n");
    // A folder of that name that is no project's staging.
    writeAt(folder, QStringLiteral(".vrlstage-Zz99Zz/data.txt"), "someone's");
    const QMap<QString, QByteArray> before = folderContent(folder);
    const QString told = RecoverBrokenReplace(folder);
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(folder + QStringLiteral("/.vrlstage-Ab12Cd")))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("ничего не удалено"))) << told.toStdString();
    EXPECT_EQ(folderContent(folder), before);

    // A replace that runs in this process: its staging is its own, and stays.
    const QString live = tmp.filePath(QStringLiteral("live"));
    writeOldProject(live);
    ProjectStaging staging(live);
    stageNewProject(staging);
    const QMap<QString, QByteArray> running = folderContent(live);
    EXPECT_EQ(RecoverBrokenReplace(live), QString());
    EXPECT_EQ(folderContent(live), running);
}

// A real process killed in the middle of its commit: its lock is left behind, and the next
// open finishes the new project.
TEST(BrokenReplace, AProcessKilledInTheCommitLeavesWhatTheNextOpenFinishes)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("p"));
    writeOldProject(folder);
    QMap<QString, QByteArray> finished;
    {
        QTemporaryDir other;
        writeOldProject(other.path());
        {
            ProjectStaging staging(other.path());
            stageNewProject(staging);
            staging.commit(ProjectOwnEntries(other.path()));
        }
        finished = folderContent(other.path());
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ProjectStaging::commitStepHook = [](int step) {
            if (step == 4)
                ::_exit(9);
        };
        ProjectStaging staging(folder);
        stageNewProject(staging);
        staging.commit(ProjectOwnEntries(folder));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9) << "the child did not stop inside its commit";
    ASSERT_EQ(stagingFolders(folder).size(), 1);
    const QString told = RecoverBrokenReplace(folder);
    EXPECT_TRUE(told.contains(QStringLiteral("в папке теперь новый проект"))) << told.toStdString();
    EXPECT_EQ(folderContent(folder), finished) << SessionLog.join(u'\n').toStdString();
}

// --- through the designer ---------------------------------------------------------------------

class BrokenReplaceDesigner : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        addRuntimeModule();
        writeQuietConfig();
        QDir().mkpath(path(QStringLiteral("Temples")));
        writeLines(QStringLiteral("Temples/Def.vnf"), {QStringLiteral("[main]"), QStringLiteral("caption=\"Default\"")});
    }
    void TearDown() override
    {
        ProjectStaging::commitStepHook = {};
        ProgramFolderTest::TearDown();
    }
    // The folder as a crash at `state` ("before", "step N") of replacing the project "Old" by
    // "New" leaves it.
    void leaveBrokenReplace(const QString &relative, const QString &state)
    {
        QTemporaryDir scratch;
        const States states = replaceWithStates({"replacing", true}, scratch.filePath(QStringLiteral("p")),
                                                scratch.filePath(QStringLiteral("states")));
        ASSERT_TRUE(states.names.contains(state));
        snapshot(scratch.filePath(QStringLiteral("states/") + state), path(relative));
    }
};

TEST_F(BrokenReplaceDesigner, OpeningTheFolderPutsItRightAndSaysSo)
{
    const struct {
        const char *state;
        const char *form;   // the project that opens
        const char *said;
    } cases[] = {
        {"before", "Old", "проект в папке остался как был"},
        {"step 2", "New", "в папке теперь новый проект"},
    };
    ASSERT_TRUE(start());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        const QString folder = QStringLiteral("open ") + QLatin1String(c.state);
        leaveBrokenReplace(folder, QLatin1String(c.state));
        messages.clear();
        ASSERT_TRUE(LoadProject->OpenAtOnce(1, {}, path(folder)));
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(c.said))) << messages[0].toStdString();
        // Never an empty MainForm project made in place of the one there.
        EXPECT_EQ(Form1->FormNames(), QStringList{QLatin1String(c.form)});
        EXPECT_FALSE(exists(folder + QStringLiteral("/MainForm.vnf")));
        EXPECT_TRUE(stagingFolders(path(folder)).isEmpty());
    }
}

TEST_F(BrokenReplaceDesigner, TheStartPutsTheWorkingFolderRight)
{
    // A crash in the middle of opening a packed project into the working folder.
    leaveBrokenReplace(QStringLiteral("Project"), QStringLiteral("step 3"));
    writeLines(QStringLiteral("Close.sys"), {});
    ASSERT_TRUE(start());
    EXPECT_TRUE(std::any_of(messages.cbegin(), messages.cend(), [](const QString &m) {
        return m.contains(QStringLiteral("в папке теперь новый проект"));
    })) << messages.join(u'|').toStdString();
    EXPECT_EQ(Form1->FormNames(), QStringList{QStringLiteral("New")});
    EXPECT_EQ(read(QStringLiteral("Project/Res/a.png")), QByteArray("new a"));
    EXPECT_TRUE(stagingFolders(path(QStringLiteral("Project"))).isEmpty());
}

} // namespace
