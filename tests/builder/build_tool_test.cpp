// vrltool build on a fixture project, checked with tools of its own: file, wrestool, and a
// payload put together here from the record format.
#include "build_fixture.h"
#include "fulldisk_fixture.h"
#include "payloadrecords.h"
#include "pipes.h"

#include "platform/pe/icons.h"
#include "projectfiles/virtualinifile.h"
#include "script/preprocessor.h"
#include "text/strings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>

namespace vrl::test {
namespace {

QByteArray compiled(const QByteArray &source)
{
    QStringList lines = splitLines(QString::fromLatin1(source));
    script::PreprocessScript(lines);
    return crlfLines(lines);
}

ProcessResult build(const BuildFixture &f)
{
    return runProgram(QStringLiteral(VRLTOOL_PATH),
                      {QStringLiteral("build"), f.projectDir, QStringLiteral("--program-dir"), f.programDir});
}

QByteArray expectedPayload(const BuildFixture &f)
{
    QByteArray p;
    p += record("Project.vlnpr", readBytes(f.project("Project.vlnpr")));
    p += record("Project.cfg", readBytes(f.project("Temp/Project.cfg")));
    p += record("MainForm.vnb", readBytes(f.project("MainForm.vnb")));
    p += record("About.vnb", readBytes(f.project("About.vnb")));
    p += record("$DLLa.dll", readBytes(f.program("plugins/Pkg/a.dll")));
    p += record("$Pltool.vlnscc", compiled(readBytes(f.program("plugins/Pkg/tool.vlnsc"))));
    p += record("$Plugins", "a.dll\r\ntool.vlnscc\r\n");
    p += record("_Skin.asz", "skin-bytes");
    const QStringList res = {"always.txt", "cfgpic.bmp", "sub\\deep.png", "used.png"};
    p += record("$ResList", crlfLines(res));
    for (const QString &r : res)
        p += record("$R\\" + r.toLatin1(), "res:" + QString(r).replace(u'\\', u'/').toLatin1());
    p += record("$PackList", "def.vlnsc\r\nown.vlnsc\r\nRAW.VLNSC\r\nsub\\data.bin\r\n");
    p += record("$P\\def.vlnsc", compiled(readBytes(f.program("Temples/DefScripts/def.vlnsc"))));
    p += record("$P\\own.vlnsc", compiled(readBytes(f.project("Package/own.vlnsc"))));
    p += record("$P\\RAW.VLNSC", readBytes(f.project("Package/RAW.VLNSC")));
    p += record("$P\\sub\\data.bin", QByteArray("\0\x01\x02" "data", 7));
    return p;
}

TEST(BuildTool, BuildsMenuExeWithIconPackerAndPayload)
{
    BuildFixture f;
    f.installPacker();
    f.writeConfig(true, 3);
    const ProcessResult r = build(f);
    ASSERT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    EXPECT_EQ(QString::fromUtf8(r.out).split(u'\n'),
              QStringList({"Start compilation of \"\" file", "Change ico of \"\" file", "Packed from upx \"\" file",
                           "Attaching source files...", "Package \"../escape\" skipped: no such package folder",
                           "Attaching res files...", "Cleaning resource files...", "Attaching skin file...",
                           "Attaching res\\*.* file...", "Attaching package\\*.* file...", ""}));
    EXPECT_FALSE(r.out.contains("secret"));

    const QString menu = f.project("Menu.exe");
    const ProcessResult file = runProgram(QStringLiteral("file"), {QStringLiteral("-b"), menu});
    ASSERT_EQ(file.exitCode, 0) << file.err.constData();
    EXPECT_TRUE(file.out.startsWith("PE32 executable")) << file.out.constData();

    const ProcessResult list = runProgram(QStringLiteral("wrestool"), {QStringLiteral("-l"), menu});
    ASSERT_EQ(list.exitCode, 0) << list.err.constData();
    EXPECT_EQ(list.out.count("--type=14 "), 1) << list.out.constData();
    EXPECT_EQ(list.out.count("--type=14 --name='MAINICON' "), 1) << list.out.constData();
    EXPECT_EQ(list.out.count("--type=3 "), 2) << list.out.constData();
    const QString extracted = f.tmp.filePath(QStringLiteral("main.ico"));
    ASSERT_EQ(runProgram(QStringLiteral("wrestool"), {"-x", "--type=14", "--name=MAINICON", "-o", extracted, menu}).exitCode, 0);
    const pe::IconFile got = pe::parseIco(readBytes(extracted));
    const pe::IconFile want = pe::parseIco(f.icon);
    ASSERT_EQ(got.images.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(got.images[i].width, want.images[i].width);
        EXPECT_EQ(got.images[i].data, want.images[i].data);
    }
    const ProcessResult version = runProgram(QStringLiteral("wrestool"), {"-x", "--raw", "--type=16", menu});
    const ProcessResult moduleVersion = runProgram(QStringLiteral("wrestool"), {"-x", "--raw", "--type=16", f.program("Run.dll")});
    ASSERT_EQ(version.exitCode, 0);
    EXPECT_FALSE(version.out.isEmpty());
    EXPECT_EQ(version.out, moduleVersion.out);

    // The payload closes the file; the packer's mark lies just before the first record.
    const QByteArray bytes = readBytes(menu);
    const QByteArray payload = expectedPayload(f);
    ASSERT_TRUE(bytes.endsWith(payload));
    EXPECT_TRUE(bytes.left(bytes.size() - payload.size()).endsWith("UPXMARK"));
    EXPECT_EQ(readBytes(f.program("Temples/packer-args.txt")),
              "upx\n-9\n" + f.project("Temp/Menu.exe").toUtf8() + "\n--compress-icons=0\n");
    // The build copy of MainForm carries its scripts after the pre-pass: the program-folder
    // constant and the environment folder's copy below the built program.
    EXPECT_TRUE(payload.contains("$PROG_DIR$\\SETUP.EXE")) << readBytes(f.project("MainForm.vnb")).constData();
    EXPECT_TRUE(payload.contains("$Prog_Dir$\\Data\\\\Pics\\")) << readBytes(f.project("MainForm.vnb")).constData();
    EXPECT_TRUE(QFileInfo::exists(f.project("Data/Pics/a.png")));
    // The compiled package script is kept beside its source.
    EXPECT_EQ(readBytes(f.program("plugins/Pkg/tool.vlnscc")), compiled(readBytes(f.program("plugins/Pkg/tool.vlnsc"))));
    EXPECT_TRUE(QFileInfo::exists(f.project("Package/def.vlnsc")));
}

TEST(BuildTool, RuntimeModuleThatIsNoProgramFailsAfterTwentyAttempts)
{
    BuildFixture f;
    BuildFixture::put(f.program("Run.dll"), "this is no program");
    const ProcessResult r = build(f);
    EXPECT_EQ(r.exitCode, 1);
    QStringList want;
    for (int i = 1; i <= 20; ++i) {
        want << "Start compilation of \"\" file" << "Change ico of \"\" file";
        if (i < 20)
            want << "Compil filied... repeat..";
    }
    // The cause of the last attempt's failure stands next to the message.
    want << "\"" + f.project("Temp/Menu.exe") + "\" is not a valid Windows executable: no MZ header"
         << "Compilation is filied!" << "";
    EXPECT_EQ(QString::fromUtf8(r.out), want.join(u'\n'));
}

// A program folder that cannot be written (a CD, a folder without rights) still builds with its
// packages, compiled from their scripts as they are now; nothing is written into it.
TEST(BuildTool, AReadOnlyPackageFolderStillBuildsWithItsScriptsAsTheyAre)
{
    BuildFixture f;
    const QByteArray older = "\x1C" "OLDTOOL\r\n";   // compiled from an older version
    BuildFixture::put(f.program("plugins/Pkg/tool.vlnscc"), older);
    const SmallDiskRun r = runWithReadOnlyFolder(
        f.program("plugins/Pkg"), {QStringLiteral(VRLTOOL_PATH), QStringLiteral("build"), f.projectDir,
                                   QStringLiteral("--program-dir"), f.programDir});
    if (!r.ran)
        GTEST_SKIP() << "no way to make a folder read-only here";
    ASSERT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    const QByteArray menu = readBytes(f.project("Menu.exe"));
    EXPECT_TRUE(menu.contains(record("$Pltool.vlnscc", compiled(readBytes(f.program("plugins/Pkg/tool.vlnsc"))))));
    EXPECT_FALSE(menu.contains("OLDTOOL"));
    EXPECT_EQ(readBytes(f.program("plugins/Pkg/tool.vlnscc")), older);
    EXPECT_EQ(QDir(f.program("plugins/Pkg")).entryList(QDir::Files, QDir::Name),
              QStringList({"a.dll", "info.txt", "tool.vlnsc", "tool.vlnscc"}));
}

// A build copy that is no form file is never carried: it is made again from its design copy,
// and the log says why.
TEST(BuildTool, BuildCopyOfRandomBytesIsMadeAgainFromItsDesignCopy)
{
    BuildFixture f;
    QByteArray noise;
    for (int i = 0; i < 300; ++i)
        noise.append(char((i * 151 + 7) % 256));
    BuildFixture::put(f.project("About.vnb"), noise);
    const ProcessResult r = build(f);
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(QString::fromUtf8(r.out).split(u'\n').contains(
        QStringLiteral("Build copy of \"About\" made again from its design copy: в нем двоичные данные, а не текст")))
        << r.out.constData();
    const QByteArray remade = readBytes(f.project("About.vnb"));
    EXPECT_TRUE(remade.startsWith("[main]")) << remade.constData();
    EXPECT_TRUE(readBytes(f.project("Menu.exe")).contains(record("About.vnb", remade)));
}

// A save broken off between a form's two files (a full disk, a kill) leaves the design copy new
// and the build copy of before. The build makes the build copy again from the design copy
// before it carries it; a build copy as new as its design copy is carried as it is.
TEST(BuildTool, ABuildCopyOlderThanItsDesignCopyIsMadeAgainFromIt)
{
    BuildFixture f;
    TVirtualIniFile design;
    design.writeString(QStringLiteral("main"), QStringLiteral("caption"), QStringLiteral("About"));
    design.writeInteger(QStringLiteral("main"), QStringLiteral("obj_count"), 1);
    design.writeString(QStringLiteral("obj_1"), QStringLiteral("Name"), QStringLiteral("Label1"));
    design.writeString(QStringLiteral("obj_1"), QStringLiteral("type"), QStringLiteral("lab"));
    WriteIniList(design, QStringLiteral("obj_1"), QStringLiteral("r"), {QStringLiteral("$s=\"the new script\"")});
    BuildFixture::put(f.project("About.vnf"), design.saveToBytes());
    QFile old(f.project("About.vnb"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    const QByteArray mainForm = readBytes(f.project("MainForm.vnb"));

    const ProcessResult r = build(f);
    ASSERT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    const QStringList log = QString::fromUtf8(r.out).split(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("Build copy of \"About\" made again from its design copy: the build copy is "
                                            "older than the design copy")))
        << r.out.constData();
    EXPECT_FALSE(r.out.contains("\"MainForm\" made again")) << r.out.constData();
    const QByteArray remade = readBytes(f.project("About.vnb"));
    EXPECT_TRUE(remade.contains("the new script")) << remade.constData();
    EXPECT_FALSE(remade.contains("about")) << remade.constData();
    const QByteArray menu = readBytes(f.project("Menu.exe"));
    EXPECT_TRUE(menu.contains(record("About.vnb", remade)));
    EXPECT_TRUE(menu.contains(record("MainForm.vnb", mainForm)));
    EXPECT_GE(QFileInfo(f.project("About.vnb")).lastModified(), QFileInfo(f.project("About.vnf")).lastModified());
}

// A link in Res that leads nowhere, or round in a loop, is left out of the build as out of the
// packed project, with a note in the log.
TEST(BuildTool, LinksThatLeadNowhereAreSkippedWithANote)
{
    BuildFixture f;
    ASSERT_TRUE(QFile::link(f.project("Res/missing.png"), f.project("Res/sub/dead.png")));
    ASSERT_TRUE(QFile::link(f.project("Res/loop.png"), f.project("Res/loop.png")));
    const ProcessResult r = build(f);
    ASSERT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    const QStringList log = QString::fromUtf8(r.out).split(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("Skipped link that leads nowhere: loop.png"))) << r.out.constData();
    EXPECT_TRUE(log.contains(QStringLiteral("Skipped link that leads nowhere: sub\\dead.png"))) << r.out.constData();
    EXPECT_FALSE(readBytes(f.project("Menu.exe")).contains("DEAD.PNG"));
}

// A socket file at `path`, left behind by a socket bound there.
bool makeSocketFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

using vrl::test::recordLines;

// A pipe or a socket in Res or Package is never opened (a pipe's open waits for a writer that
// never comes): the build leaves it out with a line in the log and ends, with the unused-
// resource filter on (a value names the pipe) and off.
TEST(BuildTool, PipesAndSocketsAreLeftOutWithANote)
{
    for (const bool filter : {true, false}) {
        SCOPED_TRACE(filter ? "with the unused-resource filter" : "without it");
        BuildFixture f;
        f.writeConfig(false, 0, filter);
        // MainForm's design copy names used.png.
        ASSERT_TRUE(QFile::remove(f.project("Res/used.png")));
        WatchedPipe resPipe(f.project("Res/used.png"));
        WatchedPipe packagePipe(f.project("Package/sub/pipe.vlnsc"));
        ASSERT_TRUE(resPipe.made() && packagePipe.made());
        ASSERT_TRUE(makeSocketFile(f.project("Res/sub/socket.png")));

        const ProcessResult r = build(f);
        ASSERT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
        EXPECT_FALSE(resPipe.waitedOn()) << "the build waited on Res/used.png";
        EXPECT_FALSE(packagePipe.waitedOn()) << "the build waited on Package/sub/pipe.vlnsc";
        const QStringList log = QString::fromUtf8(r.out).split(u'\n');
        for (const char *skipped : {"used.png", "sub\\socket.png", "sub\\pipe.vlnsc"})
            EXPECT_TRUE(log.contains(QStringLiteral("Skipped what is no regular file (a device, a pipe or a socket): ")
                                     + QLatin1String(skipped)))
                << skipped << "\n" << r.out.constData();
        const QByteArray menu = readBytes(f.project("Menu.exe"));
        const QStringList resList = recordLines(menu, "$RESLIST");
        EXPECT_FALSE(resList.isEmpty());
        EXPECT_FALSE(resList.contains(QStringLiteral("used.png")));
        EXPECT_FALSE(resList.contains(QStringLiteral("sub\\socket.png")));
        EXPECT_EQ(recordLines(menu, "$PACKLIST"),
                  (QStringList{"def.vlnsc", "own.vlnsc", "RAW.VLNSC", "sub\\data.bin"}));
        EXPECT_FALSE(menu.contains("SO!#$R\\USED.PNG"));
    }
}

// The project's settings file as a pipe fails the build at once, naming it, instead of waiting.
TEST(BuildTool, ASettingsFileThatIsAPipeFailsTheBuild)
{
    BuildFixture f;
    ASSERT_TRUE(QFile::remove(f.project("Temp/Project.cfg")));
    WatchedPipe pipe(f.project("Temp/Project.cfg"));
    ASSERT_TRUE(pipe.made());
    const ProcessResult r = build(f);
    EXPECT_EQ(r.exitCode, 1) << r.out.constData() << r.err.constData();
    EXPECT_FALSE(pipe.waitedOn()) << "the build waited on Temp/Project.cfg";
    EXPECT_TRUE(r.err.contains(f.project("Temp/Project.cfg").toUtf8() + "\". Это не обычный файл")) << r.err.constData();
}

// A link in Res or Package that leads out of the project is left out with a line in the log:
// its file (the system's password list, a device) never reaches the built program, named by a
// script or not. A link that stays inside the project is followed as before.
TEST(BuildTool, LinksOutOfTheProjectAreLeftOutAndLinksInsideItFollowed)
{
    BuildFixture f;
    BuildFixture::put(f.tmp.filePath(QStringLiteral("outside/passwd")), "root:x:0:0:outside-secret");
    BuildFixture::put(f.project("Temp/notes.txt"), "inside-notes");
    ASSERT_TRUE(QFile::link(f.tmp.filePath(QStringLiteral("outside/passwd")), f.project("Res/passwd")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), f.project("Res/zero.bin")));
    ASSERT_TRUE(QFile::link(f.project("Temp/notes.txt"), f.project("Res/notes.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../used.png"), f.project("Res/sub/again.png")));
    ASSERT_TRUE(QFile::link(f.tmp.filePath(QStringLiteral("outside/passwd")), f.project("Package/module.dll")));
    // Every one of them named by a script line of MainForm.
    BuildFixture::put(f.project("MainForm.vnf"),
                      "[main]\r\nCaption=\"MainForm\"\r\n[obj_1]\r\nPicFile=\"used.png\"\r\n"
                      "r1=\"Run(`$ResDir$\\passwd`)\"\r\nr2=\"Run(`$ResDir$\\zero.bin`)\"\r\n"
                      "r3=\"Run(`$ResDir$\\notes.txt`)\"\r\nr4=\"Run(`$ResDir$\\sub\\again.png`)\"\r\n");
    BuildFixture::put(f.project("MainForm.vnb"), readBytes(f.project("MainForm.vnf")));

