/*
 * Tests shellCopy and shellDelete, which copy and delete files, folders and name masks and resolve
 * name clashes shell-style. The fixture fills src with two files whose extensions differ in case,
 * a file without an extension and a subfolder. Each test compares folder contents through tree,
 * which renders a folder as one sorted line of name=content entries.
 */
#include "platform/files.h"
#include "platform/shellfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// Every file below a folder as "relative/path=content", sorted.
std::string tree(const QString &folder)
{
    QStringList out;
    QDir dir(folder);
    // Hidden entries are included, and QDir::Name sorts with case, so "B.TXT" comes before
    // "a.txt".
    const QStringList all = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : all) {
        const QString full = dir.filePath(name);
        if (QFileInfo(full).isDir()) {
            const std::string sub = tree(full);
            // A subfolder nests its own line in braces, for example "sub/{c.txt=C}".
            out << name + "/{" + QString::fromStdString(sub) + "}";
        } else {
            out << name + "=" + QString::fromLatin1(readFileBytes(full));
        }
    }
    return out.join(' ').toStdString();
}

struct ShellFiles : ::testing::Test {
    QTemporaryDir tmp;
    QString p(const QString &rel) const { return tmp.filePath(rel); }
    void put(const QString &rel, const QByteArray &content)
    {
        // The parent folders are made first, so a nested path like "src/sub/c.txt" can be written.
        QDir().mkpath(QFileInfo(p(rel)).absolutePath());
        writeFileAtomically(p(rel), content);
    }
    void SetUp() override
    {
        put("src/a.txt", "A");
        put("src/B.TXT", "B");
        put("src/noext", "N");
        put("src/sub/c.txt", "C");
    }
};

} // namespace

TEST_F(ShellFiles, CopyFileFolderAndMask)
{
    QDir().mkpath(p("dst"));
    EXPECT_TRUE(shellCopy(p("src/a.txt"), p("dst")));            // into an existing folder
    EXPECT_TRUE(shellCopy(p("src/a.txt"), p("dst/renamed.txt")));   // under a new name
    EXPECT_TRUE(shellCopy(p("src/sub"), p("dst")));              // a folder with its content
    EXPECT_EQ(tree(p("dst")), "a.txt=A renamed.txt=A sub/{c.txt=C}");

    EXPECT_TRUE(shellCopy(p("src/*.txt"), p("masked")));   // a mask makes the target folder; any case
    EXPECT_EQ(tree(p("masked")), "B.TXT=B a.txt=A");
    EXPECT_TRUE(shellCopy(p("src/*.*"), p("all")));        // "*.*" matches names without a dot too
    EXPECT_EQ(tree(p("all")), "B.TXT=B a.txt=A noext=N sub/{c.txt=C}");

    EXPECT_TRUE(shellCopy(p("src/a.txt"), p("made") + "/"));   // a final "/" names a folder
    EXPECT_EQ(tree(p("made")), "a.txt=A");
    EXPECT_TRUE(shellCopy(p("src/sub"), p("newfolder")));   // a folder under a new name
    EXPECT_EQ(tree(p("newfolder")), "c.txt=C");
    EXPECT_FALSE(shellCopy(p("src/none.txt"), p("dst")));
}

TEST_F(ShellFiles, CopyRenamesOnANameClash)
{
    QDir().mkpath(p("dst"));
    put("dst/a.txt", "old");
    EXPECT_TRUE(shellCopy(p("src/a.txt"), p("dst")));
    EXPECT_TRUE(shellCopy(p("src/a.txt"), p("dst")));
    EXPECT_TRUE(shellCopy(p("src/a.txt"), p("dst/a.txt")));   // an existing file as the target name
    // Copying sub into the folder that already holds it clashes with itself, so the copy gets the
    // "Copy of" name.
    EXPECT_TRUE(shellCopy(p("src/sub"), p("src")));           // a folder onto itself
    // Each clash takes the next free name: "Copy of", then "Copy (2) of", then "Copy (3) of"; the
    // old file keeps its content.
    EXPECT_EQ(tree(p("dst")), "Copy (2) of a.txt=A Copy (3) of a.txt=A Copy of a.txt=A a.txt=old");
    EXPECT_EQ(tree(p("src/Copy of sub")), "c.txt=C");
}

