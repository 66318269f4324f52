// vrltool inspect: a value given to an inspector control of the designer on a project's form,
// the log lines it printed and the form file it saved.
#include "vrltool_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two labels and a button on MainForm, a timer on About.
void makeProject(const QString &root)
{
    // The project file lists form names one per CRLF line; each name has a .vnf file beside it.
    put(root + "/Project.vlnpr", "MainForm\r\nAbout\r\n");
    put(root + "/MainForm.vnf",
        "[main]\r\ncaption=\"Main\"\r\nobj_count=\"3\"\r\n"
        "[obj_1]\r\nName=\"Label1\"\r\nLeft=\"8\"\r\nTop=\"8\"\r\nWidth=\"60\"\r\nHeight=\"16\"\r\ntype=\"lab\"\r\nCaption=\"One\"\r\n"
        "[obj_2]\r\nName=\"Label2\"\r\nLeft=\"8\"\r\nTop=\"40\"\r\nWidth=\"60\"\r\nHeight=\"16\"\r\ntype=\"lab\"\r\nCaption=\"Two\"\r\n"
        "[obj_3]\r\nName=\"Button1\"\r\nLeft=\"8\"\r\nTop=\"70\"\r\nWidth=\"75\"\r\nHeight=\"25\"\r\ntype=\"btn\"\r\nCaption=\"OK\"\r\n");
    // The form is named "About", but one case asks for "about", so form names must match without
    // regard to case.
    put(root + "/About.vnf", "[main]\r\ncaption=\"About\"\r\nobj_count=\"1\"\r\n[obj_1]\r\nName=\"Timer_1\"\r\ntype=\"tim\"\r\n");
    // A one-pixel picture.
    put(root + "/Res/Pics/logo.png",
        QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg=="));
}

struct InspectCase {
    const char *what;
    QStringList args; // after PROJECTDIR
    // 0 when the value is taken, 1 when a value or name is refused, 2 for a usage error.
    int exitCode;
    QByteArray out;        // exact
    QByteArray errPart;    // contained in standard error
    // nullptr when the case fails and no form file is checked.
    const char *file;      // form file that then holds `saved`
    // A substring that must appear in that form file after the save.
    QByteArray saved;
};

// A case with exit code 0 and an empty out accepts any printed text, since only a prefix is
// compared. Example: "up" on a distance that starts at 0 saves 1; "12a" in a number edit is
// refused but still exits 0, saving BlurCount as 0. A resource path given with "/" is saved with
// "\".
const InspectCase kCases[] = {
    {"check box on three objects",
     {"MainForm", "Label1,Label2,Button1", "lab_AutoSize", "1"},
     0,
     "Set property - AutoSize=True of Label1 is TVLNLabel\n"
     "Set property - AutoSize=True of Label2 is TVLNLabel\n"
     "Set property - AutoSize=True of Button1 is TVLNButton\n",
     {},
     "MainForm.vnf",
     "AutoSize=\"1\""},
    {"number edit refusing a text", {"MainForm", "Label1", "txt_ShadowBlur", "12a"}, 0, {}, {}, "MainForm.vnf",
     "Shadow.BlurCount=\"0\""},
    {"number edit on the second form's timer", {"about", "Timer_1", "tim_Interval", "250"}, 0,
     "Set property - Interval=250 of Timer_1 is TVLNTimer\n", {}, "About.vnf", "TimerInterval=\"250\""},
    {"up-down", {"MainForm", "Label2", "lab2_ShadowDistance", "up"}, 0,
     "Set property - ShadowDistance=1 of Label2 is TVLNLabel\n", {}, "MainForm.vnf", "Shadow.Distance=\"1\""},
    {"resource field", {"MainForm", "Button1", "btn_ResFile", "Pics/logo.png"}, 0, {}, {}, "MainForm.vnf",
     "ResFile=\"Pics\\logo.png\""},
    {"colour button", {"MainForm", "Label1", "lab_ShadowColor", "$0000FF"}, 0,
     "Set property - ShadowColor=255 of Label1 is TVLNLabel\n", {}, "MainForm.vnf", "Shadow.Color=\"255\""},
    {"form settings list", {"MainForm", "Label1", "ComboBox3", "Развертывание"}, 0, {}, {}, "MainForm.vnf",
     "animation=\"2\""},
    {"event button", {"MainForm", "Label1,Button1", "btn_CodeList", "BEEP"}, 0,
     "Set Property Label1 is TVLNLabel\nSet Property Label1 is TVLNLabel\n", {}, "MainForm.vnf", "r1=\"BEEP\""},
    {"a name the button's layout does not have", {"MainForm", "Label1,Button1", "lab_Layout", "tlCenter"}, 1, {},
     "Недопустимое значение свойства: tlCenter", nullptr, {}},
    {"no inspector control", {"MainForm", "Label1", "box", "x"}, 1, {}, "box is no inspector control", nullptr, {}},
    {"no such object", {"MainForm", "Label9", "lab_AutoSize", "1"}, 1, {}, "no object \"Label9\"", nullptr, {}},
    {"no such form", {"Other", "Label1", "lab_AutoSize", "1"}, 1, {}, "no form \"Other\"", nullptr, {}},
    {"a check box takes 1 or 0", {"MainForm", "Label1", "lab_AutoSize", "yes"}, 1, {}, "1 or 0", nullptr, {}},
    {"too few arguments", {"MainForm", "Label1", "lab_AutoSize"}, 2, {}, "usage: vrltool inspect", nullptr, {}},
};

TEST(VrltoolInspect, GivesTheValueAsAPersonWouldAndSavesTheForm)
{
    for (const InspectCase &c : kCases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so every case starts from the same unchanged project.
        QTemporaryDir tmp;
        makeProject(tmp.path());
        const VrltoolResult r = runVrltool(QStringList{"inspect", tmp.path()} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.constData();
        // What a save logs after the pushed lines is not part of the answer.
        if (c.exitCode == 0) {
            // Only the first c.out.size() bytes are compared, so whatever the save logs after them
            // is ignored.
            EXPECT_EQ(r.out.left(c.out.size()), c.out);
        } else {
            EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        }
        // An empty errPart is contained in any standard error, so success cases pass this check
        // whatever is printed there.
        EXPECT_TRUE(r.err.contains(c.errPart)) << r.err.constData();
        if (c.file) {
            EXPECT_TRUE(bytesOf(tmp.path() + u'/' + QLatin1String(c.file)).contains(c.saved));
        }
    }
}

TEST(VrltoolInspect, RunsInTheProgramFolderItIsGiven)
{
    QTemporaryDir tmp;
    makeProject(tmp.path() + "/project");
    // The built run.dll is copied into the program folder that is passed with --program-dir.
    put(tmp.path() + "/program/run.dll", bytesOf(QStringLiteral(VRL_BUILD_DIR "/dist/run.dll")));
    const VrltoolResult r = runVrltool({"inspect", "--program-dir", tmp.path() + "/program", tmp.path() + "/project",
                                        "MainForm", "Label1", "lab_WordWrap", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.out.startsWith("Set property - WordWrap=True of Label1 is TVLNLabel\n"));
    // config.ini appearing in that folder shows the command worked in the program folder it was
    // given.
    EXPECT_TRUE(QFile::exists(tmp.path() + "/program/config.ini"));
    EXPECT_TRUE(bytesOf(tmp.path() + "/project/MainForm.vnf").contains("WordWrap=\"1\""));
}

} // namespace
