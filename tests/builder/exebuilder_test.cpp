/*
 * Tests how ExeBuilder builds a program and what it packs. The covered areas are choosing which
 * resources to pack, the packer's arguments, compiling package scripts, the icon, failures and
 * repeated attempts, plus the CopyFiles and RunAndWait helpers. Each test makes a BuildFixture
 * with a project folder and a program folder on disk and gets a builder from builderFor. It
 * changes settings or context, then calls FilterUnusedResources or Compil and reads the resulting
 * Menu.exe with readBytes, looking for record bytes. BuildAttempts, BuildRunning and
 * PackagesAsResources are globals shared between builds, so tests reset them around the builds
 * that depend on them.
 */
#include "builder/exebuilder.h"

#include "builder/projectbuild.h"
#include "builder/runandwait.h"
#include "build_fixture.h"
#include "platform/pe/icons.h"
#include "platform/pe/peimage.h"
#include "platform/pe/runtimemodule.h"
#include "projectfiles/virtualinifile.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace vrl::test {
namespace {

// A builder set up from the fixture as the designer sets it from its globals, with a runtime
// module path that is gone.
ExeBuilder builderFor(const BuildFixture &f, QStringList *log = nullptr)
{
    // Starts from the settings builderForProjectFolder reads for this project and program folder.
    ExeBuilder b = builderForProjectFolder(f.projectDir, f.programDir);
    // A module path under the program folder that does not exist, so Compil has to fall back; the
    // test at 176 shows it falls back to the program folder's Run.dll.
    b.context.runtimeModulePath = f.program("missing/run.dll");
    // The log hook is set only when the caller passes a list; otherwise logLine keeps whatever the
    // builder already had.
    if (log)
        b.context.logLine = [log](const QString &line) { log->append(line); };
    return b;
}

TEST(ExeBuilder, ResourceFilter)
{
    BuildFixture f;
    const QStringList all = {"always.txt", "cfgpic.bmp", "sub\\deep.png", "unused.bin", "used.png", "USED.PNG"};
    // what labels the case, filter becomes notAddNoFixResource, always becomes alwaysToAddList,
    // and kept is the expected result in the input's order.
    struct Case {
        const char *what;
        bool filter;
        QStringList always;
        QStringList kept;
    } cases[] = {
        {"filter off keeps everything", false, {}, all},
        {"named in Project.cfg, a form file (any folder) or the list, in any case",
         true, {"missing.txt", "ALWAYS.TXT"}, {"always.txt", "cfgpic.bmp", "sub\\deep.png", "used.png", "USED.PNG"}},
        {"a list entry whose file is gone keeps nothing", true, {"unused.bin.old"},
         {"always.txt", "cfgpic.bmp", "sub\\deep.png", "used.png", "USED.PNG"}},
    };
    // Each case gets a fresh builder, because FilterUnusedResources also prunes alwaysToAddList,
    // as 55 to 58 show, and one case must not change the next.
    for (const Case &c : cases) {
        ExeBuilder b = builderFor(f);
        b.settings.notAddNoFixResource = c.filter;
        b.context.alwaysToAddList = c.always;
        // Only unused.bin is dropped in the filtered cases; both used.png and USED.PNG stay, so a
        // match keeps every entry that differs only in case.
        EXPECT_EQ(b.FilterUnusedResources(all), c.kept) << c.what;
    }
    ExeBuilder b = builderFor(f);
    b.context.alwaysToAddList = {"missing.txt", "ALWAYS.TXT", "gone"};
    b.FilterUnusedResources(all);
    // Entries that name no resource in the list ("missing.txt", "gone") are removed; "ALWAYS.TXT"
    // stays with its own spelling although the resource is always.txt.
    EXPECT_EQ(b.context.alwaysToAddList, QStringList{"ALWAYS.TXT"});
}

TEST(ExeBuilder, ResourceFilterKeepsWhatAScriptNamesAsAWholeName)
{
    // The lines the action dialogs write with the value picker's resource page, and a few
    // near misses: a name that is only a part of a longer one keeps nothing.
    BuildFixture f;
    TVirtualIniFile vnf;
    vnf.writeString(QStringLiteral("main"), QStringLiteral("Caption"), QStringLiteral("MainForm"));
    // The first two lines name resources through $ResDir$ with different case and separators.
    // "Notes.txt.bak" and "old_song.mp3" only contain a resource name inside a longer one.
    WriteIniList(vnf, QStringLiteral("obj_1"), QStringLiteral("CodeList"),
                 {QStringLiteral("Run(`$ResDir$\\Readme.txt`)"),
                  QStringLiteral("Image_1.PicFile=\"$RESDIR$/SPRITES/BTN.PNG\""),
                  QStringLiteral("Message(`see Notes.txt.bak`,mtInfo)"),
                  QStringLiteral("MciPlay(`$ResDir$\\old_song.mp3`)"),
                  QStringLiteral("IniRead(`$ResDir$\\menu.ini`,Main,Title,$t)")});
    BuildFixture::put(f.project("MainForm.vnf"), vnf.saveToBytes());
    // cfg\menu.ini is named in the script only as menu.ini under $ResDir$, and Sprites\btn.png
    // only as SPRITES/BTN.PNG with a slash.
    const QStringList all = {"Readme.txt", "Sprites\\btn.png", "Notes.txt", "song.mp3", "cfg\\menu.ini", "unused.bin"};
    ExeBuilder b = builderFor(f);
    // Notes.txt and song.mp3 are dropped because their names appear only inside longer names;
    // unused.bin is dropped because nothing names it.
    EXPECT_EQ(b.FilterUnusedResources(all), QStringList({"Readme.txt", "Sprites\\btn.png", "cfg\\menu.ini"}));

    // Built, the program carries the text file's record.
    BuildFixture::put(f.project("Res/Readme.txt"), "Read me first.\r\n");
    // BuildAttempts is the global retry counter. It starts at zero so a stray failure cannot reach
    // the repeat limit.
    BuildAttempts = 0;
    b.Compil(QString());
    const QByteArray menu = readBytes(f.project("Menu.exe"));
    EXPECT_TRUE(menu.contains(record("$R\\Readme.txt", "Read me first.\r\n")));
    // Record names are stored in capitals, so the check looks for the raised name of the dropped
    // file.
    EXPECT_FALSE(menu.contains("$R\\UNUSED.BIN"));
}

TEST(ExeBuilder, ResourceFilterKeepsWhatFoldersPackageScriptsAndIncludedScriptsName)
{
    BuildFixture f;
    TVirtualIniFile vnf;
    vnf.writeString(QStringLiteral("main"), QStringLiteral("Caption"), QStringLiteral("MainForm"));
    // A property value that names a folder; the expected list keeps every file below Album,
    // including Album\inner.
    vnf.writeString(QStringLiteral("obj_1"), QStringLiteral("ImageDir"), QStringLiteral("`$ResDir$\\Album`"));
    WriteIniList(vnf, QStringLiteral("obj_2"), QStringLiteral("CodeList"),
                 {QStringLiteral("Include(`$ResDir$\\lib.vlnsc`)"), QStringLiteral("Image_2.ImageDir=`$ResDir$\\Photos\\2020`")});
    BuildFixture::put(f.project("MainForm.vnf"), vnf.saveToBytes());
    // The package script names music.mp3 through $ResDir$ and also holds a bare "old_song.mp3",
    // which must not keep song.mp3.
    BuildFixture::put(f.project("Package/music.vlnsc"), "MciPlay(`$ResDir$\\music.mp3`)\r\nRun(`old_song.mp3`)\r\n");
    // path is the resource name with backslashes, text is the file's content, and kept says
    // whether the filter must return it.
    const struct {
        const char *path;
        QByteArray text;
        bool kept;
    } files[] = {
        // A folder a value names keeps what it holds, by its path or its name.
        {"Album\\1.jpg", "", true},
        {"Album\\2.jpg", "", true},
        {"Album\\inner\\3.jpg", "", true},
        {"Albums\\4.jpg", "", false},
        {"Photos\\2020\\5.jpg", "", true},
        {"Photos\\2021\\6.jpg", "", false},
        // Named only in the project's package script.
        {"music.mp3", "", true},
        {"song.mp3", "", false},
        // An included script, followed through its own includes.
        {"lib.vlnsc", "Run(`$ResDir$\\inner.txt`)\r\nINCLUDE_ONCE(`$ResDir$\\sub\\deeper.vlnsc`)\r\n", true},
        {"inner.txt", "", true},
        {"sub\\deeper.vlnsc", "Message(#FILE_STR(`$ResDir$\\deepest.txt`))\r\n", true},
        {"deepest.txt", "", true},
        // A script nothing includes is not read.
        {"spare.vlnsc", "Run(`$ResDir$\\spare.txt`)\r\n", false},
        {"spare.txt", "", false},
        {"nothing.txt", "", false},
    };
    // all and kept are filled in declaration order, so the expected list has the order the filter
    // keeps.
    QStringList all, kept;
    for (const auto &file : files) {
        const QString path = QString::fromLatin1(file.path);
        // Files are written below Res/ with forward slashes, while the list passed to the filter
        // keeps the backslash names.
        BuildFixture::put(f.project(QStringLiteral("Res/") + QString(path).replace(u'\\', u'/')), file.text);
        all << path;
        if (file.kept)
            kept << path;
    }
    ExeBuilder b = builderFor(f);
    EXPECT_EQ(b.FilterUnusedResources(all), kept);
}

TEST(ExeBuilder, ResourceFilterReadsTextsFullOfIncludesOnce)
{
    // A caption that says "includes" thousands of times and an included script of nothing but
    // INCLUDE words: each text is read once, whatever it repeats.
    BuildFixture f;
    TVirtualIniFile vnf;
    QStringList words;
    // 6000 "includes" words in one caption; the filter must still return without treating each as
    // an include.
    for (int i = 0; i < 6000; ++i)
        words << QStringLiteral("includes");
    vnf.writeString(QStringLiteral("main"), QStringLiteral("Caption"), words.join(u' '));
    WriteIniList(vnf, QStringLiteral("obj_1"), QStringLiteral("CodeList"),
                 {QStringLiteral("Include(`$ResDir$\\lib.vlnsc`)")});
    BuildFixture::put(f.project("MainForm.vnf"), vnf.saveToBytes());
    // 25600 bare INCLUDE words and then one real INCLUDE that names last.txt without $ResDir$.
    BuildFixture::put(f.project("Res/lib.vlnsc"), QByteArray("INCLUDE ").repeated(25600) + "INCLUDE(`last.txt`)\r\n");
    BuildFixture::put(f.project("Res/last.txt"), "");
    BuildFixture::put(f.project("Res/spare.txt"), "");
    ExeBuilder b = builderFor(f);
    // last.txt is kept through the included script and spare.txt is dropped, so the one real
    // include is still found after all the bare words.
    EXPECT_EQ(b.FilterUnusedResources({"last.txt", "lib.vlnsc", "spare.txt"}), QStringList({"last.txt", "lib.vlnsc"}));
}

TEST(ExeBuilder, PackerArgumentsPerLevel)
{
    BuildFixture f;
    ExeBuilder b = builderFor(f);
    // Level item 0 to 3 maps to packer switch -1, -4, -7 and -9.
    const char *levels[] = {"-1", "-4", "-7", "-9"};
    for (int item = 0; item < 4; ++item) {
        b.settings.upxLevel = item;
        // The packer runs on the copy of Menu.exe in the project's Temp folder, with icon
        // compression turned off.
        EXPECT_EQ(b.upxArguments(), QStringList({"upx", levels[item], f.project("Temp/Menu.exe"), "--compress-icons=0"}));
    }
    EXPECT_EQ(b.upxProgram(), f.program("Temples/upx.exe"));
}

TEST(ExeBuilder, PackageScriptsAreCompiledAsTheyAreNowAndTheModuleFallsBackToRunDll)
{
    BuildFixture f;
    // Compiled from an older version of the package.
    BuildFixture::put(f.program("plugins/Pkg/tool.vlnscc"), "\x1C" "OLDTOOL\r\n");
    QStringList log;
    ExeBuilder b = builderFor(f, &log);
    BuildAttempts = 0;
    b.Compil("Demo");
    // The missing module path from builderFor has been replaced by Run.dll in the program folder.
    EXPECT_EQ(b.context.runtimeModulePath, f.program("Run.dll"));
    // The first log line quotes the name passed to Compil.
    EXPECT_EQ(log.first(), "Start compilation of \"Demo\" file");
    const QByteArray compiled = readBytes(f.program("plugins/Pkg/tool.vlnscc"));
    EXPECT_TRUE(compiled.contains("TOOL")) << compiled.constData();
    EXPECT_FALSE(compiled.contains("OLDTOOL"));
    // The compiled script is packed as a record named $P plus its file name, holding exactly the
    // recompiled bytes.
    EXPECT_TRUE(readBytes(f.project("Menu.exe")).contains(record("$Pltool.vlnscc", compiled)));
    EXPECT_FALSE(BuildRunning);

    // The script changes again: the next build carries the change.
    BuildFixture::put(f.program("plugins/Pkg/tool.vlnsc"), "proc Renamed()\r\n{\r\n}\r\n");
    b.Compil("Demo");
    EXPECT_TRUE(readBytes(f.project("Menu.exe")).contains("RENAMED"));
    EXPECT_TRUE(readBytes(f.program("plugins/Pkg/tool.vlnscc")).contains("RENAMED"));
}

TEST(ExeBuilder, PackageModulesOnlyWhenAttachedAsResources)
{
    BuildFixture f;
    ExeBuilder b = builderFor(f);
    // With package modules not attached as resources, the build leaves out the $DLLA.DLL record.
    PackagesAsResources = false;
    b.Compil(QString());
    // The global is restored right after the build so later tests see it on.
    PackagesAsResources = true;
    const QByteArray menu = readBytes(f.project("Menu.exe"));
    EXPECT_FALSE(menu.contains("$DLLA.DLL"));
    // The $Plugins record listing the compiled script is still written without the modules.
    EXPECT_TRUE(menu.contains(record("$Plugins", "tool.vlnscc\r\n")));
}

TEST(ExeBuilder, WithoutAProjectIconTheModuleKeepsItsOwn)
{
    BuildFixture f;
    ExeBuilder b = builderFor(f);
    // With the project icon cleared, the icon step changes nothing.
    b.projectIcon.clear();
    b.Compil(QString());
    const pe::PeImage image = pe::loadPeImage(f.project("Menu.exe"));
    // The first icon group in the built program is still the one the runtime module carries.
    EXPECT_EQ(pe::firstIconGroupAsIco(image.resources()), pe::runtimeModuleIcon());
}

TEST(ExeBuilder, AttachErrorsReachTheCallerAndEndTheRun)
{
    BuildFixture f;
    // About.vnb is one of the fixture project's forms; without it, packing that form's record
    // fails.
    QFile::remove(f.project("About.vnb"));
    int closed = 0;
    ExeBuilder b = builderFor(f);
    // Counts how often the resource progress window is closed, so the test can check the failure
    // path closes it.
    b.closeResourceProgress = [&closed] { ++closed; };
    EXPECT_THROW(b.Compil(QString()), EFOpenError);
    EXPECT_FALSE(BuildRunning);
    // The progress window is closed even though Compil ended in an exception.
    EXPECT_GE(closed, 1);

    // A form name that leaves the project folder is refused, not read.
    BuildFixture::put(f.project("Project.vlnpr"), "MainForm\r\n../../secret\r\n");
    EXPECT_THROW(b.Compil(QString()), EFOpenError);
}

TEST(ExeBuilder, AFailedBuildLeavesThePreviousMenuExeOrNone)
{
    // Failing while the records are attached (a form file gone) and in the icon step (a
    // runtime module that is no program): Menu.exe is as it was, and nothing is left in Temp.
    const struct {
        const char *what;
        const char *previous;
        bool moduleBroken;
    } cases[] = {
        {"attach error, no previous program", nullptr, false},
        {"attach error, previous program", "the program of the last build", false},
        {"icon step, previous program", "the program of the last build", true},
    };
    // Each case gets a fresh fixture, so a file removed or broken in one case does not carry into
    // the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BuildFixture f;
        // Run.dll holds plain text, so the build gets through the records and fails in the icon
        // step.
        if (c.moduleBroken)
            BuildFixture::put(f.program("Run.dll"), "no program");
        else
            QFile::remove(f.project("About.vnb"));
        if (c.previous)
            BuildFixture::put(f.project("Menu.exe"), c.previous);
        ExeBuilder b = builderFor(f);
        BuildAttempts = 0;
        // Both kinds of failure are caught as the common Exception base.
        EXPECT_THROW(b.Compil(QString()), Exception);
        BuildAttempts = 0;
        if (c.previous)
            EXPECT_EQ(readBytes(f.project("Menu.exe")), QByteArray(c.previous));
        else
            EXPECT_FALSE(QFileInfo::exists(f.project("Menu.exe")));
        // The temporary copy in Temp is removed on failure as well.
        EXPECT_FALSE(QFileInfo::exists(f.project("Temp/Menu.exe")));
        EXPECT_FALSE(BuildRunning);
    }
}