TEST_F(ShellFiles, CopyUsesWholeLongPaths)
{
    const QString deep = QString(60, u'd') + "/" + QString(60, u'e') + "/" + QString(60, u'f');
    EXPECT_TRUE(shellCopy(p("src/a.txt"), p(deep + "/long-name.txt")));
    EXPECT_EQ(readFileBytes(p(deep + "/long-name.txt")), "A");
    // The folder alone is 60 * 3 + 2 = 182 characters below the temporary folder, well past 128.
    EXPECT_GT(p(deep).size(), 128);
}

TEST_F(ShellFiles, CopyNeverRecursesIntoItselfOrFollowsLinks)
{
    // A folder copied into its own subfolder is refused before anything is made.
    EXPECT_FALSE(shellCopy(p("src"), p("src/sub")));
    EXPECT_FALSE(QFileInfo::exists(p("src/sub/src")));
    ASSERT_TRUE(QFile::link(p("src"), p("src/sub/loop")));
    // A link to a file elsewhere is left out too: what it points at is never copied.
    put("secret.txt", "S");
    ASSERT_TRUE(QFile::link(p("secret.txt"), p("src/sub/alias.txt")));
    // The copy still succeeds: both links are left out, while the real file beside them is copied.
    EXPECT_TRUE(shellCopy(p("src"), p("copy")));
    EXPECT_FALSE(QFileInfo::exists(p("copy/sub/loop")));
    EXPECT_FALSE(QFileInfo::exists(p("copy/sub/alias.txt")));
    EXPECT_EQ(readFileBytes(p("copy/sub/c.txt")), "C");
}

TEST_F(ShellFiles, CopyReportsTheNamesReallyWritten)
{
    QStringList written;
    EXPECT_TRUE(shellCopy(p("src/a.txt"), p("dst/"), &written));
    EXPECT_TRUE(shellCopy(p("src/a.txt"), p("dst/"), &written));
    EXPECT_TRUE(shellCopy(p("src/sub"), p("dst"), &written));
    EXPECT_TRUE(shellCopy(p("src/sub"), p("dst/sub2"), &written));
    // Each call appends the final names: the clash copy as "Copy of a.txt", and a folder as the
    // folder itself, not its files.
    EXPECT_EQ(written, (QStringList{p("dst/a.txt"), p("dst/Copy of a.txt"), p("dst/sub"), p("dst/sub2")}));
    written.clear();
    EXPECT_FALSE(shellCopy(p("src/missing.txt"), p("dst/"), &written));
    // A failed copy appends nothing.
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(ShellFiles, Delete)
{
    EXPECT_TRUE(shellDelete(p("src/a.txt")));
    EXPECT_FALSE(QFileInfo::exists(p("src/a.txt")));
    EXPECT_TRUE(shellDelete(p("src/*.TXT")));
    EXPECT_EQ(tree(p("src")), "noext=N sub/{c.txt=C}");
    EXPECT_TRUE(shellDelete(p("src")));
    EXPECT_FALSE(QFileInfo::exists(p("src")));
    EXPECT_TRUE(shellDelete(p("missing")));   // nothing there is nothing to delete

    EXPECT_FALSE(shellDelete(""));
    // The filesystem root, the home folder and a mask over everything in it are all refused, and
    // the home folder stays in place.
    EXPECT_FALSE(shellDelete("/"));
    EXPECT_FALSE(shellDelete(QDir::homePath()));
    EXPECT_FALSE(shellDelete(QDir::homePath() + "/*"));
    EXPECT_TRUE(QFileInfo::exists(QDir::homePath()));
}
