/*
 * Runs vrltool on small projects written by hand. resave rewrites each form file and writes its
 * build copy (.vnb); compile and ini-get read results back for comparison; pack and unpack turn a
 * project folder into a .vln file and back. The tests check that resave gives the same bytes
 * twice, replaces named constants only as whole names and only in build copies, and keeps lines of
 * one control character; that pack, unpack and pack again give the same bytes and entry names
 * whatever form the folder path takes; that links and leftovers of broken-off saves are left out
 * with a note; and that unpack refuses a climbing name and a cut-short file. makeProject gives the
 * forms, and addBuildCopies adds the .vnb files the packer needs where no resave ran.
 */
#include "vrltool_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A project of two forms written by hand, the way an older designer left it.
void makeProject(const QString &root)
{
    // The project list names the forms, one per CRLF line; each named form needs its .vnf beside
    // it.
    put(root + "/Project.vlnpr", "MainForm\r\nAbout\r\n");
    // The older layout: a lower-case "type" key, obj_count matching the three object sections, and
    // the button's one script line r1.
    put(root + "/MainForm.vnf",
        "[main]\r\ncaption=\"Main\"\r\nw=\"320\"\r\nh=\"200\"\r\nws=\"10\"\r\nleft=\"5\"\r\ntop=\"6\"\r\nobj_count=\"3\"\r\n"
        "[obj_1]\r\nName=\"Button1\"\r\nLeft=\"8\"\r\nTop=\"8\"\r\nWidth=\"75\"\r\nHeight=\"25\"\r\ntype=\"btn\"\r\n"
        "Caption=\"OK\"\r\nFont=\"Arial,10,0,b\"\r\nr1=\"MESSAGE(hi)\"\r\n"
        "[obj_2]\r\nName=\"Label1\"\r\nLeft=\"8\"\r\nTop=\"40\"\r\nWidth=\"60\"\r\nHeight=\"16\"\r\ntype=\"lab\"\r\nCaption=\"Name:\"\r\n"
        "[obj_3]\r\nName=\"Timer1\"\r\ntype=\"tim\"\r\nTimerInterval=\"300\"\r\n");
    put(root + "/About.vnf", "[main]\r\ncaption=\"About\"\r\nws=\"10\"\r\n");
    put(root + "/Res/a.txt", "resource");
    // A designer setting kept in Temp/Project.cfg, used to check that resave neither moves it into
    // a form file nor drops it.
    put(root + "/Temp/Project.cfg", "[Editor]\r\nGridSize=\"5\"\r\n");
}

// The build copies an older designer left out: the packer takes only a whole project.
void addBuildCopies(const QString &root)
{
    // The smallest build copies, one main section each, so pack finds every form whole without a
    // resave.
    put(root + "/MainForm.vnb", "[main]\r\n");
    put(root + "/About.vnb", "[main]\r\n");
}

} // namespace

