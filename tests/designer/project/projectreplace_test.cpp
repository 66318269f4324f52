// A project's own entries, and the staging through which a new project takes an old one's place.
#include "designer/project/projectreplace.h"
#include "designer_fixture.h"
#include "fulldisk_fixture.h"
#include "platform/files.h"
#include "startup_fixture.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace vrl;
using namespace vrl::test;

namespace {

// Creates every missing parent folder of folder/relative first, so that nested paths such as
// "Res/a.bmp" or "Res/sub/b.png" can be written; then the bytes go through writeFileAtomically.
void writeAt(const QString &folder, const QString &relative, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(folder + u'/' + relative).absolutePath());
    writeFileAtomically(folder + u'/' + relative, bytes);
}

// Each own entry has a twin that differs from it only in letter case, such as "Res" and "res" or
// "Main.vnf" and "Main.VNF". Only the names with the exact spelling may be listed or wiped, so the
// user's twin files must keep their bytes.
TEST(ProjectOwnEntries, AreMatchedByTheirExactNamesSoThatCaseTwinsStay)
{
    QTemporaryDir tmp;
    const QString p = tmp.filePath(QStringLiteral("p"));
    // The top element of each path is the entry that is the project's or the user's.
    const struct {
        const char *path;
        bool own;
    } entries[] = {
        {"Res/a.bmp", true},        {"res/a.bmp", false},
        {"Temp/Project.cfg", true}, {"temp/Project.cfg", false},
        {"Package/p.vlnsc", true},  {"package/p.vlnsc", false},
        {"Project.vlnpr", true},    {"project.vlnpr", false},
        {"Main.vnf", true},         {"Main.VNF", false},
        {"main.vnb", true},         {"Autorun.inf", true},
        {"autorun.inf", false},     {"MENU.EXE", false},
        {"Menu.exe/readme.txt", false},
    };
    // Each file holds its own path as its bytes, so after the wipe a surviving file can be checked
    // against the path it was written at.
    for (const auto &e : entries)
        writeAt(p, QLatin1String(e.path), e.path);
    // Files named like the project's folders are no folders of a project.
    const QString q = tmp.filePath(QStringLiteral("q"));
    // Folder q holds only plain files named Res, Temp and Package; ProjectOwnEntries(q) must come
    // back empty, so these names count only when they are folders.
    for (const char *name : {"Res", "Temp", "Package"})
        writeAt(q, QLatin1String(name), name);

    // section(u'/', 0, 0) keeps the top element of a path: "Temp/Project.cfg" gives "Temp" and
    // "Project.vlnpr" stays "Project.vlnpr". Each own top element appears once in the table, so
    // the expected list has no duplicates.
    QStringList expected;
    for (const auto &e : entries)
        if (e.own)
            expected << p + u'/' + QString::fromLatin1(e.path).section(u'/', 0, 0);
    QStringList listed = ProjectOwnEntries(p);
    // Both lists are sorted because the test does not fix the order in which ProjectOwnEntries
    // returns the entries.
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(ProjectOwnEntries(q).isEmpty());

    // After WipeFolder, every own path must be gone and every other path must still hold exactly
    // the bytes it was written with.
    EXPECT_TRUE(WipeFolder(p));
    for (const auto &e : entries) {
        const QString path = p + u'/' + QLatin1String(e.path);
        if (e.own) {
            EXPECT_FALSE(QFileInfo::exists(path)) << e.path;
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << e.path;
            EXPECT_EQ(file.readAll(), QByteArray(e.path));
        }
    }
}

// Each test gets a fresh temporary folder with an old project in "p": a project file naming Main,
// its form, two files in Res and a user's notes.txt outside the project's own entries.
class ProjectStagingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test stops here if the temporary folder could not be made, so that no path is built
        // inside a folder that does not exist.
        ASSERT_TRUE(tmp.isValid());
        target = tmp.filePath(QStringLiteral("p"));
        writeAt(target, QStringLiteral("Project.vlnpr"), "Main\r\n");
        writeAt(target, QStringLiteral("Main.vnf"), "old form");
        writeAt(target, QStringLiteral("Res/a.png"), "old a");
        writeAt(target, QStringLiteral("Res/keep.png"), "keep");
        writeAt(target, QStringLiteral("notes.txt"), "mine");
    }

    QTemporaryDir tmp;
    QString target;
};

