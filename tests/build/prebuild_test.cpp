#include "build/prebuild.h"

#include "build_fixture.h"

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

} // namespace
} // namespace vrl::test
