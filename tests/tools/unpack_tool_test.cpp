// vrltool unpack: the designer's unpack through a staging folder, never through a link, and the
// open's questions answered "no" unless an option says otherwise.
#include "projectfiles/streamdirector.h"
#include "vrltool_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every file below a folder with its bytes, links as "@" and where they lead.
QMap<QString, QByteArray> contentOf(const QString &folder)
{
    // Keys are paths relative to the folder, and QMap keeps them sorted, so two snapshots of the
    // same tree compare equal with == whatever order the walk finds them in.
    QMap<QString, QByteArray> content;
    // Without FollowSymlinks the walk does not descend into a linked folder, so a link is recorded
    // once by its target. Hidden lets dot-named entries show up.
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo entry = walk.nextFileInfo();
        const QString name = QDir(folder).relativeFilePath(entry.filePath());
        // The link test comes first because isFile() follows a link. Folders themselves add no
        // entry.
        if (entry.isSymLink())
            content.insert(name, '@' + entry.symLinkTarget().toUtf8());
        else if (entry.isFile())
            content.insert(name, bytesOf(entry.filePath()));
    }
    return content;
}

// A packed project "Packed" with a logo and a picture of its own.
void writePacked(const QString &file)
{
    // Entry names use backslashes. The tests below expect $R entries to land under Res, the $T
    // entry under Temp, and the project file to list the form Packed.
    vrl::TStreamDirector d;
    d.AddString(QStringLiteral("Project.vlnpr"), QStringLiteral("Packed\r\n"));
    d.AddString(QStringLiteral("Packed.vnb"), QStringLiteral("[main]\r\n"));
    d.AddString(QStringLiteral("Packed.vnf"), QStringLiteral("[main]\r\ncaption=\"Packed\"\r\n"));
    d.AddString(QStringLiteral("$R\\logo.bmp"), QStringLiteral("packed logo"));
    d.AddString(QStringLiteral("$R\\Sprites\\walk.png"), QStringLiteral("packed walk"));
    d.AddString(QStringLiteral("$T\\Project.cfg"), QStringLiteral("[Compil]\r\nUpx=\"0\"\r\n"));
    put(file, d.SaveToStream().value());
}

// A name starting with a dot is hidden on Unix, so QDir::Hidden is needed for the .vrlstage-*
// folder to be listed.
bool hasStagingFolder(const QString &folder)
{
    return !QDir(folder).entryList({QStringLiteral(".vrlstage-*")}, QDir::AllEntries | QDir::Hidden).isEmpty();
}

// Res inside the target folder is a link to a sibling folder. Every case must be refused with exit
// code 1, leave both trees as they were, and leave no staging folder.
TEST(VrltoolUnpack, NeverWritesThroughALinkedFolder)
{
    QTemporaryDir tmp;
    writePacked(tmp.filePath("in.vln"));
    put(tmp.filePath("outside/logo.bmp"), "the outside logo");
    // With and without a project there, asked to replace it or not: Res leads outside.
    const struct {
        const char *name;
        bool project;
        QStringList options;
    } cases[] = {
        {"a folder of loose files", false, {}},
        {"a project kept", true, {"--wipe", "no"}},
        {"a project replaced", true, {"--wipe", "yes", "--replace-changed", "yes"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = tmp.filePath(QStringLiteral("into ") + QLatin1String(c.name));
        QDir().mkpath(folder);
        if (c.project) {
            put(folder + "/Project.vlnpr", "Mine\r\n");
            put(folder + "/Mine.vnf", "[main]\r\n");
        }
        // On failure, this ASSERT ends the whole test rather than just this case.
        ASSERT_TRUE(QFile::link(tmp.filePath("outside"), folder + "/Res"));
        // Both snapshots are taken after the link exists, so the link and its target are part of
        // what must stay unchanged.
        const QMap<QString, QByteArray> outside = contentOf(tmp.filePath("outside"));
        const QMap<QString, QByteArray> before = contentOf(folder);
        const VrltoolResult r = runVrltool(QStringList{"unpack", tmp.filePath("in.vln"), folder} + c.options);
        // Exit code 1 is a refusal; a bad option value gives 2, as the last test shows.
        EXPECT_EQ(r.exitCode, 1) << r.err.constData();
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("символическая ссылка"))) << r.err.constData();
        EXPECT_EQ(contentOf(tmp.filePath("outside")), outside);
        // Even with --wipe yes, Project.vlnpr and Mine.vnf must still be there afterwards.
        EXPECT_EQ(contentOf(folder), before);
        EXPECT_FALSE(hasStagingFolder(folder));
    }
}