TEST(VrltoolProject, ResaveGivesStableFormFiles)
{
    QTemporaryDir tmp;
    makeProject(tmp.path());
    VrltoolResult r = runVrltool({"resave", tmp.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // resave reports each form's object count: 3 from MainForm's obj_count, 0 for About, which has
    // no objects.
    EXPECT_EQ(r.out, QByteArray("MainForm: 3 objects\nAbout: 0 objects\n"));
    const QByteArray vnf = bytesOf(tmp.path() + "/MainForm.vnf");
    const QByteArray vnb = bytesOf(tmp.path() + "/MainForm.vnb");
    // The older "type" key is written back as "Type".
    EXPECT_TRUE(vnf.contains("Type=\"btn\""));
    EXPECT_TRUE(vnf.contains("GridSize") == false);
    EXPECT_TRUE(bytesOf(tmp.path() + "/Temp/Project.cfg").contains("GridSize=\"5\""));
    // A second resave over its own output must write the same bytes, for the form file and its
    // build copy.
    r = runVrltool({"resave", tmp.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(bytesOf(tmp.path() + "/MainForm.vnf"), vnf);
    EXPECT_EQ(bytesOf(tmp.path() + "/MainForm.vnb"), vnb);
}

TEST(VrltoolProject, ResaveReplacesConstantsOnlyWhereTheyStandAsWholeNames)
{
    // Each line as the user wrote it, and as the build copy must read it: the compiled lines of
    // the second are what the resave writes for the first.
    const std::pair<const char *, const char *> lines[] = {
        {"$myclRedvar=1", "$myclRedvar=1"},
        {"$a=$vk_upper", "$a=$vk_upper"},
        {"Run(`x.exe`,SW_SHOWNORMAL)", "Run(`x.exe`,1)"},
        {"Message(`Press VK_F1 clRed`,mtInfo)", "Message(`Press VK_F1 clRed`,1)"},
        {"ShowForm(`About`,SW_SHOW)", "ShowForm(`About`,7)"},
        {"OnKeyUp(VK_F1)", "OnKeyUp(112)"},
        {"Label1.Color=clRed", "Label1.Color=255"},
    };
    QTemporaryDir tmp;
    makeProject(tmp.path());
    QByteArray form = bytesOf(tmp.path() + "/MainForm.vnf");
    QByteArray script, expected;
    // Builds the button's keys r1 to r7 in the form's syntax and, line for line, the script of the
    // expected text with CRLF.
    for (int i = 0; i < int(std::size(lines)); ++i) {
        script += QByteArray("r") + QByteArray::number(i + 1) + "=\"" + lines[i].first + "\"\r\n";
        expected += QByteArray(lines[i].second) + "\r\n";
    }
    // Relies on makeProject's exact text to swap the single r1 line for the seven.
    form.replace("r1=\"MESSAGE(hi)\"\r\n", script);
    put(tmp.path() + "/MainForm.vnf", form);
    put(tmp.path() + "/expected.vrl", expected);
    ASSERT_EQ(runVrltool({"resave", tmp.path()}).exitCode, 0);
    // compile prints one line per compiled script line; each must equal what resave wrote into the
    // build copy under the same key.
    const VrltoolResult compiled = runVrltool({"compile", tmp.path() + "/expected.vrl"});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.err.constData();
    int n = 0;
    for (QByteArray line : compiled.out.split('\n')) {
        if (line.isEmpty())
            continue;
        ++n;
        // compile writes control characters and backslashes as \xNN.
        for (qsizetype at = line.indexOf("\\x"); at >= 0 && at + 3 < line.size(); at = line.indexOf("\\x", at + 1))
            line.replace(at, 4, QByteArray(1, char(line.mid(at + 2, 2).toInt(nullptr, 16))));
        // ini-get prints the value of key rN in section obj_1 of the given file, compared with the
        // decoded compiled line.
        const VrltoolResult written = runVrltool({"ini-get", tmp.path() + "/MainForm.vnb", "obj_1", QStringLiteral("r%1").arg(n)});
        EXPECT_EQ(written.out, line) << "line " << n;
    }
    // Compile must have given exactly one line per script line, seven here.
    EXPECT_EQ(n, int(std::size(lines)));
    // The form's own copy keeps the lines as written.
    for (int i = 0; i < int(std::size(lines)); ++i)
        EXPECT_EQ(runVrltool({"ini-get", tmp.path() + "/MainForm.vnf", "obj_1", QStringLiteral("r%1").arg(i + 1)}).out,
                  QByteArray(lines[i].first));
}

// A script line or list item that is exactly one control character is a line like any other:
// the lines after it stay, and it is written back as it was, through two saves.
TEST(VrltoolProject, ResaveKeepsLinesOfOneControlCharacter)
{
    // A control byte as the whole value of a script line (rN) and of a list item (iN); the last
    // line shows that nothing after them was lost.
    const QByteArray lines[] = {"MESSAGE(first)", "\x01", "\x02", "\x1f", "\x7f", "MESSAGE(last)"};
    QByteArray script, items;
    for (int i = 0; i < int(std::size(lines)); ++i) {
        script += "r" + QByteArray::number(i + 1) + "=\"" + lines[i] + "\"\r\n";
        items += "i" + QByteArray::number(i + 1) + "=\"" + lines[i] + "\"\r\n";
    }
    QTemporaryDir tmp;
    put(tmp.path() + "/Project.vlnpr", "MainForm\r\n");
    put(tmp.path() + "/MainForm.vnf",
        "[main]\r\ncaption=\"Main\"\r\nobj_count=\"2\"\r\n"
        "[obj_1]\r\nName=\"Button1\"\r\nLeft=\"8\"\r\nTop=\"8\"\r\nWidth=\"75\"\r\nHeight=\"25\"\r\ntype=\"btn\"\r\n" + script
        + "[obj_2]\r\nName=\"List1\"\r\nLeft=\"8\"\r\nTop=\"40\"\r\nWidth=\"90\"\r\nHeight=\"90\"\r\ntype=\"lst\"\r\n" + items);
    // The second pass resaves what the first wrote, so the lines must survive both writing and
    // reading back.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const VrltoolResult r = runVrltool({"resave", tmp.path()});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        const QByteArray vnf = bytesOf(tmp.path() + "/MainForm.vnf");
        // The form is split at the list's section so each set of keys is looked for in its own
        // object.
        const qsizetype list = vnf.indexOf("[obj_2]");
        ASSERT_GT(list, 0);
        EXPECT_TRUE(vnf.mid(0, list).contains(script)) << vnf.constData();
        EXPECT_TRUE(vnf.mid(list).contains(items)) << vnf.constData();
        // No r7 key appears: none of the control bytes became an extra line.
        EXPECT_FALSE(vnf.contains("r7=")) << vnf.constData();
    }
}

TEST(VrltoolProject, PackUnpackPackIsByteIdentical)
{
    QTemporaryDir tmp;
    makeProject(tmp.path() + "/p");
    // resave first, so the project carries its build copies and pack takes it whole.
    ASSERT_EQ(runVrltool({"resave", tmp.path() + "/p"}).exitCode, 0);
    VrltoolResult r = runVrltool({"pack", tmp.path() + "/p", tmp.path() + "/one.vln"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    r = runVrltool({"unpack", tmp.path() + "/one.vln", tmp.path() + "/q"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(bytesOf(tmp.path() + "/q/Res/a.txt"), QByteArray("resource"));
    ASSERT_EQ(runVrltool({"pack", tmp.path() + "/q", tmp.path() + "/two.vln"}).exitCode, 0);
    // Packing what was unpacked gives the same bytes, so the file depends only on the files' names
    // and contents.
    EXPECT_EQ(bytesOf(tmp.path() + "/one.vln"), bytesOf(tmp.path() + "/two.vln"));
}

TEST(VrltoolProject, PackNamesEntriesRelativeToTheProjectFolderWhateverFormItsPathHas)
{
    QTemporaryDir tmp;
    makeProject(tmp.path() + "/src1");
    addBuildCopies(tmp.path() + "/src1");
    put(tmp.path() + "/src1/Res/Sprites/a.png", "png");
    ASSERT_EQ(runVrltool({"pack", tmp.path() + "/src1", tmp.path() + "/absolute.vln"}).exitCode, 0);
    // Three forms of the same folder, read from tmp as the working directory: the bare name, with
    // ./ and a trailing slash, and through ../ and tmp's own name.
    const QStringList forms{"src1", "./src1/", "../" + QFileInfo(tmp.path()).fileName() + "/src1"};
    for (const QString &relative : forms) {
        SCOPED_TRACE(relative.toStdString());
        // The third argument sets the working directory, which is why relative.vln is read back
        // from tmp.
        const VrltoolResult r = runVrltool({"pack", relative, "relative.vln"}, {}, tmp.path());
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        const QByteArray packed = bytesOf(tmp.path() + "/relative.vln");
        EXPECT_TRUE(packed.contains("$R\\Sprites\\a.png"));
        // Entry names start below the project folder, so the folder's own name never appears in
        // the packed file.
        EXPECT_FALSE(packed.contains("src1"));
        EXPECT_EQ(packed, bytesOf(tmp.path() + "/absolute.vln"));
    }
}

// Links are never followed into a packed project: a linked file or folder, one that leads
// nowhere or round in a loop, is left out with a note in the log, and the rest is packed. So
// is what a save broken off left beside its target (its marker and six letters or digits),
// while a user's file of a like name is packed.
TEST(VrltoolProject, PackLeavesOutLinksAndWhatBrokenOffSavesLeftWithANote)
{
    QTemporaryDir tmp;
    const QString p = tmp.path() + "/p";
    makeProject(p);
    addBuildCopies(p);
    put(tmp.path() + "/outside.png", "outside");
    put(tmp.path() + "/Holiday/beach.png", "beach");
    QDir().mkpath(p + "/Res/Sprites");
    // Five links: to a missing file, to itself, to a file outside, a missing one under Temp, and
    // one to a folder outside.
    ASSERT_TRUE(QFile::link(tmp.path() + "/missing.png", p + "/Res/Sprites/dead.png"));
    ASSERT_TRUE(QFile::link(p + "/Res/loop.png", p + "/Res/loop.png"));
    ASSERT_TRUE(QFile::link(tmp.path() + "/outside.png", p + "/Res/alive.png"));
    ASSERT_TRUE(QFile::link(tmp.path() + "/gone.cfg", p + "/Temp/gone.cfg"));
    ASSERT_TRUE(QFile::link(tmp.path() + "/Holiday", p + "/Res/Album"));
    // Each leftover is a target's name, ".vrlsave-" and six letters or digits; notes.vrlsave-abc
    // has only three, so it counts as the user's file and is packed.
    const char *const leftovers[] = {"Res/Sprites/a.png.vrlsave-xMCCDn", "Res/b.wav.vrlsave-000000",
                                     "Temp/Project.cfg.vrlsave-aBcDeF"};
    for (const char *name : leftovers)
        put(p + '/' + name, "half");
    put(p + "/Res/notes.vrlsave-abc", "the user's");
    const VrltoolResult r = runVrltool({"pack", p, tmp.path() + "/out.vln"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QByteArray packed = bytesOf(tmp.path() + "/out.vln");
    // Each link is logged by its entry name, $R for Res and $T for Temp, and has no entry in the
    // packed file.
    for (const char *link : {"$R\\Sprites\\dead.png", "$R\\loop.png", "$R\\alive.png", "$T\\gone.cfg", "$R\\Album"}) {
        EXPECT_TRUE(r.out.contains(QByteArray("Link not packed (links are never followed): ") + link)) << r.out.constData();
        EXPECT_FALSE(packed.contains(link)) << link;
    }
    // The contents of the linked folder outside are not packed either.
    EXPECT_FALSE(packed.contains("beach"));
    for (const char *name : leftovers) {
        // Turns a path such as "Res/Sprites/a.png.vrlsave-xMCCDn" into
        // "$R\Sprites\a.png.vrlsave-xMCCDn", the form the log uses.
        const QByteArray entry = QByteArray(name).replace("Res/", "$R\\").replace("Temp/", "$T\\").replace('/', '\\');
        EXPECT_TRUE(r.out.contains("Not packed, left by a broken-off save: " + entry)) << r.out.constData();
        EXPECT_FALSE(packed.contains(entry)) << name;
    }
    EXPECT_FALSE(packed.contains("half"));
    EXPECT_TRUE(packed.contains("$R\\notes.vrlsave-abc"));
    EXPECT_TRUE(packed.contains("$R\\a.txt"));
}

TEST(VrltoolProject, UnpackRefusesUnsafeNamesAndBrokenFiles)
{
    QTemporaryDir tmp;
    // One entry "..\x" of one byte.
    QByteArray evil;
    // Layout: four bytes 1 0 0 0 for one entry, a length byte and the name padded with spaces to
    // 255 bytes, four bytes for size 1, then the byte '!'.
    evil.append(char(1)).append(3, char(0));
    QByteArray name("..\\x");
    evil.append(char(name.size())).append(name).append(QByteArray(255 - name.size(), ' '));
    evil.append(char(1)).append(3, char(0)).append('!');
    put(tmp.path() + "/evil.vln", evil);
    // Unpacking into out/in means "..\x" would land in out/x, which must not be created.
    VrltoolResult r = runVrltool({"unpack", tmp.path() + "/evil.vln", tmp.path() + "/out/in"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("недопустимое имя файла"))) << r.err.constData();
    EXPECT_FALSE(QFile::exists(tmp.path() + "/out/x"));

    // 100 bytes end within the name's padding (4 + 1 + 95), so the file stops before the entry's
    // size and data.
    put(tmp.path() + "/short.vln", evil.left(100));
    r = runVrltool({"unpack", tmp.path() + "/short.vln", tmp.path() + "/out2"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("Файл поврежден или не является упакованным проектом.")))
        << r.err.constData();
}
