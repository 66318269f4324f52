// The resource routines: the tree of the Res folder in build order (links listed, never
// walked), an identical file found by content, fresh names, relative paths, the names a user
// may type and the prefix test of "inside".
#include "common/resourcetree.h"
#include "common/runstate.h"
#include "designer/resources/resourcefiles.h"
#include "platform/paths.h"

#include "resources_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vrl;
using namespace vrl::test;

namespace {

QStringList treeLines(const QString &folder)
{
    QStringList lines;
    for (const ResourceEntry &e : ListResourceEntries(folder))
        lines << QStringLiteral("%1 %2 %3").arg(QString::number(e.depth), e.file ? QStringLiteral("F") : QStringLiteral("D"), e.name);
    return lines;
}

class ResourceFiles : public ResourceProjectTest {};

} // namespace

TEST_F(ResourceFiles, TreeListsFilesAndFoldersByTheirExtensionInBuildOrder)
{
    EXPECT_TRUE(treeLines(res()).isEmpty());
    put(res("b.txt"), "b");
    put(res("Sprites/z.png"), "z");
    put(res("Sprites/a.bmp"), "a");
    put(res("Photos.old/inside.jpg"), "i");
    put(res("README"), "no extension");
    QDir().mkpath(res("Sounds/Deep/Deeper"));
    put(res("A.wav"), "w");
    EXPECT_EQ(treeLines(res()), (QStringList{"0 F A.wav", "0 F b.txt",
                                             // a dotted folder is shown as a file and not walked
                                             "0 F Photos.old",
                                             // a file without extension is shown as a folder
                                             "0 D README", "0 D Sounds", "1 D Deep", "2 D Deeper", "0 D Sprites",
                                             "1 F a.bmp", "1 F z.png"}));
}

TEST_F(ResourceFiles, LinksAreListedButNeverWalked)
{
    put(outside("big/secret.txt"), "secret");
    put(res("Sub/x.txt"), "x");
    ASSERT_TRUE(QFile::link(outside("big"), res("outer")));
    // A loop back to the Res folder from inside it.
    ASSERT_TRUE(QFile::link(res(), res("Sub/loop")));
    EXPECT_EQ(treeLines(res()), (QStringList{"0 D outer", "0 D Sub", "1 D loop", "1 F x.txt"}));
    const QList<ResourceEntry> entries = ListResourceEntries(res());
    EXPECT_TRUE(entries[0].link);
    EXPECT_FALSE(entries[1].link);
}

TEST_F(ResourceFiles, FindByContentGivesTheFirstIdenticalFileAndReadsOnlyItsSize)
{
    put(outside("picked.png"), "PICTURE-BYTES");
    put(res("a/near.png"), "PICTURE-BYTEZ");       // same size, other content
    put(res("b/twin.png"), "PICTURE-BYTES");
    put(res("c/Twin2.png"), "PICTURE-BYTES");      // a later twin
    put(res("d/longer.png"), "PICTURE-BYTES and more");
    EXPECT_EQ(FindResourceByContent(outside("picked.png")), "b\\twin.png");
    EXPECT_EQ(ProjectResDir, res());

    // Same size and the same ends, another middle: the digest tells them apart.
    QByteArray big(20000, 'b');
    put(outside("big.bin"), big);
    QByteArray middle = big;
    middle[10000] = 'M';
    put(res("a/middle.bin"), middle);
    EXPECT_EQ(FindResourceByContent(outside("big.bin")), "");
    put(res("z/big copy.bin"), big);
    EXPECT_EQ(FindResourceByContent(outside("big.bin")), "z\\big copy.bin");

    put(outside("other.png"), "NOTHING-ALIKE");
    EXPECT_EQ(FindResourceByContent(outside("other.png")), "");
    EXPECT_EQ(FindResourceByContent(outside("missing.png")), "");
}

TEST_F(ResourceFiles, FindByContentNeverReadsThroughALink)
{
    put(outside("secret.bin"), "same bytes");
    ASSERT_TRUE(QFile::link(outside("secret.bin"), res("alias.bin")));
    EXPECT_EQ(FindResourceByContent(outside("secret.bin")), "");
    put(res("real.bin"), "same bytes");
    EXPECT_EQ(FindResourceByContent(outside("secret.bin")), "real.bin");
}

TEST_F(ResourceFiles, UniqueNameSkipsTakenNumbers)
{
    ResetProjectResDir();
    EXPECT_EQ(UniqueResourceName(".jpg"), "RFile1.jpg");
    put(res("RFile1.jpg"), "1");
    put(res("RFile2.png"), "other kind");
    EXPECT_EQ(UniqueResourceName(".jpg"), "RFile2.jpg");
    EXPECT_EQ(UniqueResourceName(".png"), "RFile1.png");
}