    const ProcessResult r = build(f);
    ASSERT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    const QStringList log = QString::fromUtf8(r.out).split(u'\n');
    for (const char *skipped : {"passwd", "zero.bin", "module.dll"})
        EXPECT_TRUE(log.contains(QStringLiteral("Skipped link that leads out of the project: ") + QLatin1String(skipped)))
            << skipped << "\n" << r.out.constData();
    const QByteArray menu = readBytes(f.project("Menu.exe"));
    EXPECT_FALSE(menu.contains("outside-secret"));
    const QStringList resList = recordLines(menu, "$RESLIST");
    EXPECT_FALSE(resList.contains(QStringLiteral("passwd")));
    EXPECT_FALSE(resList.contains(QStringLiteral("zero.bin")));
    EXPECT_FALSE(recordLines(menu, "$PACKLIST").contains(QStringLiteral("module.dll")));
    EXPECT_TRUE(menu.contains(record("$R\\notes.txt", "inside-notes")));
    EXPECT_TRUE(menu.contains(record("$R\\sub\\again.png", "res:used.png")));
}

// Res itself may be a link: to a folder inside the project its files go in, to one elsewhere
// none of them does.
TEST(BuildTool, ResThatIsALinkIsFollowedOnlyInsideTheProject)
{
    for (const bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "Res leads inside the project" : "Res leads elsewhere");
        BuildFixture f;
        f.writeConfig(false, 0, false);
        const QString folder = inside ? f.project("Pictures") : f.tmp.filePath(QStringLiteral("elsewhere"));
        ASSERT_TRUE(QDir().rename(f.project("Res"), folder));
        ASSERT_TRUE(QFile::link(folder, f.project("Res")));

        const ProcessResult r = build(f);
        ASSERT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
        const QByteArray menu = readBytes(f.project("Menu.exe"));
        const QStringList all{"always.txt", "cfgpic.bmp", "sub\\deep.png", "unused.bin", "used.png"};
        EXPECT_EQ(recordLines(menu, "$RESLIST"), inside ? all : QStringList());
        EXPECT_EQ(menu.contains(record("$R\\used.png", "res:used.png")), inside);
        const QStringList log = QString::fromUtf8(r.out).split(u'\n');
        EXPECT_EQ(log.contains(QStringLiteral("Skipped link that leads out of the project: sub\\deep.png")), !inside)
            << r.out.constData();
    }
}

