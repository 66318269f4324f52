// The designer's project commands run offscreen through vrltool: loadproject, forms, paste, smooth.
#include "fulldisk_fixture.h"
#include "projectfiles/projectconfig.h"
#include "vrltool_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl::test;

namespace {

QStringList linesOf(const QByteArray &out)
{
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}

class DesignerTools : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    QString at(const QString &relative) const { return tmp.filePath(relative); }
    // A form file with buttons at the given places.
    static QByteArray formWithButtons(const QList<QPair<QString, QPoint>> &buttons)
    {
        QByteArray text = "[main]\r\nobj_count=\"" + QByteArray::number(buttons.size()) + "\"\r\n";
        int n = 0;
        for (const auto &[name, pos] : buttons) {
            text += "[obj_" + QByteArray::number(++n) + "]\r\nName=\"" + name.toUtf8() + "\"\r\nLeft=\""
                + QByteArray::number(pos.x()) + "\"\r\nTop=\"" + QByteArray::number(pos.y())
                + "\"\r\nWidth=\"75\"\r\nHeight=\"25\"\r\nType=\"btn\"\r\nCaption=\"" + name.toUtf8() + "\"\r\n";
        }
        return text;
    }
    void makeProject(const QString &folder, const QStringList &forms)
    {
        QByteArray list;
        for (const QString &f : forms) {
            list += f.toUtf8() + "\r\n";
            put(at(folder + u'/' + f + ".vnf"), "[main]\r\ncaption=\"" + f.toUtf8() + "\"\r\n");
        }
        put(at(folder + "/Project.vlnpr"), list);
    }
    // A project the packer takes whole: every form has its build copy as well.
    void makePackableProject(const QString &folder, const QStringList &forms)
    {
        makeProject(folder, forms);
        for (const QString &f : forms)
            put(at(folder + u'/' + f + ".vnb"), "[main]\r\n");
    }

    QTemporaryDir tmp;
};

TEST_F(DesignerTools, LoadProjectPrintsFormsAndSettings)
{
    makeProject("p", {"Main", "Help", "Gone"});
    QFile::remove(at("p/Gone.vnf"));
    put(at("p/Temp/Project.cfg"), "[Compil]\r\nUpx=\"1\"\r\n[Security]\r\nP=\"secret\"\r\n[Editor]\r\nGridSize=\"-3\"\r\n"
                                  "[Plugins]\r\n1=\"Zip\"\r\n");
    VrltoolResult r = runVrltool({"loadproject", at("p")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QStringList lines = linesOf(r.out);
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"Main", "Help", "Compil.ShowError=1"}));
    EXPECT_TRUE(lines.contains("Compil.Upx=1"));
    EXPECT_TRUE(lines.contains("Editor.GridSize=1"));
    EXPECT_TRUE(lines.contains("Loading.Color=14864572"));
    EXPECT_EQ(lines.last(), "Plugins.1=Zip");
    EXPECT_FALSE(r.out.contains("secret"));
    EXPECT_FALSE(r.out.contains("Security.P"));
    EXPECT_EQ(bytesOf(at("p/Project.vlnpr")), QByteArray("Main\r\nHelp\r\n"));
}

