// vrltool action-fields and action-line: the fixed action dialogs opened, set and confirmed
// from the command line.
#include "typical_lines_fixture.h"
#include "vrltool_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vrl::test::TypicalLine;

namespace {

// Builds an action-line command for one data row: the magic-quotes flag as "1" or "0", the form
// name, an empty line to open, then one name=value argument per control, in the order the row
// lists them.
QStringList lineArgs(const TypicalLine &row, bool magic)
{
    QStringList args{"action-line", "--magic-quotes", magic ? "1" : "0", row.form, ""};
    for (const auto &[name, value] : row.controls)
        args << name + u'=' + value;
    return args;
}

// Each data row is built twice, with magic quotes on and off. The printed line must match the
// stored one. That line is then opened and confirmed unchanged, and it must come back the same.
TEST(ActionTool, EveryDialogBuildsItsLineAndKeepsIt)
{
    const QList<TypicalLine> rows = vrl::test::readTypicalLines(QStringLiteral(VRL_TYPICAL_LINES));
    // Stops the test at once if the data file yields a different number of rows, so a lost row
    // cannot quietly shrink the loop below.
    ASSERT_EQ(rows.size(), 38);
    for (const TypicalLine &row : rows) {
        for (bool magic : {true, false}) {
            // With magic quotes off, the expected line is the stored one passed through
            // withoutBackQuotes, so one data row serves both modes.
            const QString line = magic ? row.line : vrl::test::withoutBackQuotes(row.line);
            // Failure label such as "f_CopyFile quoted", so a broken row and mode can be told
            // apart.
            const std::string what = row.form.toStdString() + (magic ? " quoted" : " plain");
            VrltoolResult r = runVrltool(lineArgs(row, magic));
            EXPECT_EQ(r.exitCode, 0) << what << r.err.toStdString();
            // The tool prints exactly the line and one newline.
            EXPECT_EQ(QString::fromUtf8(r.out), line + u'\n') << what;
            // The round trip: opened on its line and confirmed, the line comes back.
            r = runVrltool({"action-line", "--magic-quotes", magic ? "1" : "0", row.form, line});
            EXPECT_EQ(r.exitCode, 0) << what;
            EXPECT_EQ(QString::fromUtf8(r.out), line + u'\n') << what;
        }
    }
}

TEST(ActionTool, FieldsShowTheOpenedLine)
{
    // Each case gives the action-fields arguments and the exact stdout, one name=value line per
    // control. A backslash in a value is printed as \x5C. Without --magic-quotes, the back quotes
    // are stripped from the field, as with the flag on. With "0" they stay in the field. The
    // lower-case form name in the first case must be found as well.
    const struct { QStringList args; const char *out; } cases[] = {
        {{"f_copyfile", "CopyFile(`C:\\a.txt`,D:\\b.txt,tcShellApi)"},
         "pr1_dlg_cm=C:\\x5Ca.txt\npr2_dlg_cm=D:\\x5Cb.txt\npr3_list=tcShellApi\n"},
        {{"--magic-quotes", "0", "f_CopyFile", "CopyFile(`a`,b,tcStream)"},
         "pr1_dlg_cm=`a`\npr2_dlg_cm=b\npr3_list=tcStream\n"},
        {{"f_Message", "Message(`a\\n\\rb`,mtConfir)"}, "pr1_memo_cm=a\\x5Cn\\x5Crb\npr2_list=mtConfir\n"},
        {{"f_XYWH", "Button_1.H=Button_2.X"}, "obj1_obj=Button_1\nls=Высота\npr2_dlg=Button_2.X\n"},
        {{"f_IfThen", "!(a=b)"}, "prms_dlg=a=b\nCheckBox1=TRUE\n"},
        {{"f_LineCode", "// note"}, "pr1_dlg=// note\n"},
        {{"f_Speed", "SETHSPEED()"}, "pr1_obj=\npr2_dlg=\np3_list=Горизонтальная\n"},
        {{"f_SetVar", ""}, "pr1_null=$\npr2_dlg=\n"},
    };
    for (const auto &c : cases) {
        // The subcommand is put in front of each case's own arguments.
        const VrltoolResult r = runVrltool(QStringList{"action-fields"} + c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(r.out), QString::fromUtf8(c.out)) << c.args.join(' ').toStdString();
    }
}

// --program-dir points the tool at a temporary folder. After confirming, the template from
// Temples/Scripts must be copied into Project/Package byte for byte, and the form's ini and
// config.ini must exist there.
TEST(ActionTool, ProgramFolderKeepsSettingsAndTemplates)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // mkpath creates both levels of the template path in one call.
    QDir().mkpath(dir.filePath("Temples/Scripts"));
    QFile script(dir.filePath("Temples/Scripts/f_NewFile.vlnsc"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // A marker content, compared byte for byte with the copy.
    script.write("NEWFILE");
    script.close();
    const VrltoolResult r =
        runVrltool({"action-line", "--program-dir", dir.path(), "f_NewFile", "", "pr1_dlg_cm=x.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "NewFile(`x.txt`)\n");
    QFile copy(dir.filePath("Project/Package/f_NewFile.vlnsc"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "NEWFILE");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Config/f_NewFile.ini")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("config.ini")));   // the global options (ToAll)
}

// Refusals: exit code 1 for messages the form itself gives (unknown form, empty variable name, bad
// boolean), and 2 for unknown controls, items or values and malformed command lines. In every case
// nothing reaches stdout.
TEST(ActionTool, RefusalsAndUsage)
{
    const struct { const char *command; QStringList args; int code; const char *err; } cases[] = {
        {"action-line", {"f_Nothing", ""}, 1, "ActionForm not found!"},
        {"action-fields", {"f_Nothing", "x"}, 1, "ActionForm not found!"},
        {"action-line", {"f_SetVar", "", "pr2_dlg=5"}, 1, "Please, enter the name of variable"},
        {"action-fields", {"f_WriteIni", "IniWrite(a,b,c,d,STRING,maybe)"}, 1, "'maybe' is not a valid boolean value"},
        {"action-line", {"f_CopyFile", "", "nothing=1"}, 2, "no control nothing"},
        {"action-line", {"f_CopyFile", "", "Label1=x"}, 2, "no control Label1"},
        {"action-line", {"f_CopyFile", "", "pr3_list=tcNone"}, 2, "no item"},
        {"action-line", {"f_XYWH", "", "ls=Depth"}, 2, "no item"},
        {"action-line", {"f_WriteIni", "", "pr6_check=yes"}, 2, "TRUE or FALSE"},
        {"action-line", {"f_CopyFile", "", "pr1_dlg_cm"}, 2, "usage"},
        {"action-line", {"--magic-quotes", "2", "f_CopyFile", ""}, 2, "usage"},
        {"action-line", {"--colour", "f_CopyFile", ""}, 2, "usage"},
        {"action-line", {"f_CopyFile"}, 2, "usage"},
        {"action-fields", {"f_CopyFile", "", "extra"}, 2, "usage"},
    };
    for (const auto &c : cases) {
        const VrltoolResult r = runVrltool(QStringList{QLatin1String(c.command)} + c.args);
        const std::string what = std::string(c.command) + " " + c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, c.code) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        // Only containment is checked, so text around the message in stderr may vary.
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QLatin1String(c.err))) << what << r.err.toStdString();
    }
}

} // namespace
