// The build's names (constants, environment folders) are put in where the compiler reads them:
// each event list compiles as if the user had written the values there by hand.
#include "builder/prebuild.h"

#include "build_fixture.h"
#include "platform/colors.h"
#include "script/preprocessor.h"

#include <gtest/gtest.h>

namespace vrl::test {
namespace {

QStringList compiled(QStringList lines)
{
    script::PreprocessScript(lines);
    return lines;
}

QStringList built(QStringList lines, const BuildConstants &constants, const EnvironmentFolders &folders = {})
{
    script::PreprocessScript(lines, BuildScriptNames(constants, folders));
    return lines;
}

const BuildConstants &shipped()
{
    static const BuildConstants constants = loadBuildConstants(QStringLiteral(VRL_DATA_DIR));
    return constants;
}

EnvironmentFolders picsFolder()
{
    EnvironmentFolders env;
    env.names = {"%Pics%"};
    env.paths = {"C:\\Media\\Pics\\"};
    return env;
}

// Source as written and as the user would write it with the values put in by hand.
struct ByHand {
    const char *what;
    QStringList lines, byHand;
};

void expectAsByHand(const ByHand &c, const BuildConstants &constants, const EnvironmentFolders &folders = {})
{
    EXPECT_EQ(built(c.lines, constants, folders), compiled(c.byHand)) << c.what;
}

TEST(PreBuild, ConstantsAndPlaceholders)
{
    const BuildConstants c{{"<Prog_Dir>", "", "Pi", "<Unpaired>"}, {"$Prog_Dir$", "empty", "3.14"}};
    const ByHand cases[] = {
        {"a placeholder, any case", {"Run(<prog_dir>\\a.exe)"}, {"Run($PROG_DIR$\\a.exe)"}},
        {"none in double quotes", {"Message(\"<Prog_Dir>\")"}, {"Message(\"<Prog_Dir>\")"}},
        {"a name in code, none in single quotes", {"$x=PI*2 . '<Prog_Dir>'"}, {"$x=3.14*2 . '<Prog_Dir>'"}},
        {"no value for it: left alone", {"Message(<Unpaired>)"}, {"Message(<Unpaired>)"}},
    };
    for (const ByHand &k : cases)
        expectAsByHand(k, c);
}

TEST(PreBuild, ConstantsAreReplacedOnlyAsWholeNamesOutsideTheUsersText)
{
    const ByHand cases[] = {
        // Inside a variable's name or a longer word a constant is no constant.
        {"a variable", {"$myclRedvar=1", "$a=$vk_upper", "$a=$x_clRed", "$mtInfo$=2"},
         {"$myclRedvar=1", "$a=$vk_upper", "$a=$x_clRed", "$mtInfo$=2"}},
        {"a longer word",
         {"Label_1.Caption=clRedish", "Label_1.Caption=xclRed", "Label_1.Caption=VK_F1x", "Label_1.Caption=clRedЖ"},
         {"Label_1.Caption=clRedish", "Label_1.Caption=xclRed", "Label_1.Caption=VK_F1x", "Label_1.Caption=clRedЖ"}},
        {"a longer constant", {"Label_1.Caption=VK_F12"}, {"Label_1.Caption=123"}},
        // Text in back quotes is the user's; the arguments beside it are replaced.
        {"back quotes", {"Message(`Press VK_F1 clRed`,mtInfo)", "Message(`mtInfo`,mtInfo)", "$t=`SW_SHOW`.SW_SHOW"},
         {"Message(`Press VK_F1 clRed`,1)", "Message(`mtInfo`,1)", "$t=`SW_SHOW`.7"}},
        {"double and single quotes", {"Message('clRed',\"VK_F1\")"}, {"Message('clRed',\"VK_F1\")"}},
        // Alone, beside signs and brackets, any case, once or more.
        {"in code", {"Label_1.Color=clRed", "$k=VK_F1+vk_f2*(VK_LEFT)", "OnKeyUp(VK_F1)", "If($k==VK_RETURN){", "}"},
         {"Label_1.Color=255", "$k=112+113*(37)", "OnKeyUp(112)", "If($k==13){", "}"}},
        {"twice on a line", {"ShowForm(`Page2`,SW_SHOW); ShowForm(`Page3`,SW_SHOW)"},
         {"ShowForm(`Page2`,7); ShowForm(`Page3`,7)"}},
        // A placeholder that is no name is replaced wherever it stands outside " and '.
        {"a placeholder", {"Run(`<Prog_Dir>\\a.exe`,SW_SHOW)", "Run(\"<Prog_Dir>\\a.exe\")", "$p = []<Prog_Dir>\\clRed.txt"},
         {"Run(`$PROG_DIR$\\a.exe`,7)", "Run(\"<Prog_Dir>\\a.exe\")", "$p = []$PROG_DIR$\\clRed.txt"}},
    };
    for (const ByHand &k : cases)
        expectAsByHand(k, shipped());
}

TEST(PreBuild, ConstantsAreReplacedWhereTheCompilerReadsCode)
{
    const ByHand cases[] = {
        {"a quote after a backslash does not close", {"Message(`Say \\`mtInfo\\` now`,mtInfo)"},
         {"Message(`Say \\`mtInfo\\` now`,1)"}},
        {"nor open", {"$a=\\`mtInfo"}, {"$a=\\`1"}},
        {"back-quoted text runs on to the next line", {"Message(`first", "then mtInfo`,mtInfo)"},
         {"Message(`first", "then mtInfo`,1)"}},
        {"so does a quote never closed", {"Message(`open,mtInfo)", "Message(mtInfo)"},
         {"Message(`open,mtInfo)", "Message(mtInfo)"}},
        {"an apostrophe in comments opens nothing",
         {"/* it's */ Message(`Press mtInfo`,mtInfo)", "(* it's", "mtInfo *) Message(mtInfo) // don't mtInfo"},
         {"Message(`Press mtInfo`,1)", "Message(1)"}},
        {"// inside quotes is no comment", {"Run(`http://host/mtInfo`,SW_SHOW)"}, {"Run(`http://host/mtInfo`,7)"}},
        {"an escaped double quote stays inside", {"Message(\"say \\\"mtInfo\\\" now\",mtInfo)"},
         {"Message(\"say \\\"mtInfo\\\" now\",1)"}},
        {"raw text runs to the end of its line", {"$p = []C:\\Docs\\clRed.txt", "$c = clRed"},
         {"$p = []C:\\Docs\\clRed.txt", "$c = 255"}},
    };
    for (const ByHand &k : cases)
        expectAsByHand(k, shipped());
}

TEST(PreBuild, EnvironmentFolderNamesBecomePathsBelowTheProgram)
{
    const EnvironmentFolders env = picsFolder();
    const ByHand cases[] = {
        {"in code, raw to the end of the line", {"Run(%pics%my file.exe)"}, {"Run([]$Prog_Dir$\\Data\\Pics\\my file.exe)"}},
        {"in back quotes", {"Run(`%Pics%a.exe`) Run(`\\\\server\\a.exe`)"},
         {"Run(`[]$Prog_Dir$\\Data\\Pics\\a.exe`) Run(`\\\\server\\a.exe`)"}},
        // In double quotes, also when they were opened on the line before, the inserted
        // backslash stays doubled; the user's own backslashes stay as written.
        {"in double quotes", {"$a=\"x", "%Pics%a.exe\" . `\\\\b`", "Message(\"%PICS%photo.jpg\")"},
         {"$a=\"x", "[]$Prog_Dir$\\Data\\\\Pics\\a.exe\" . `\\\\b`", "Message(\"[]$Prog_Dir$\\Data\\\\Pics\\photo.jpg\")"}},
        {"no name here", {"Message(`no name here`)"}, {"Message(`no name here`)"}},
    };
    for (const ByHand &k : cases)
        expectAsByHand(k, {}, env);
}

// A path ends in a backslash: written last in a text it would escape the closing quote and
// take every later line into the text.
TEST(PreBuild, EnvironmentFoldersLeaveTheTextClosed)
{
    const EnvironmentFolders env = picsFolder();
    const ByHand cases[] = {
        {"back quotes", {"$d = `%Pics%`", "Message(`%Pics%`, mtInfo)", "Message(2)"},
         {"$d = `[]$Prog_Dir$\\Data\\Pics\\[]`", "Message(`[]$Prog_Dir$\\Data\\Pics\\[]`, 1)", "Message(2)"}},
        {"double quotes", {"$d = \"%Pics%\"", "Message(2)"}, {"$d = \"[]$Prog_Dir$\\Data\\\\Pics\"", "Message(2)"}},
        {"single quotes", {"$d = '%Pics%'", "Message(2)"}, {"$d = '[]$Prog_Dir$\\Data\\\\Pics'", "Message(2)"}},
    };
    for (const ByHand &k : cases) {
        const QStringList lines = built(k.lines, shipped(), env);
        EXPECT_EQ(lines, compiled(k.byHand)) << k.what;
        EXPECT_EQ(lines.constLast(), "MESSAGE\t2") << k.what;
    }
}

TEST(PreBuild, PrepareBuildCodeListReadsTheShippedConstants)
{
    BuildFixture f;   // its program folder carries data/Temples/Consts.lst
    InstallBuildPrePass(f.programDir);
    ResetBuildConstants();
    ProjectEnvironmentFolders() = picsFolder();
    // The message kinds the event editor's message action writes become MESSAGE's numbers.
    QStringList lines = {"Run(<Prog_Dir>\\setup.exe)", "Image(%Pics%x.png)", "Message(`Hi`,mtInfo)",
                         "Message(`a`,mtEmpty)", "Message(`b`,MTERROR)", "Message(`c`,mtWarning)",
                         "Message(`d`,mtConfir)"};
    RunPrepareBuildCodeList(lines);   // as the form-file writer calls it
    EXPECT_EQ(lines, compiled({"Run($PROG_DIR$\\setup.exe)", "Image([]$Prog_Dir$\\Data\\Pics\\x.png)",
                               "Message(`Hi`,1)", "Message(`a`,0)", "Message(`b`,2)", "Message(`c`,3)",
                               "Message(`d`,4)"}));
    // Read once per run: a changed file is not seen again.
    BuildFixture::put(f.program("Temples/Consts.lst"), "[Consts]\r\n1=\"a\"\r\n[Vals]\r\n1=\"b\"\r\n");
    QStringList again = {"Run(<Prog_Dir>a)"};
    PrepareBuildCodeList(again);
    EXPECT_EQ(again, compiled({"Run($PROG_DIR$a)"}));
    ResetBuildConstants();
    ProjectEnvironmentFolders() = {};
    SetPrepareBuildCodeList({});
}

// The value the build gives a constant standing alone in code.
QString valueOf(const QString &name)
{
    const QStringList lines = built({QStringLiteral("$x=") + name}, shipped());
    return lines.size() == 1 ? lines.constFirst().section(u'\t', 2) : QString();
}

TEST(PreBuild, ShippedConstantsGiveTheCommandsTheirOwnCodes)
{
    ASSERT_EQ(shipped().vals.size(), shipped().consts.size());

    const ByHand cases[] = {
        // SHOWFORM shows without waiting and HIDEFORM hides only for 7; any other mode waits or closes.
        {"forms", {"ShowForm(`Page2`,SW_SHOW)", "HideForm(`Page2`,sw_showmodal)"},
         {"ShowForm(`Page2`,7)", "HideForm(`Page2`,0)"}},
        // LOADFORM: 1 the place, 2 the place and the size, other modes neither.
        {"LOADFORM", {"LoadForm(`Page2`,LD_None)", "LoadForm(`Page2`,LD_XY)", "LoadForm(`Page2`,LD_XYWH)"},
         {"LoadForm(`Page2`,0)", "LoadForm(`Page2`,1)", "LoadForm(`Page2`,2)"}},
        // The keys are the virtual-key codes $_VK_KEY gives.
        {"keys", {"OnKeyUp(VK_F1)", "OnKeyUp(VK_F12)", "OnKeyUp(VK_24)", "OnKeyUp(VK_LEFT)", "OnKeyUp(VK_RETURN)"},
         {"OnKeyUp(112)", "OnKeyUp(123)", "OnKeyUp(135)", "OnKeyUp(37)", "OnKeyUp(13)"}},
        {"quotes", {"Message(\"SW_SHOW stays in quotes\",mtInfo)"}, {"Message(\"SW_SHOW stays in quotes\",1)"}},
        // RUN and WINEXEC take the Windows show codes.
        {"RUN and WINEXEC",
         {"Run(`x.exe`,SW_SHOWNORMAL)", "Run(`x.exe`,sw_maximize)", "WinExec(`setup.exe /quiet`,SW_HIDE)",
          "WinExec(`calc.exe`,SW_MINIMIZE)"},
         {"Run(`x.exe`,1)", "Run(`x.exe`,3)", "WinExec(`setup.exe /quiet`,0)", "WinExec(`calc.exe`,6)"}},
    };
    for (const ByHand &k : cases)
        expectAsByHand(k, shipped());

    // Every key of the event editor's key menu and of the key action's list is a number.
    QStringList keys = {"VK_RETURN", "VK_ESCAPE", "VK_SPACE", "VK_TAB", "VK_BACK", "VK_DELETE", "VK_INSERT",
                        "VK_HOME",   "VK_END",    "VK_PRIOR", "VK_NEXT", "VK_LEFT", "VK_RIGHT",  "VK_UP",
                        "VK_DOWN",   "VK_22",     "VK_23"};
    for (int f = 1; f <= 21; ++f)
        keys << QStringLiteral("VK_F%1").arg(f);
    for (const QString &key : keys) {
        bool number = false;
        valueOf(key).toInt(&number);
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
        EXPECT_EQ(valueOf(name), QString::number(colour)) << name.toStdString();
    }
    EXPECT_EQ(named, 52);
}

} // namespace
} // namespace vrl::test