TEST(ExeBuilder, AFormFileThatIsNoFormIsPackedWithAWarning)
{
    BuildFixture f;
    // A form file with no [main] section: the build logs one warning and packs the file unchanged.
    BuildFixture::put(f.project("About.vnb"), "[obj_1]\r\nName=\"Button_1\"\r\n");
    QStringList log;
    ExeBuilder b = builderFor(f, &log);
    BuildAttempts = 0;
    b.Compil(QString());
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Файл \"%1\" не является файлом формы: в нем нет раздела [main].")
                                 .arg(f.project("About.vnb"))))
        << log.join(u'\n').toStdString();
    // Exactly one warning line, so the file is not reported again in a later step.
    EXPECT_EQ(log.filter(QStringLiteral("Warning:")).size(), 1);
    EXPECT_TRUE(readBytes(f.project("Menu.exe")).contains(record("About.vnb", "[obj_1]\r\nName=\"Button_1\"\r\n")));
}

TEST(ExeBuilder, RepeatRuleCountsSinceTheLastCompileAndRun)
{
    BuildFixture f;
    BuildFixture::put(f.program("Run.dll"), "no program");
    QStringList log;
    ExeBuilder b = builderFor(f, &log);
    // The counter starts at 15, not zero, to show that the limit counts attempts made before this
    // call.
    BuildAttempts = 15;
    try {
        b.Compil(QString());
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "Compilation is filied!");
    }
    // From 15 to 20: five attempts, each logging a start line, with four "repeat" lines between
    // them, and then the error is thrown.
    EXPECT_EQ(BuildAttempts, 20);
    EXPECT_EQ(log.count("Compil filied... repeat.."), 4);
    EXPECT_EQ(log.count("Start compilation of \"\" file"), 5);
    BuildAttempts = 0;
}