TEST_F(ProjectStagingTest, CommitPutsTheNewProjectInAndTheOldOneOut)
{
    {
        ProjectStaging staging(target);
        staging.writeFile(QStringLiteral("Project.vlnpr"), "Help\r\n");
        staging.writeFile(QStringLiteral("Help.vnf"), "help form");
        staging.writeFile(QStringLiteral("Res/a.png"), "new a");
        staging.writeFile(QStringLiteral("Res/sub/b.png"), "b");
        // Res stays (as a new project made without emptying Res); the form files go.
        staging.commit(ProjectOwnEntries(target, false));
    }
    // Main.vnf is missing because it was among the entries passed to commit. Res/keep.png survives
    // because Res was not passed. Keys that end in '/' are folders, with empty bytes.
    const QMap<QString, QByteArray> expected{
        {"Help.vnf", "help form"}, {"notes.txt", "mine"},     {"Project.vlnpr", "Help\r\n"}, {"Res/", {}},
        {"Res/a.png", "new a"},    {"Res/keep.png", "keep"},  {"Res/sub/", {}},             {"Res/sub/b.png", "b"},
    };
    EXPECT_EQ(folderContent(target), expected);

    // A staging that is not committed takes only itself away, and a folder it made.
    const QMap<QString, QByteArray> before = folderContent(target);
    // "fresh/deep" does not exist yet, so the staging for it has to make two folders. Each staging
    // is destroyed at the end of its loop pass without a commit, which must leave the target
    // unchanged and remove the fresh folder entirely.
    const QString fresh = tmp.filePath(QStringLiteral("fresh/deep"));
    for (const QString &folder : {target, fresh}) {
        ProjectStaging staging(folder);
        staging.writeFile(QStringLiteral("Project.vlnpr"), "Other\r\n");
    }
    EXPECT_EQ(folderContent(target), before);
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

TEST_F(ProjectStagingTest, AnythingThatFailsLeavesTheTargetAsItWasAndNamesTheFileThere)
{
    // Res/z is a plain file, so the third case's Res/z/c.png needs a folder where this file
    // already lies.
    writeAt(target, QStringLiteral("Res/z"), "a file of the user's");
    // These are the old project's file and form. The third case hands them to commit as the
    // entries to move out, and the restore must bring them back.
    const QStringList going{target + QStringLiteral("/Project.vlnpr"), target + QStringLiteral("/Main.vnf")};
    const struct {
        const char *name;
        std::function<void(ProjectStaging &)> act;
        const char *named;   // the file the message names, in the target folder
    } cases[] = {
        {"a write past the room there",
         [](ProjectStaging &s) {
             // The limit object lives only while this write runs, and the 1000 bytes written are
             // more than the 64 it is built with.
             const FileSizeLimit full(64);
             s.writeFile(QStringLiteral("Res/big.bin"), QByteArray(1000, 'x'));
         },
         "Res/big.bin"},
        {"a file that is not whole when the commit checks",
         [](ProjectStaging &s) {
             s.writeFile(QStringLiteral("Res/a.png"), "new a");
             // Cutting the staged file to 2 bytes after it was written makes it not whole when
             // commit checks it. The message must still name the file's path in the target, not
             // its path in the staging folder.
             QFile::resize(s.folder() + QStringLiteral("/Res/a.png"), 2);
             s.commit({});
         },
         "Res/a.png"},
        // The old entries are moved aside and a file of Res replaced before the folder meets a
        // file in its way: all of it goes back.
        {"a folder where a file of the user's lies",
         [&going](ProjectStaging &s) {
             s.writeFile(QStringLiteral("Project.vlnpr"), "New\r\n");
             s.writeFile(QStringLiteral("Res/a.png"), "new a");
             s.writeFile(QStringLiteral("Res/z/c.png"), "c");
             s.commit(going);
         },
         "Res/z"},
    };
    // The snapshot is taken after Res/z was written, so each case must leave that user file in
    // place as well.
    const QMap<QString, QByteArray> before = folderContent(target);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString message;
        {
            // The staging sits in its own scope, so it is destroyed before the target is compared
            // with the snapshot.
            ProjectStaging staging(target);
            try {
                c.act(staging);
            } catch (const EFCreateError &e) {
                // Only EFCreateError is caught, so any other exception fails the test. If nothing
                // is thrown, the message stays empty and the check below fails.
                message = e.message();
            }
        }
        EXPECT_TRUE(message.contains(target + u'/' + QLatin1String(c.named))) << message.toStdString();
        // The staging folder's marker must not appear anywhere in the text shown to the user.
        EXPECT_FALSE(message.contains(QLatin1String(kStagingMarker))) << message.toStdString();
        EXPECT_EQ(folderContent(target), before);
    }
}

} // namespace