// What a broken-off save left in Res or Package never goes into the program, and a linked
// folder in Res is named in the log as it is left out; a user's file of a like name goes in.
// Res files whose names differ only in letter case are warned of: the target system holds one.
TEST(BuildTool, LeftoversLinkedFoldersAndCaseTwinsInRes)
{
    BuildFixture f;
    f.writeConfig(false, 0, false);
    BuildFixture::put(f.tmp.filePath(QStringLiteral("Holiday/beach.png")), "beach");
    ASSERT_TRUE(QFile::link(f.tmp.filePath(QStringLiteral("Holiday")), f.project("Res/Album")));
    for (const char *leftover : {"Res/used.png.vrlsave-xMCCDn", "Res/sub/deep.png.vrlsave-000000",
                                 "Package/own.vlnsc.vrlsave-aBcDeF"})
        BuildFixture::put(f.project(QLatin1String(leftover)), "half-written");
    BuildFixture::put(f.project("Res/notes.vrlsave-abc"), "the user's");
    BuildFixture::put(f.project("Res/Disc.png"), "upper");
    BuildFixture::put(f.project("Res/disc.png"), "lower");
    BuildFixture::put(f.project("Res/SUB/deep.png"), "twin folder");

    const ProcessResult r = build(f);
    ASSERT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    const QStringList log = QString::fromUtf8(r.out).split(u'\n');
    for (const char *line : {"Skipped what a broken-off save left: used.png.vrlsave-xMCCDn",
                             "Skipped what a broken-off save left: sub\\deep.png.vrlsave-000000",
                             "Skipped what a broken-off save left: own.vlnsc.vrlsave-aBcDeF",
                             "Skipped linked folder (links to folders are never followed): Album",
                             "Warning: Res files \"Disc.png\" and \"disc.png\" differ only in letter case; on the "
                             "target system they are one file",
                             "Warning: Res files \"SUB\\deep.png\" and \"sub\\deep.png\" differ only in letter case; on "
                             "the target system they are one file"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line << "\n" << r.out.constData();
    const QByteArray menu = readBytes(f.project("Menu.exe"));
    EXPECT_FALSE(menu.contains("half-written"));
    EXPECT_FALSE(menu.contains("beach"));
    const QStringList resList = recordLines(menu, "$RESLIST");
    EXPECT_TRUE(resList.contains(QStringLiteral("notes.vrlsave-abc"))) << resList.join(u' ').toStdString();
    for (const QString &name : resList)
        EXPECT_FALSE(name.contains(QLatin1String(".vrlsave-")) && name != QLatin1String("notes.vrlsave-abc")) << name.toStdString();
    EXPECT_EQ(recordLines(menu, "$PACKLIST"), (QStringList{"def.vlnsc", "own.vlnsc", "RAW.VLNSC", "sub\\data.bin"}));
}

// An object whose ResFile names no file of Res gets a warning in the log; the letter case of
// a..z does not matter (the built program finds its records so), nor does an address that a
// browser shows.
TEST(BuildTool, AResFileMissingFromResIsWarnedOf)
{
    BuildFixture f;
    TVirtualIniFile form;
    form.writeString(QStringLiteral("main"), QStringLiteral("Caption"), QStringLiteral("About"));
    const struct {
        const char *name, *type, *resFile;
    } objects[] = {
        {"Image_1", "pic", "Sprites\\gone.png"},
        {"Image_2", "pic", "USED.PNG"},
        {"SkinButton_1", "sknk", "sub/deep.png"},
        {"WebBrowser_1", "web", "http://example.com/page.htm"},
        {"WebBrowser_2", "web", "Pages\\gone.htm"},
        {"Button_1", "btn", ""},
    };
    int n = 0;
    for (const auto &o : objects) {
        const QString section = QStringLiteral("obj_%1").arg(++n);
        form.writeString(section, QStringLiteral("Name"), QLatin1String(o.name));
        form.writeString(section, QStringLiteral("type"), QLatin1String(o.type));
        if (*o.resFile)
            form.writeString(section, QStringLiteral("ResFile"), QLatin1String(o.resFile));
    }
    form.writeInteger(QStringLiteral("main"), QStringLiteral("obj_count"), n);
    BuildFixture::put(f.project("About.vnb"), form.saveToBytes());

    const ProcessResult r = build(f);
    ASSERT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
    QStringList warnings;
    for (const QString &line : QString::fromUtf8(r.out).split(u'\n'))
        if (line.startsWith(QLatin1String("Warning:")))
            warnings << line;
    EXPECT_EQ(warnings, (QStringList{
                            "Warning: object \"Image_1\" on form \"About\": its ResFile \"Sprites\\gone.png\" is missing from Res",
                            "Warning: object \"WebBrowser_2\" on form \"About\": its ResFile \"Pages\\gone.htm\" is missing from Res"}))
        << r.out.constData();
}

TEST(BuildTool, UsageAndMissingProject)
{
    EXPECT_EQ(runProgram(QStringLiteral(VRLTOOL_PATH), {QStringLiteral("build")}).exitCode, 2);
    EXPECT_EQ(runProgram(QStringLiteral(VRLTOOL_PATH), {QStringLiteral("build"), QStringLiteral("/nonexistent/x")}).exitCode, 1);
}

} // namespace
} // namespace vrl::test