TEST_F(ResourceFiles, RelativePathIsTheStoredForm)
{
    EXPECT_EQ(ResourceRelativePath(res("Sprites/a.png")), "Sprites\\a.png");
    EXPECT_EQ(ResourceRelativePath(res("Sprites//a.png")), "Sprites\\a.png");
    EXPECT_EQ(ResourceRelativePath(res("a.png")), "a.png");
    EXPECT_EQ(ResourceRelativePath(outside("a.png")), toStoredPath(QDir::cleanPath(outside("a.png"))));
}

TEST(ResourceNames, OnlyPlainNamesAreTaken)
{
    const struct {
        const char *name;
        bool plain;
    } cases[] = {
        {"Sprites", true},   {"my file.txt", true}, {"Фото", true},   {"a.b", true},
        {"", false},         {".", false},          {"..", false},    {"a..b", false},
        {"a/b", false},      {"a\\b", false},       {"c:", false},    {"a*", false},
        {"a?", false},       {"\"q\"", false},      {"<x>", false},   {"a|b", false},
        {"line\nbreak", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPlainResourceName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

TEST(ResourcePaths, InsideIsAPrefixTestOnCleanPaths)
{
    const struct {
        const char *path;
        const char *folder;
        bool inside;
    } cases[] = {
        {"/p/Project/Res/a.txt", "/p/Project/", true},
        {"/p/Project", "/p/Project/", true},
        {"/p/Project2/a.txt", "/p/Project/", false},    // a prefix of the text, not of the path
        {"/x/p/Project/a.txt", "/p/Project/", false},   // contains it, does not start with it
        {"/p/Project/../Other/a.txt", "/p/Project/", false},
        {"/p/Project//Res/./a.txt", "/p/Project", true},
        {"", "/p/Project/", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PathIsInside(QString::fromUtf8(c.path), QString::fromUtf8(c.folder)), c.inside) << c.path;
}

TEST_F(ResourceFiles, TargetFolderOfTheAddingCommands)
{
    put(res("Sprites/a.png"), "a");
    put(outside("elsewhere/b.png"), "b");
    ASSERT_TRUE(QFile::link(outside("elsewhere"), res("link")));
    EXPECT_EQ(ResourceTargetFolder(res("Sprites"), true), res("Sprites") + u'/');
    EXPECT_EQ(ResourceTargetFolder(res("Sprites/a.png"), true), res("Sprites") + u'/');
    EXPECT_EQ(ResourceTargetFolder(res("Sprites"), false), res());
    // A linked folder is no way out: its parent takes the file.
    EXPECT_EQ(ResourceTargetFolder(res("link"), true), QDir::cleanPath(res()) + u'/');
}

// A file of the same name is never replaced: one of the same content is used again, whatever
// the case of its name; another name is taken for a different one, and a link is never written
// through.
TEST_F(ResourceFiles, AddResourceCopiesIntoItsSubfolderAndNeverReplaces)
{
    put(outside("pic.png"), "new");
    put(outside("other/PIC.png"), "old");
    put(res("Sprites/pic.png"), "old");
    const auto added = [](const QString &source) {
        return QDir::cleanPath(AddResource(source, QStringLiteral("Sprites")));
    };
    EXPECT_EQ(added(outside("pic.png")), QDir::cleanPath(res("Sprites/pic_2.png")));
    EXPECT_EQ(bytesOf(res("Sprites/pic.png")), "old");
    EXPECT_EQ(bytesOf(res("Sprites/pic_2.png")), "new");
    EXPECT_EQ(added(outside("pic.png")), QDir::cleanPath(res("Sprites/pic_2.png")));
    EXPECT_EQ(added(outside("other/PIC.png")), QDir::cleanPath(res("Sprites/pic.png")));
    ASSERT_TRUE(QFile::link(outside("elsewhere.png"), res("Sprites/link.png")));
    put(outside("link.png"), "linked");
    EXPECT_EQ(added(outside("link.png")), QDir::cleanPath(res("Sprites/link_2.png")));
    EXPECT_FALSE(QFileInfo::exists(outside("elsewhere.png")));
    EXPECT_EQ(QDir(res("Sprites")).entryList(QDir::Files | QDir::System, QDir::Name),
              (QStringList{"link.png", "link_2.png", "pic.png", "pic_2.png"}));
}