// A save killed before its temporary file took the target's place leaves that file beside the
// target, under the savers' own marker: opening the project removes those of its own saves (in
// Res and Package, below them too, whatever the file), and nothing else: not a user's copies of
// project files, whatever they end in, not a link of that shape, and nothing in a Temp or Res
// folder that is a link to another place.
TEST_F(DesignerTools, LoadProjectRemovesWhatBrokenOffSavesLeft)
{
    makeProject("p", {"Main"});
    const QStringList leftovers = {"Main.vnf.vrlsave-xMCCDn", "Main.vnb.vrlsave-Q2w3E4", "Project.vlnpr.vrlsave-abcDEF",
                                   "out.vln.vrlsave-ZzYyXx", "Menu.exe.vrlsave-k9K9k9", "Temp/Project.cfg.vrlsave-aBcDeF",
                                   "Temp/Project.ico.vrlsave-HjKlMn", "Temp/Menu.exe.vrlsave-000000",
                                   "Res/Sprites/logo.png.vrlsave-abcdef", "Res/intro.wav.vrlsave-Z9z9Z9",
                                   "Package/def.vlnsc.vrlsave-000aaa"};
    const QStringList kept = {"MainForm.vnf.backup", "Form1.vnf.old123", "Menu.exe.winxp2", "Project.vlnpr.before",
                              "Temp/Project.cfg.backup", "Main.vnf.xMCCDn", "Main.vnb.Q2w3E4", "notes.txt.vrlsave-xMCCDn",
                              "Main.vnf.old", "Main.vnf.backup1", "Main.vnf.ab-cde", "Res/Sprites/logo.png.vrlsave-abc",
                              "Res/notes.vrlsave-abcdefg", "Package/own.vlnsc",
                              "Temp/other.cfg.vrlsave-abcdef", "Main.vnf"};
    for (const QString &name : leftovers + kept)
        if (!QFile::exists(at("p/" + name)))
            put(at("p/" + name), "bytes");
    ASSERT_TRUE(QFile::link(at("p/Main.vnf"), at("p/Main.vnb.vrlsave-LnKlnk")));
    put(at("album/beach.png.vrlsave-abcdef"), "theirs");
    ASSERT_TRUE(QFile::link(at("album"), at("p/Res/Album")));
    const VrltoolResult r = runVrltool({"loadproject", at("p")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    for (const QString &name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(at("p/" + name))) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo(at("p/" + name)).isFile()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(at("p/Main.vnb.vrlsave-LnKlnk")).isSymLink());
    EXPECT_EQ(bytesOf(at("album/beach.png.vrlsave-abcdef")), QByteArray("theirs"));

    // Temp a link to another folder: what lies there is not the project's.
    makeProject("q", {"Main"});
    const QStringList elsewhere = {"Project.cfg", "Project.cfg.backup", "Project.cfg.aBcDeF", "Project.cfg.vrlsave-aBcDeF",
                                   "Project.ico.vrlsave-HjKlMn"};
    for (const QString &name : elsewhere)
        put(at("elsewhere/" + name), "theirs");
    ASSERT_TRUE(QFile::link(at("elsewhere"), at("q/Temp")));
    const VrltoolResult linked = runVrltool({"loadproject", at("q")});
    ASSERT_EQ(linked.exitCode, 0) << linked.err.constData();
    for (const QString &name : elsewhere)
        EXPECT_EQ(bytesOf(at("elsewhere/" + name)), QByteArray("theirs")) << name.toStdString();
}

// A project folder whose Res is a link to somewhere else: unpacking would write there, so it is
// refused, and the message says which link it is, in the user's language.
TEST_F(DesignerTools, UnpackingThroughALinkSaysWhichLink)
{
    makePackableProject("src", {"Main"});
    put(at("src/Res/pic.png"), "picture");
    ASSERT_EQ(runVrltool({"pack", at("src"), at("in.vln")}).exitCode, 0);
    makeProject("p", {"Main"});
    QDir().mkpath(at("elsewhere"));
    ASSERT_TRUE(QFile::link(at("elsewhere"), at("p/Res")));
    const VrltoolResult r = runVrltool({"loadproject", at("p"), "--unpack", at("in.vln"), "--wipe", "no"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(("\"" + at("p/Res") + "\" - символическая ссылка").toUtf8())) << r.err.constData();
    EXPECT_TRUE(r.err.contains("Res\\pic.png")) << r.err.constData();
    EXPECT_FALSE(r.err.contains("unsafe")) << r.err.constData();
    EXPECT_TRUE(QDir(at("elsewhere")).isEmpty());
}

TEST_F(DesignerTools, LoadProjectUnpacksMergingOrWiping)
{
    makePackableProject("src", {"Main", "Extra"});
    ASSERT_EQ(runVrltool({"pack", at("src"), at("in.vln")}).exitCode, 0);
    const struct {
        QStringList options;
        QStringList forms;
        bool projectsResourceKept;
    } cases[] = {
        {{}, {"Main", "Main1", "Extra"}, true},
        {{"--wipe", "no"}, {"Main", "Main1", "Extra"}, true},
        {{"--wipe", "yes"}, {"Main", "Extra"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        QDir(at("p")).removeRecursively();
        makeProject("p", {"Main"});
        put(at("p/Res/old.png"), "the project's");
        put(at("p/notes.txt"), "mine");
        VrltoolResult r = runVrltool(QStringList{"loadproject", at("p"), "--unpack", at("in.vln")} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        const QStringList lines = linesOf(r.out);
        EXPECT_EQ(lines.mid(0, c.forms.size()), c.forms);
        EXPECT_TRUE(lines.value(int(c.forms.size())).startsWith("Compil."));
        // Emptying the folder takes the project's own files only.
        EXPECT_EQ(QFile::exists(at("p/Res/old.png")), c.projectsResourceKept);
        EXPECT_TRUE(QFile::exists(at("p/notes.txt")));
    }
}

TEST_F(DesignerTools, LoadProjectRefusesWhatItCannotOpen)
{
    makeProject("p", {"Main"});
    put(at("bad.vln"), "\xff\xff\xff\x7f not a packed project");
    const struct {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"loadproject", at("p"), "--unpack", at("missing.vln")}, 1},
        {{"loadproject", at("p"), "--unpack", at("bad.vln"), "--wipe", "yes"}, 1},
        {{"loadproject", at("p"), "--wipe", "maybe"}, 2},
        {{"loadproject"}, 2},
        {{"loadproject", at("p"), "--unknown"}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const VrltoolResult r = runVrltool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_TRUE(QFile::exists(at("p/Main.vnf")));
    }
}

// A project in a folder that cannot be written (on a CD, or of another user) is not opened:
// opening writes the form list back, so it stops at once with one message naming the folder,
// and the folder stays as it was, also when a packed project was to be unpacked into it.
TEST_F(DesignerTools, LoadProjectStopsAtAFolderItCannotWrite)
{
    makeProject("p", {"Main", "Gone"});
    QFile::remove(at("p/Gone.vnf"));
    put(at("p/Gone.vnb"), "the build copy of a form whose design copy is gone");
    makePackableProject("src", {"Other"});
    ASSERT_EQ(runVrltool({"pack", at("src"), at("in.vln")}).exitCode, 0);
    const QMap<QString, QByteArray> before{{"Project.vlnpr", bytesOf(at("p/Project.vlnpr"))},
                                           {"Main.vnf", bytesOf(at("p/Main.vnf"))},
                                           {"Gone.vnb", bytesOf(at("p/Gone.vnb"))}};
    // The form and paste commands open the project first, and say the same.
    const QStringList commands[] = {{"loadproject", at("p")},
                                    {"loadproject", at("p"), "--unpack", at("in.vln"), "--wipe", "yes"},
                                    {"forms", at("p"), "new", "Third"},
                                    {"paste", at("p"), "Main", "B1", "1"}};
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const SmallDiskRun r = runWithReadOnlyFolder(at("p"), QStringList{VRLTOOL_PATH} + command);
        if (!r.ran)
            GTEST_SKIP() << "no way to make a folder read-only here";
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        EXPECT_TRUE(r.err.contains(("В папку \"" + at("p") + "\" нельзя записывать").toUtf8())) << r.err.constData();
        EXPECT_EQ(QDir(at("p")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                  QStringList({"Gone.vnb", "Main.vnf", "Project.vlnpr"}));
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_EQ(bytesOf(at("p/" + it.key())), it.value()) << it.key().toStdString();
    }
}

TEST_F(DesignerTools, FormsRunsEachFormCommandAndSaves)
{
    makeProject("p", {"Main", "Help"});
    const struct {
        QStringList args;
        QStringList forms;
    } steps[] = {
        {{"new", "Third"}, {"Main", "Help", "Third"}},
        {{"copy", "Main"}, {"Main", "Help", "Third", "Main_1"}},
        {{"rename", "Help", "About"}, {"Main", "About", "Third", "Main_1"}},
        {{"left", "Main"}, {"Main", "About", "Third", "Main_1"}},
        {{"right", "Main"}, {"About", "Main", "Third", "Main_1"}},
        {{"right", "Main_1"}, {"About", "Main", "Third", "Main_1"}},
        {{"delete", "Third"}, {"About", "Main", "Main_1"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.args.join(' ').toStdString());
        const VrltoolResult r = runVrltool(QStringList{"forms", at("p")} + step.args);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(linesOf(r.out), step.forms);
        EXPECT_EQ(bytesOf(at("p/Project.vlnpr")), (step.forms.join("\r\n") + "\r\n").toUtf8());
    }
    EXPECT_TRUE(QFile::exists(at("p/About.vnf")));
    EXPECT_FALSE(QFile::exists(at("p/Help.vnf")));
    EXPECT_FALSE(QFile::exists(at("p/Third.vnf")));
    EXPECT_TRUE(bytesOf(at("p/Main_1.vnf")).contains("caption=\"Main\""));

    const struct {
        QStringList args;
        int exitCode;
        const char *message;
    } refusals[] = {
        {{"new", "3rd"}, 1, "\"3rd\" - is not correct name!"},
        {{"new", "main"}, 1, "\"main\" - is not correct name!"},
        {{"rename", "Main", "About"}, 1, "\"About\" - is not correct name!"},
        {{"copy", "Nobody"}, 1, "no form Nobody"},
        {{"rename", "Main"}, 2, "usage"},
        {{"split", "Main"}, 2, "usage"},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const VrltoolResult r = runVrltool(QStringList{"forms", at("p")} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.constData();
    }
    makeProject("single", {"Only"});
    const VrltoolResult r = runVrltool({"forms", at("single"), "delete", "Only"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(QFile::exists(at("single/Only.vnf")));
}

TEST_F(DesignerTools, PastePrintsEachPastedObject)
{
    makeProject("p", {"Main", "Second"});
    put(at("p/Second.vnf"), formWithButtons({{"B1", {10, 20}}, {"B2", {100, 50}}}));
    put(at("p/Temp/Project.cfg"), "[Editor]\r\nGridSize=\"5\"\r\n");
    const struct {
        QStringList args;
        QStringList lines;
    } cases[] = {
        // Copy of one button pasted three times with grid 8: 8, 16 and 24 pixels further.
        {{"B1", "3", "--grid", "8"}, {"TVLNButton 18 28", "TVLNButton 26 36", "TVLNButton 34 44"}},
        // The project's grid step; unknown names are skipped; stored order.
        {{"B2,Nobody,B1", "1"}, {"TVLNButton 105 55", "TVLNButton 15 25"}},
        // After a cut the objects come back where they were, every time.
        {{"B1,B2", "2", "--cut"}, {"TVLNButton 10 20", "TVLNButton 100 50", "TVLNButton 10 20", "TVLNButton 100 50"}},
        {{"", "2"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const VrltoolResult r = runVrltool(QStringList{"paste", at("p"), "Second"} + c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(linesOf(r.out), c.lines);
    }
    EXPECT_EQ(runVrltool({"paste", at("p"), "Third", "B1", "1"}).exitCode, 1);
    EXPECT_EQ(runVrltool({"paste", at("p"), "Second", "B1", "many"}).exitCode, 2);
    EXPECT_EQ(runVrltool({"paste", at("p"), "Second", "B1", "1", "--grid", "0"}).exitCode, 2);
}

// A grid step beyond the bound in the project's settings is read as the bound: each paste
// lies one step further, on the form, where the step as stored put it two thousand million
// pixels away.
TEST_F(DesignerTools, AGridStepBeyondTheBoundStillPastesOntoTheForm)
{
    makeProject("p", {"Main"});
    put(at("p/Main.vnf"), "[main]\r\nw=\"400\"\r\nh=\"300\"\r\n" + formWithButtons({{"B1", {10, 20}}}).mid(8));
    put(at("p/Temp/Project.cfg"), "[Editor]\r\nGridSize=\"2147483647\"\r\n");
    const VrltoolResult shown = runVrltool({"loadproject", at("p")});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.constData();
    EXPECT_TRUE(linesOf(shown.out).contains(QStringLiteral("Editor.GridSize=%1").arg(vrl::kMaxGridSize)));
    const VrltoolResult r = runVrltool({"paste", at("p"), "Main", "B1", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(linesOf(r.out), QStringList({QStringLiteral("TVLNButton %1 %2").arg(10 + vrl::kMaxGridSize).arg(20 + vrl::kMaxGridSize),
                                           QStringLiteral("TVLNButton %1 %2").arg(10 + 2 * vrl::kMaxGridSize).arg(20 + 2 * vrl::kMaxGridSize)}));
    // Both copies lie on the form of 400 x 300.
    static_assert(10 + 2 * vrl::kMaxGridSize + 75 <= 400 && 20 + 2 * vrl::kMaxGridSize + 25 <= 300);
}

// A 24-bit BMP of grey pixels, rows from the top.
QByteArray greyBmp(int w, int h, const QList<int> &values)
{
    QByteArray rows;
    const int stride = (w * 3 + 3) / 4 * 4;
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < w; ++x)
            row.append(3, char(values[y * w + x]));
        row.append(stride - row.size(), '\0');
        rows += row;
    }
    QByteArray bmp("BM");
    const auto u32 = [&bmp](quint32 v) { bmp.append(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [&bmp](quint16 v) { bmp.append(reinterpret_cast<const char *>(&v), 2); };
    u32(54 + rows.size()); u32(0); u32(54);
    u32(40); u32(w); u32(h); u16(1); u16(24); u32(0); u32(rows.size()); u32(2835); u32(2835); u32(0); u32(0);
    return bmp + rows;
}

TEST_F(DesignerTools, SmoothWritesTheSmoothedPictureIn24Bits)
{
    put(at("in.bmp"), greyBmp(4, 3, {0, 40, 0, 0, 80, 0, 200, 0, 0, 160, 0, 0}));
    VrltoolResult r = runVrltool({"smooth", at("in.bmp"), at("out.bmp")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // The second inner pixel reads its left neighbour already smoothed: 120 >> 2.
    EXPECT_EQ(bytesOf(at("out.bmp")), greyBmp(4, 3, {0, 40, 0, 0, 80, 120, 30, 0, 0, 160, 0, 0}));
    EXPECT_EQ(runVrltool({"smooth", at("missing.bmp"), at("x.bmp")}).exitCode, 1);
    EXPECT_EQ(runVrltool({"smooth", at("in.bmp")}).exitCode, 2);
}

} // namespace
