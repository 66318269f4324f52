/*
 * Checks the path helpers: joining and slash normalisation, case-insensitive name resolution,
 * sorted listings, recursive walks with and without an entry limit, tree deletion, and name and
 * relative-path validation. Each test that touches the disk builds its files inside a
 * QTemporaryDir, which is removed when the test ends.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

// Parent directories are made first because opening a file does not create them. A failed ASSERT
// here only returns from this helper, so the calling test goes on.
static void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(Paths, JoinNeverDoublesOrDropsASeparator)
{
    EXPECT_EQ(joinPath("/a", "b"), "/a/b");
    EXPECT_EQ(joinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(joinPath("/a/", "/b"), "/a/b");
    EXPECT_EQ(joinPath("/a", "/b"), "/a/b");
    // An empty base yields the child alone, and an empty child leaves the base unchanged, trailing
    // slash included.
    EXPECT_EQ(joinPath("", "b"), "b");
    EXPECT_EQ(joinPath("/a/", ""), "/a/");
    EXPECT_EQ(joinPath("/p/", "Res", "x.png"), "/p/Res/x.png");
    EXPECT_EQ(withTrailingSlash("/a"), "/a/");
    EXPECT_EQ(withTrailingSlash("/a/"), "/a/");
    EXPECT_EQ(withoutTrailingSlash("/a//"), "/a");
    // Stored paths use backslashes; reading them back accepts both separators mixed.
    EXPECT_EQ(toStoredPath("Res/img/a.png"), "Res\\img\\a.png");
    EXPECT_EQ(fromStoredPath("Res\\img/a.png"), "Res/img/a.png");
}

TEST(Paths, ResolvesNamesWithoutRegardToCase)
{
    QTemporaryDir tmp;
    touch(tmp.filePath("Run.dll"));
    touch(tmp.filePath("Sub/Config.INI"));
    EXPECT_EQ(resolveCaseInsensitive(tmp.path(), "run.dll"), tmp.filePath("Run.dll"));
    // The backslash counts as a separator, and each level is matched without regard to case.
    EXPECT_EQ(resolveCaseInsensitive(tmp.path(), "sub\\config.ini"), tmp.filePath("Sub/Config.INI"));
    // A name with no match comes back joined as given, not as an empty string.
    EXPECT_EQ(resolveCaseInsensitive(tmp.path(), "missing.txt"), tmp.filePath("missing.txt"));
}

TEST(Paths, ListingsAreSortedCaseInsensitively)
{
    QTemporaryDir tmp;
    for (const char *n : {"b.txt", "A.txt", "c.TXT", "a2.txt"})
        touch(tmp.filePath(n));
    QDir().mkdir(tmp.filePath("Dir"));
    // "A.txt" sorts before "a2.txt" because case is ignored and '.' comes before '2'; the
    // directory is left out by the Files filter.
    EXPECT_EQ(sortedEntries(tmp.path(), QDir::Files), QStringList({"A.txt", "a2.txt", "b.txt", "c.TXT"}));
    touch(tmp.filePath("Dir/z.txt"));
    touch(tmp.filePath("Dir/Inner/y.txt"));
    QFile::link(tmp.filePath("Dir"), tmp.filePath("Link"));
    const QStringList all = listFilesRecursive(tmp.path());
    // Six: the four top files plus z.txt and y.txt. Following Link would list z.txt and y.txt a
    // second time.
    EXPECT_EQ(all.size(), 6);
    EXPECT_EQ(all.last(), tmp.filePath("Dir/Inner/y.txt"));
    for (const QString &p : all)
        EXPECT_FALSE(p.contains("Link")) << p.toStdString();
}

TEST(Paths, ABoundedWalkGivesUpPastItsLimit)
{
    QTemporaryDir tmp;
    for (const char *n : {"a.txt", "b.dat", "Dir/c.txt", "Dir/Inner/d.txt"})
        touch(tmp.filePath(n));
    QFile::link(tmp.filePath("Dir"), tmp.filePath("Link"));   // neither counted nor followed
    // Met: a.txt, Dir, c.txt, Inner, d.txt (b.dat does not match).
    const auto all = listFilesRecursiveWithin(tmp.path(), {"*.txt"}, 5);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(*all, listFilesRecursive(tmp.path(), {"*.txt"}));
    EXPECT_EQ(all->size(), 3);
    // Four is one short of the five entries met, so the walk yields no value at all rather than a
    // partial list.
    EXPECT_FALSE(listFilesRecursiveWithin(tmp.path(), {"*.txt"}, 4).has_value());
    // A missing root gives an empty list, not a missing value, even with a zero limit.
    EXPECT_EQ(listFilesRecursiveWithin(tmp.filePath("none"), {}, 0), QStringList());
}

TEST(Paths, DeleteFolderTreeDoesNotFollowLinks)
{
    QTemporaryDir tmp, outside;
    touch(outside.filePath("keep.txt"));
    touch(tmp.filePath("tree/a/b.txt"));
    QFile::link(outside.path(), tmp.filePath("tree/a/out"));
    EXPECT_TRUE(deleteFolderTree(tmp.filePath("tree")));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("tree")));
    // keep.txt survives, so the link was removed without descending into the directory it points
    // to.
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("keep.txt")));
    EXPECT_FALSE(deleteFolderTree(""));
    EXPECT_FALSE(deleteFolderTree("/"));
    EXPECT_FALSE(deleteFolderTree(QDir::homePath()));
    EXPECT_FALSE(deleteFolderTree(QDir::homePath() + "/"));
}

TEST(Paths, SafeNames)
{
    for (const char *good : {"a", "a.txt", "Папка", "a b"})
        EXPECT_TRUE(isPlainName(QString::fromUtf8(good))) << good;
    // Rejected: empty, dot names, either separator, a drive-like colon and a control character.
    for (const char *bad : {"", ".", "..", "a/b", "a\\b", "c:", "a\x01"})
        EXPECT_FALSE(isPlainName(QString::fromUtf8(bad))) << bad;
    for (const char *good : {"a/b", "Res\\x.png", "a/b/c.txt"})
        EXPECT_TRUE(isSafeRelativePath(QString::fromUtf8(good))) << good;
    // Rejected: absolute paths, a leading backslash, ".." in either separator style, drive
    // prefixes, and empty components from a doubled or trailing slash.
    for (const char *bad : {"", "/etc/passwd", "\\x", "a/../b", "..\\x", "c:\\x", "a//b", "a/"})
        EXPECT_FALSE(isSafeRelativePath(QString::fromUtf8(bad))) << bad;
}
