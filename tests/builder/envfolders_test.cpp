/*
 * Tests for adding, changing, deleting and copying all environment folders, for reading and
 * writing their list file, and for writing a copy's path into script text. Each test builds an
 * EnvFixture: a temporary directory with two source folders and a project path that does not exist
 * yet. The functions take that project path, the fixture's EnvironmentFolders lists and a data
 * folder name. They copy each source under project/<data>/<source's last path element>. Names are
 * stored wrapped in '%', paths with a trailing '/'.
 */
#include "builder/envfolders.h"

#include "build_fixture.h"
#include "projectfiles/virtualinifile.h"
#include "script/preprocessor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace vrl::test {
namespace {

// Pics holds a nested "deep" folder so the tests can see that a copy is recursive. The project
// path ends in '/', so the tests can join it directly with relative paths.
struct EnvFixture {
    QTemporaryDir tmp;
    QString project = tmp.filePath("project") + u'/';
    QString pics = tmp.filePath("src/Pics");
    QString music = tmp.filePath("src/Music");
    EnvironmentFolders folders;

    EnvFixture()
    {
        BuildFixture::put(pics + "/a.png", "a");
        BuildFixture::put(pics + "/deep/b.png", "b");
        BuildFixture::put(music + "/s.mp3", "s");
    }
    // Loads the list file anew on each call, so it shows the file as it is at that moment.
    TVirtualIniFile varPath() const
    {
        TVirtualIniFile ini;
        ini.loadFromFile(varPathFile(project));
        return ini;
    }
};

TEST(EnvFolders, AddStoresNameAndPathAndCopiesTheFolder)
{
    EnvFixture f;
    EXPECT_EQ(addEnvironmentFolder(f.project, f.folders, "Data", "Pics", f.pics), EnvEditResult::Done);
    EXPECT_EQ(f.folders.names, QStringList{"%Pics%"});
    // The source path is stored with a trailing '/' added, which the read-back VPath list must
    // also hold.
    EXPECT_EQ(f.folders.paths, QStringList{f.pics + "/"});
    EXPECT_TRUE(QFileInfo::exists(f.project + "Data/Pics/a.png"));
    EXPECT_TRUE(QFileInfo::exists(f.project + "Data/Pics/deep/b.png"));
    const TVirtualIniFile ini = f.varPath();
    EXPECT_EQ(ini.readString("main", "path", ""), "Data");
    EXPECT_EQ(ReadIniList(ini, "VName", ""), QStringList{"%Pics%"});
    EXPECT_EQ(ReadIniList(ini, "VPath", ""), QStringList{f.pics + "/"});

    // The same name again (any case) only beeps; a missing folder does nothing.
    EXPECT_EQ(addEnvironmentFolder(f.project, f.folders, "Data", "PICS", f.music), EnvEditResult::Duplicate);
    // After the duplicate and the missing source are both refused, the list still holds only the
    // first entry.
    EXPECT_EQ(addEnvironmentFolder(f.project, f.folders, "Data", "X", f.tmp.filePath("none")), EnvEditResult::NoSourceFolder);
    EXPECT_EQ(f.folders.count(), 1);
}

TEST(EnvFolders, NamesThatAreNoFolderNamesAreRefused)
{
    EnvFixture f;
    // Refused names: empty, "..", one holding a separator, and one holding a colon.
    for (const QString &word : {QString(), QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("c:d")})
        EXPECT_EQ(addEnvironmentFolder(f.project, f.folders, "Data", word, f.pics), EnvEditResult::BadName) << word.toStdString();
    // A valid name is still refused when its source is the filesystem root.
    EXPECT_EQ(addEnvironmentFolder(f.project, f.folders, "Data", "Root", "/"), EnvEditResult::BadName);
    EXPECT_EQ(f.folders.count(), 0);
    // A data folder name that leaves the project becomes "Data".
    EXPECT_EQ(addEnvironmentFolder(f.project, f.folders, "../out", "Pics", f.pics), EnvEditResult::Done);
    EXPECT_EQ(f.folders.dataFolderName, "Data");
    // The refused "../out" must not have been created beside the project.
    EXPECT_FALSE(QFileInfo::exists(f.tmp.filePath("out")));
}

TEST(EnvFolders, ChangeDeleteAndCloseWithNoEntries)
{
    EnvFixture f;
    addEnvironmentFolder(f.project, f.folders, "Data", "Pics", f.pics);
    // The entry takes the new name "Tunes", but its copy folder is named after the source (Music),
    // and the old Pics copy goes.
    EXPECT_EQ(changeEnvironmentFolder(f.project, f.folders, 0, "Data", "Tunes", f.music), EnvEditResult::Done);
    EXPECT_EQ(f.folders.names, QStringList{"%Tunes%"});
    EXPECT_FALSE(QFileInfo::exists(f.project + "Data/Pics"));
    EXPECT_TRUE(QFileInfo::exists(f.project + "Data/Music/s.mp3"));
    // Index 5 is past the one entry, so nothing changes.
    EXPECT_EQ(changeEnvironmentFolder(f.project, f.folders, 5, "Data", "X", f.pics), EnvEditResult::NoSelection);

    EXPECT_EQ(deleteEnvironmentFolder(f.project, f.folders, 0), EnvEditResult::Done);
    EXPECT_FALSE(QFileInfo::exists(f.project + "Data/Music"));
    // Deleting the last entry leaves the list file; writing with no entries removes it.
    EXPECT_TRUE(QFileInfo::exists(varPathFile(f.project)));   // written at the next close
    writeVarPath(f.project, f.folders, "Data");
    EXPECT_FALSE(QFileInfo::exists(varPathFile(f.project)));
}

TEST(EnvFolders, CopyAllUnderARenamedDataFolder)
{
    EnvFixture f;
    addEnvironmentFolder(f.project, f.folders, "Data", "Pics", f.pics);
    addEnvironmentFolder(f.project, f.folders, "Data", "Music", f.music);
    BuildFixture::put(f.pics + "/new.png", "n");
    // Copying all under a new name also stores that name, and the copies pick up new.png, which
    // was added to the source after the add.
    copyAllEnvironmentFolders(f.project, f.folders, "Media");
    EXPECT_EQ(f.folders.dataFolderName, "Media");
    EXPECT_TRUE(QFileInfo::exists(f.project + "Media/Pics/new.png"));
    EXPECT_TRUE(QFileInfo::exists(f.project + "Media/Music/s.mp3"));
}

TEST(EnvFolders, ReadingKeepsTheListsWithoutAFileAndSkipsBadEntries)
{
    EnvFixture f;
    f.folders.names = {"%Old%"};
    f.folders.paths = {"/old/"};
    // Without a list file, reading fails and leaves the lists as they were.
    EXPECT_FALSE(readVarPath(f.project, f.folders));
    EXPECT_EQ(f.folders.names, QStringList{"%Old%"});

    TVirtualIniFile ini;
    ini.writeString("main", "path", "..");
    WriteIniList(ini, "VName", "", {"%Good%", "%../x%", "%Root%"});
    // Only the first entry has both a valid name and a non-root path. The kept path stays in its
    // Windows form.
    WriteIniList(ini, "VPath", "", {"C:\\Media\\Good\\", "/tmp/x/", "C:\\"});
    BuildFixture::put(varPathFile(f.project), ini.saveToBytes());
    QStringList messages;
    EXPECT_TRUE(readVarPath(f.project, f.folders, &messages));
    EXPECT_EQ(f.folders.names, QStringList{"%Good%"});
    EXPECT_EQ(f.folders.paths, QStringList{"C:\\Media\\Good\\"});
    EXPECT_EQ(f.folders.dataFolderName, "Data");
    // The test expects three messages: one for the data folder name and one for each entry that
    // was dropped.
    EXPECT_EQ(messages.size(), 3);
}

TEST(EnvFolders, NothingHappensWithoutAProjectFolder)
{
    EnvFixture f;
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(f.tmp.path());
    EXPECT_EQ(addEnvironmentFolder(QString(), f.folders, "Data", "Pics", f.pics), EnvEditResult::NoProject);
    f.folders.names = {"%Pics%"};
    f.folders.paths = {f.pics + "/"};
    copyAllEnvironmentFolders(QString(), f.folders, "Data");
    writeVarPath(QString(), f.folders, "Data");
    EXPECT_EQ(deleteEnvironmentFolder(QString(), f.folders, 0), EnvEditResult::NoProject);
    // Only the sources' own folder may exist afterwards.
    EXPECT_EQ(QDir(f.tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"src"});
    QDir::setCurrent(cwd);
}

// Where a script names a folder, its copy's path is written for the text around it: only the
// text's own quote closes it, and each name reaches the running program as it is written.
TEST(EnvFolders, PathInScriptIsWrittenForItsText)
{
    using script::TextKind;
    EnvironmentFolders env;
    // Each path holds characters that matter inside some kind of script text: '$', a backquote,
    // both quotes, brackets and parentheses.
    env.paths = {"C:\\Pics\\", "C:\\$Temp\\", "C:\\a`b\\", "C:\\it's \"x\" (1) [2]\\", "C:\\'s\\", "C:\\n\\"};
    // index picks a path from env.paths; kind is the text around the insertion point; next is the
    // character right after it; path is the expected text.
    const struct {
        int index;
        TextKind kind;
        char next;
        const char *path;
    } cases[] = {
        {0, TextKind::Code, ')', "[]$Prog_Dir$\\Data\\Pics\\"},
        {0, TextKind::DoubleQuoted, '"', "[]$Prog_Dir$\\Data\\\\Pics"},
        {0, TextKind::DoubleQuoted, '\'', "[]$Prog_Dir$\\Data\\\\Pics\\"},
        {0, TextKind::SingleQuoted, '\'', "[]$Prog_Dir$\\Data\\\\Pics"},
        {0, TextKind::SingleQuoted, '"', "[]$Prog_Dir$\\Data\\\\Pics\\"},
        {0, TextKind::BackQuoted, '`', "[]$Prog_Dir$\\Data\\Pics\\[]"},
        {0, TextKind::BackQuoted, '"', "[]$Prog_Dir$\\Data\\Pics\\"},
        {1, TextKind::Code, 'a', "[]$Prog_Dir$\\Data\\\\$Temp\\"},
        {1, TextKind::Raw, 'a', "[]$Prog_Dir$\\Data\\\\$Temp\\"},
        {1, TextKind::DoubleQuoted, 'a', "[]$Prog_Dir$\\Data\\\\$Temp\\"},
        {1, TextKind::BackQuoted, '`', "[]$Prog_Dir$\\[]`.\"Data\\$Temp\".`\\[]"},
        {2, TextKind::BackQuoted, 'a', "[]$Prog_Dir$\\[]`.\"Data\\a`b\".`\\"},
        {2, TextKind::Raw, 'a', "[]$Prog_Dir$\\Data\\a`b\\"},
        {3, TextKind::SingleQuoted, '\'', "[]$Prog_Dir$\\Data\\\\it'.\"'\".'s \"x\" (1) [2]"},
        {3, TextKind::DoubleQuoted, 'y', "[]$Prog_Dir$\\Data\\\\it's \".'\"'.\"x\".'\"'.\" (1) [2]\\"},
        {3, TextKind::Code, 'y', "[]$Prog_Dir$\\Data\\it's \"x\" \\(1\\) \\[2\\]\\"},
        {4, TextKind::SingleQuoted, '\'', "[]$Prog_Dir$\\Data'.\"\\\\'\".'s"},
        {5, TextKind::BackQuoted, 'r', "[]$Prog_Dir$\\Data\\n\\[]"},
        {5, TextKind::Code, 'r', "[]$Prog_Dir$\\Data\\n\\[]"},
    };
    // For example, case 0 in DoubleQuoted text drops the trailing backslash when the next
    // character is '"', so it cannot escape that quote. It keeps the backslash when the next
    // character is '\''.
    for (const auto &c : cases)
        EXPECT_EQ(envFolderPathInScript(env, c.index, c.kind, QChar(c.next)), QString::fromUtf8(c.path))
            << c.index << ' ' << int(c.kind) << ' ' << c.next;
}

TEST(EnvFolders, LastPathElement)
{
    // Both separators are handled and a trailing separator is ignored. A drive root yields "C:",
    // and "/" yields nothing.
    EXPECT_EQ(lastPathElement("C:\\Pics\\"), "Pics");
    EXPECT_EQ(lastPathElement("/home/u/Pics"), "Pics");
    EXPECT_EQ(lastPathElement("C:\\"), "C:");
    EXPECT_EQ(lastPathElement("/"), "");
}

} // namespace
} // namespace vrl::test