TEST(ExeBuilder, CopyFilesAndRunAndWait)
{
    QTemporaryDir tmp;
    // A pattern with no matches creates no target folder.
    CopyFiles(tmp.filePath("none/*.vlnsc"), tmp.filePath("target/"));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("target")));
    BuildFixture::put(tmp.filePath("src/a.vlnsc"), "a");
    BuildFixture::put(tmp.filePath("src/b.VLNSC"), "b");
    BuildFixture::put(tmp.filePath("src/c.vlnscc"), "c");
    // The suffix match ignores case (b.VLNSC is copied) but must be the whole suffix (c.vlnscc is
    // not).
    CopyFiles(tmp.filePath("src/*.vlnsc"), tmp.filePath("target/"));
    EXPECT_EQ(QDir(tmp.filePath("target")).entryList(QDir::Files, QDir::Name), QStringList({"a.vlnsc", "b.VLNSC"}));
    // A missing source makes CopyFile return false.
    EXPECT_FALSE(CopyFile(tmp.filePath("missing"), tmp.filePath("x")));

    // RunAndWait returns true only when the program runs and exits with code 0. A nonzero code or
    // a program that does not exist gives false.
    EXPECT_TRUE(RunAndWait("/bin/sh", {"-c", "sleep 0.2; exit 0"}));
    EXPECT_FALSE(RunAndWait("/bin/sh", {"-c", "exit 3"}));
    EXPECT_FALSE(RunAndWait(tmp.filePath("no-such-program"), {}));
}

} // namespace
} // namespace vrl::test
