#include "builder/prebuild.h"

#include "build_fixture.h"
#include "platform/colors.h"

#include <gtest/gtest.h>

namespace vrl::test {
namespace {

TEST(PreBuild, ReplaceConstants)
{
    const BuildConstants c{{"<Prog_Dir>", "", "Pi", "<Unpaired>"}, {"$Prog_Dir$", "empty", "3.14"}};
    struct Case {
        QString line, result;
    } cases[] = {
        {"Run(<prog_dir>\\a.exe)", "Run($PROG_DIR$\\a.exe)"},
        {"Message(\"<Prog_Dir>\")", "Message(\"<Prog_Dir>\")"},
        {"$x=PI*2 '<Prog_Dir>'", "$x=3.14*2 '<Prog_Dir>'"},
        {"<Unpaired>", "<Unpaired>"},   // no value for it: left alone
    };
    for (const Case &k : cases)
        EXPECT_EQ(ReplaceConstants(k.line, c), k.result) << k.line.toStdString();
}

TEST(PreBuild, ConstantsAreReplacedOnlyAsWholeNamesOutsideTheUsersText)
{
    const BuildConstants shipped = loadBuildConstants(QStringLiteral(VRL_DATA_DIR));
    const std::pair<const char *, const char *> lines[] = {
        // Inside a variable's name or a longer word a constant is no constant.
        {"$myclRedvar=1", "$myclRedvar=1"},
        {"$a=$vk_upper", "$a=$vk_upper"},
        {"$a=$x_clRed", "$a=$x_clRed"},
        {"$mtInfo$=2", "$mtInfo$=2"},
        {"Label_1.Caption=clRedish", "Label_1.Caption=clRedish"},
        {"Label_1.Caption=xclRed", "Label_1.Caption=xclRed"},
        {"Label_1.Caption=VK_F1x", "Label_1.Caption=VK_F1x"},
        {"Label_1.Caption=VK_F12", "Label_1.Caption=123"},
        {"Label_1.Caption=clRedЖ", "Label_1.Caption=clRedЖ"},
        {"Run(`x.exe`,SW_SHOWNORMAL)", "Run(`x.exe`,1)"},
        {"ShowForm(`Page2`,SW_SHOWMODAL)", "ShowForm(`Page2`,0)"},
        // Text in back quotes is the user's; the arguments beside it are replaced.
        {"Message(`Press VK_F1 clRed`,mtInfo)", "Message(`Press VK_F1 clRed`,1)"},
        {"Message(`mtInfo`,mtInfo)", "Message(`mtInfo`,1)"},
        {"$t=`SW_SHOW`.SW_SHOW", "$t=`SW_SHOW`.7"},
        {"Message('clRed',\"VK_F1\")", "Message('clRed',\"VK_F1\")"},
        // Alone, beside signs and brackets, any case, once or more.
        {"Label_1.Color=clRed", "Label_1.Color=255"},
        {"$k=VK_F1+vk_f2*(VK_LEFT)", "$k=112+113*(37)"},
        {"OnKeyUp(VK_F1)", "OnKeyUp(112)"},
        {"If($k==VK_RETURN){", "If($k==13){"},
        {"ShowForm(`Page2`,SW_SHOW) ShowForm(`Page3`,SW_SHOW)", "ShowForm(`Page2`,7) ShowForm(`Page3`,7)"},
        // A placeholder that is no name is replaced wherever it stands outside " and '.
        {"Run(<Prog_Dir>\\a.exe)", "Run($PROG_DIR$\\a.exe)"},
        {"Run(`<Prog_Dir>\\a.exe`,SW_SHOW)", "Run(`$PROG_DIR$\\a.exe`,7)"},
        {"Run(\"<Prog_Dir>\\a.exe\")", "Run(\"<Prog_Dir>\\a.exe\")"},
        // A quote never closed runs to the end of the script, as the compiler reads it.
        {"Message(`open,mtInfo)", "Message(`open,mtInfo)"},
    };
    for (const auto &[line, result] : lines)
        EXPECT_EQ(ReplaceConstants(QString::fromUtf8(line), shipped), QString::fromUtf8(result)) << line;
}

TEST(PreBuild, ConstantsAreReplacedInCodeAsTheCompilerReadsTheLines)
{
    const BuildConstants shipped = loadBuildConstants(QStringLiteral(VRL_DATA_DIR));
    struct Case {
        const char *what;
        QStringList lines, result;
    } cases[] = {
        {"a quote after a backslash does not close",
         {"Message(`Say \\`mtInfo\\` now`,mtInfo)"}, {"Message(`Say \\`mtInfo\\` now`,1)"}},
        {"nor open", {"$a=\\`mtInfo"}, {"$a=\\`1"}},
        {"back-quoted text runs on to the next line",
         {"Message(`first", "then mtInfo`,mtInfo)"}, {"Message(`first", "then mtInfo`,1)"}},
        {"so does a quote never closed", {"Message(`open,mtInfo)", "Message(mtInfo)"},
         {"Message(`open,mtInfo)", "Message(mtInfo)"}},
        {"an apostrophe in a comment opens nothing",
         {"/* it's */ Message(`Press mtInfo`,mtInfo)"}, {"/* it's */ Message(`Press mtInfo`,1)"}},
        {"nor in a comment over lines", {"(* it's", "mtInfo *) Message(`Press mtInfo`,mtInfo)"},
         {"(* it's", "mtInfo *) Message(`Press mtInfo`,1)"}},
        {"nor after //", {"// it's mtInfo", "Message(`Press mtInfo`,mtInfo) // don't mtInfo"},
         {"// it's mtInfo", "Message(`Press mtInfo`,1) // don't mtInfo"}},
        {"// inside quotes is no comment", {"Run(`http://host/mtInfo`,SW_SHOW)"}, {"Run(`http://host/mtInfo`,7)"}},
        {"an escaped double quote stays inside", {"Message(\"say \\\"mtInfo\\\" now\",mtInfo)"},
         {"Message(\"say \\\"mtInfo\\\" now\",1)"}},
        {"raw text runs to the end of its line", {"$p = []C:\\Docs\\clRed.txt", "$c = clRed"},
         {"$p = []C:\\Docs\\clRed.txt", "$c = 255"}},
        {"a placeholder in raw text is replaced", {"$p = []<Prog_Dir>\\clRed.txt"}, {"$p = []$PROG_DIR$\\clRed.txt"}},
        {"standing alone in code", {"If($k==VK_F1){", "Label_1.Color=clRed", "ShowForm(`P`,SW_SHOW)", "}"},
         {"If($k==112){", "Label_1.Color=255", "ShowForm(`P`,7)", "}"}},
    };
    for (const Case &c : cases) {
        QStringList lines = c.lines;
        ReplaceConstants(lines, shipped);
        EXPECT_EQ(lines, c.result) << c.what;
    }
}

TEST(PreBuild, EnvironmentFolderPathsLeaveTheUsersBackslashesAlone)
{
    EnvironmentFolders env;
    env.names = {"%Pics%"};
    env.paths = {"C:\\Media\\Pics\\"};
    struct Case {
        QStringList lines, result;
    } cases[] = {
        {{"Message(`\\\\server\\share\\setup.exe`)", "Run(%pics%a.exe)"},
         {"Message(`\\\\server\\share\\setup.exe`)", "Run([]$Prog_Dir$\\Data\\Pics\\a.exe)"}},
        {{"Run(`%Pics%a.exe`) Run(`\\\\server\\a.exe`)"},
         {"Run(`[]$Prog_Dir$\\Data\\Pics\\a.exe`) Run(`\\\\server\\a.exe`)"}},
        // In double quotes, also when they were opened on the line before, the inserted
        // backslash stays doubled.
        {{"$a=\"x", "%Pics%a.exe\" . `\\\\b`"}, {"$a=\"x", "[]$Prog_Dir$\\Data\\\\Pics\\a.exe\" . `\\\\b`"}},
    };
    for (const Case &c : cases) {
        QStringList lines = c.lines;
        ReplaceEnvironmentFolders(lines, env);
        EXPECT_EQ(lines, c.result) << c.lines.join(u'|').toStdString();
    }
}

TEST(PreBuild, EnvironmentFolderNamesBecomePathsBelowTheProgram)
{
    EnvironmentFolders env;
    env.names = {"%Pics%"};
    env.paths = {"C:\\Media\\Pics\\"};
    env.dataFolderName = "Data";
    EXPECT_EQ(ReplaceEnvironmentFolders("Run(%pics%a.exe)", env), "Run([]$Prog_Dir$\\Data\\Pics\\a.exe)");
    EXPECT_EQ(ReplaceEnvironmentFolders("Message(\"%PICS%\")", env), "Message(\"[]$Prog_Dir$\\Data\\\\Pics\\\")");
    EXPECT_EQ(ReplaceEnvironmentFolders("no name here", env), "no name here");
}

TEST(PreBuild, PrepareBuildCodeListReadsTheShippedConstants)
{
    BuildFixture f;   // its program folder carries data/Temples/Consts.lst
    InstallBuildPrePass(f.programDir);
    ResetBuildConstants();
    // The message kinds the event editor's message action writes become MESSAGE's numbers.
    QStringList lines = {"Run(<Prog_Dir>\\setup.exe)", "Image(%Pics%x.png)", "Message(`Hi`,mtInfo)",
                         "Message(`a`,mtEmpty)", "Message(`b`,MTERROR)", "Message(`c`,mtWarning)",
                         "Message(`d`,mtConfir)"};
    RunPrepareBuildCodeList(lines);   // as the form-file writer calls it
    EXPECT_EQ(lines, QStringList({"Run($PROG_DIR$\\setup.exe)", "Image([]$Prog_Dir$\\Data\\Pics\\x.png)",
                                  "Message(`Hi`,1)", "Message(`a`,0)", "Message(`b`,2)", "Message(`c`,3)",
                                  "Message(`d`,4)"}));
    // Read once per run: a changed file is not seen again.
    BuildFixture::put(f.program("Temples/Consts.lst"), "[Consts]\r\n1=\"a\"\r\n[Vals]\r\n1=\"b\"\r\n");
    QStringList again = {"<Prog_Dir>a"};
    PrepareBuildCodeList(again);
    EXPECT_EQ(again.first(), "$PROG_DIR$a");
    ResetBuildConstants();
}

TEST(PreBuild, ShippedConstantsGiveTheCommandsTheirOwnCodes)
{
    const BuildConstants shipped = loadBuildConstants(QStringLiteral(VRL_DATA_DIR));
    ASSERT_EQ(shipped.vals.size(), shipped.consts.size());

    const std::pair<const char *, const char *> lines[] = {
        // SHOWFORM shows without waiting and HIDEFORM hides only for 7; any other mode waits or closes.
        {"ShowForm(`Page2`,SW_SHOW)", "ShowForm(`Page2`,7)"},
        {"HideForm(`Page2`,sw_showmodal)", "HideForm(`Page2`,0)"},
        // LOADFORM: 1 the place, 2 the place and the size, other modes neither.
        {"LoadForm(`Page2`,LD_None)", "LoadForm(`Page2`,0)"},
        {"LoadForm(`Page2`,LD_XY)", "LoadForm(`Page2`,1)"},
        {"LoadForm(`Page2`,LD_XYWH)", "LoadForm(`Page2`,2)"},
        // The keys are the virtual-key codes $_VK_KEY gives.
        {"OnKeyUp(VK_F1)", "OnKeyUp(112)"},
        {"OnKeyUp(VK_F12)", "OnKeyUp(123)"},
        {"OnKeyUp(VK_24)", "OnKeyUp(135)"},
        {"OnKeyUp(VK_LEFT)", "OnKeyUp(37)"},
        {"OnKeyUp(VK_RETURN)", "OnKeyUp(13)"},
        {"Message(\"SW_SHOW stays in quotes\",mtInfo)", "Message(\"SW_SHOW stays in quotes\",1)"},
        // RUN and WINEXEC take the Windows show codes.
        {"Run(`x.exe`,SW_SHOWNORMAL)", "Run(`x.exe`,1)"},
        {"Run(`x.exe`,sw_maximize)", "Run(`x.exe`,3)"},
        {"WinExec(`setup.exe /quiet`,SW_HIDE)", "WinExec(`setup.exe /quiet`,0)"},
        {"WinExec(`calc.exe`,SW_MINIMIZE)", "WinExec(`calc.exe`,6)"},
    };
    for (const auto &[line, result] : lines)
        EXPECT_EQ(ReplaceConstants(QLatin1String(line), shipped), QLatin1String(result)) << line;

    // Every key of the event editor's key menu and of the key action's list is a number.
    QStringList keys = {"VK_RETURN", "VK_ESCAPE", "VK_SPACE", "VK_TAB", "VK_BACK", "VK_DELETE", "VK_INSERT",
                        "VK_HOME",   "VK_END",    "VK_PRIOR", "VK_NEXT", "VK_LEFT", "VK_RIGHT",  "VK_UP",
                        "VK_DOWN",   "VK_22",     "VK_23"};
    for (int f = 1; f <= 21; ++f)
        keys << QStringLiteral("VK_F%1").arg(f);
    for (const QString &key : keys) {
        bool number = false;
        ReplaceConstants(key, shipped).toInt(&number);
        EXPECT_TRUE(number) << key.toStdString();
    }

    // Every colour name the colour fields show becomes that colour's number.
    QList<TColor> colours = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray, clSilver,
                             clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite, clMoneyGreen, clSkyBlue,
                             clCream, clMedGray, clNone, clDefault};
    for (int i = 0; i <= 30; ++i)
        colours << systemColor(i);
    int named = 0;
    for (const TColor colour : colours) {
        const QString name = colorToString(colour);
        if (!name.startsWith(QLatin1String("cl")))
            continue;
        ++named;
        EXPECT_EQ(ReplaceConstants(QStringLiteral("Label_1.Color=") + name, shipped),
                  QStringLiteral("Label_1.Color=") + QString::number(colour))
            << name.toStdString();
    }
    EXPECT_EQ(named, 52);
}

} // namespace
} // namespace vrl::test