TEST(VrltoolUnpack, ChangedFilesOfTheFolderStayUnlessTheOptionSaysOtherwise)
{
    QTemporaryDir tmp;
    writePacked(tmp.filePath("in.vln"));
    const struct {
        const char *name;
        QStringList options;
        bool replaced;
    } cases[] = {
        {"no option", {}, false},
        {"answered no", {"--replace-changed", "no"}, false},
        {"answered yes", {"--replace-changed", "yes"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = tmp.filePath(QStringLiteral("into ") + QLatin1String(c.name));
        // Only the logo differs from its packed copy. walk.png matches byte for byte, and
        // notes.txt is not in the package.
        put(folder + "/Res/logo.bmp", "the user's logo");
        put(folder + "/Res/Sprites/walk.png", "packed walk");   // the same bytes: no question
        put(folder + "/notes.txt", "the user's notes");
        const VrltoolResult r = runVrltool(QStringList{"unpack", tmp.filePath("in.vln"), folder} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(bytesOf(folder + "/Res/logo.bmp"), c.replaced ? QByteArray("packed logo") : QByteArray("the user's logo"));
        // A file it does not keep is named, and only that one.
        EXPECT_EQ(QString::fromUtf8(r.err).contains(QStringLiteral("Res\\logo.bmp")), !c.replaced) << r.err.constData();
        EXPECT_FALSE(r.err.contains("walk.png")) << r.err.constData();
        EXPECT_EQ(bytesOf(folder + "/Res/Sprites/walk.png"), QByteArray("packed walk"));
        EXPECT_EQ(bytesOf(folder + "/notes.txt"), QByteArray("the user's notes"));
        EXPECT_EQ(bytesOf(folder + "/Project.vlnpr"), QByteArray("Packed\r\n"));
        EXPECT_EQ(bytesOf(folder + "/Packed.vnf"), QByteArray("[main]\r\ncaption=\"Packed\"\r\n"));
        EXPECT_FALSE(hasStagingFolder(folder));
    }
}

// Each pass starts from a folder whose project is also called Packed, with its own form, its own
// Temp settings, an extra Res file and a loose letter.txt.
TEST(VrltoolUnpack, AProjectThereIsMergedWithOrReplacedAsTheWipeOptionSays)
{
    QTemporaryDir tmp;
    writePacked(tmp.filePath("in.vln"));
    for (const bool wipe : {false, true}) {
        SCOPED_TRACE(wipe);
        const QString folder = tmp.filePath(wipe ? "replaced" : "merged");
        put(folder + "/Project.vlnpr", "Packed\r\n");
        put(folder + "/Packed.vnf", "[main]\r\ncaption=\"Mine\"\r\n");
        put(folder + "/Temp/Project.cfg", "[Compil]\r\nUpx=\"1\"\r\n");
        put(folder + "/Res/mine.png", "mine");
        put(folder + "/letter.txt", "the user's");
        const VrltoolResult r = runVrltool({"unpack", tmp.filePath("in.vln"), folder, "--wipe", wipe ? "yes" : "no"});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        // Both answers keep letter.txt, yet --wipe yes removes Res/mine.png.
        EXPECT_EQ(bytesOf(folder + "/letter.txt"), QByteArray("the user's"));
        if (wipe) {
            EXPECT_EQ(bytesOf(folder + "/Project.vlnpr"), QByteArray("Packed\r\n"));
            EXPECT_EQ(bytesOf(folder + "/Packed.vnf"), QByteArray("[main]\r\ncaption=\"Packed\"\r\n"));
            EXPECT_EQ(bytesOf(folder + "/Temp/Project.cfg"), QByteArray("[Compil]\r\nUpx=\"0\"\r\n"));
            EXPECT_FALSE(QFileInfo::exists(folder + "/Res/mine.png"));
        } else {
            // The incoming form under a free name, the folder's form and settings as they were.
            EXPECT_EQ(bytesOf(folder + "/Project.vlnpr"), QByteArray("Packed\r\nPacked1\r\n"));
            EXPECT_EQ(bytesOf(folder + "/Packed.vnf"), QByteArray("[main]\r\ncaption=\"Mine\"\r\n"));
            EXPECT_EQ(bytesOf(folder + "/Packed1.vnf"), QByteArray("[main]\r\ncaption=\"Packed\"\r\n"));
            // When merging, the folder's Temp settings win over the packed $T entry.
            EXPECT_EQ(bytesOf(folder + "/Temp/Project.cfg"), QByteArray("[Compil]\r\nUpx=\"1\"\r\n"));
            EXPECT_EQ(bytesOf(folder + "/Res/mine.png"), QByteArray("mine"));
        }
        EXPECT_EQ(bytesOf(folder + "/Res/logo.bmp"), QByteArray("packed logo"));
        EXPECT_FALSE(hasStagingFolder(folder));
    }
    // A value other than yes or no is a usage error: exit code 2, with usage text that the check
    // recognises by its --replace-changed line.
    const VrltoolResult bad = runVrltool({"unpack", tmp.filePath("in.vln"), tmp.filePath("x"), "--wipe", "maybe"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("--replace-changed yes|no")) << bad.err.constData();
}

} // namespace
