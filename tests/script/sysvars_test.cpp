// The system variables every scope is born with.
#include "scriptengine_fixture.h"

#include "script/sysvars.h"
#include "script/values.h"

#include <QDir>
#include <QSysInfo>

using namespace vrl::script;
using vrl::script::testing::EngineFixture;

namespace {

class SystemVariables : public EngineFixture {};

// The values come from RecordingScriptHost's fixed answers. The program path "/opt/app/Menu" gives
// "$PROG_DIR$" with a trailing slash and "$RESDIR$" without one. "$PROG_DIR$" is stored as text,
// "$USERNAME$" is computed on read, and "$_DIRS" is an array computed on read.
TEST_F(SystemVariables, FixedValuesFromTheHost)
{
    const std::pair<const char *, const char *> cases[] = {
        {"$PROG_DIR$", "/opt/app/"},
        {"$EXENAME$", "/opt/app/Menu"},
        {"$RESDIR$", "/opt/app/Res"},
        {"$CD_ROM$", "/"},
        {"$DESKTOP$", "/home/tester/folder0"},
        {"$FONTS$", "/home/tester/folder20"},
        {"$STARTUP$", "/home/tester/folder7"},
        {"$TEMP$", "/tmp/"},
        {"$USERNAME$", "tester"},
        {"$COMPUTERNAME$", "testbox"},
        {"$WINDOWS$", ""},
    };
    for (const auto &[name, value] : cases)
        EXPECT_EQ(scope().GetVarText(name), value) << name;
    EXPECT_EQ(scope().GetType("$PROG_DIR$"), TagText);
    EXPECT_EQ(scope().GetType("$USERNAME$"), TagFunc);
    EXPECT_EQ(scope().GetType("$_DIRS"), TagFuncArray);
}

// The drive root is taken from a backslash program path and keeps backslash separators.
TEST(SystemVariablesDrive, DriveRootOfAWindowsFolder)
{
    RecordingScriptHost host;
    host.programPathValue = "D:\\Menu\\Menu.exe";
    ScriptEngine engine(&host);
    EXPECT_EQ(engine.rootScope()->GetVarText("$CD_ROM$"), "D:\\");
    EXPECT_EQ(engine.rootScope()->GetVarText("$PROG_DIR$"), "D:\\Menu\\");
    EXPECT_EQ(engine.rootScope()->GetVarText("$RESDIR$"), "D:\\Menu\\Res");
}

TEST_F(SystemVariables, TheResourceFolderAsTheValuePickerWritesIt)
{
    // "$ResDir$\" and the resource's path, in any case, back-quoted or raw.
    EXPECT_EQ(EvaluateToString("`$ResDir$\\Sprites\\btn.png`"), "/opt/app/Res\\Sprites\\btn.png");
    // The "[]" raw form resolves the name just as the back-quoted form does, and a backslash right
    // after the name ends it.
    EXPECT_EQ(EvaluateToString("[]$RESDIR$\\Readme.txt"), "/opt/app/Res\\Readme.txt");
    EXPECT_EQ(EvaluateToString("$resdir$"), "/opt/app/Res");
}

// After the first reads, five fresh scopes answer from values already held, so the host's query
// counter does not move.
TEST_F(SystemVariables, PlatformValuesAreAskedOnce)
{
    scope().GetVarText("$USERNAME$");
    scope().GetVarText("$TEMP$");
    const int asked = host.platformQueries;
    for (int i = 0; i < 5; ++i) {
        TVarList *s = engine.PushScope();
        EXPECT_EQ(s->GetVarText("$USERNAME$"), "tester");
        EXPECT_EQ(s->GetVarText("$DESKTOP$"), "/home/tester/folder0");
        engine.PopScope();
    }
    EXPECT_EQ(host.platformQueries, asked);
}

// The provider runs on every read. The first "$_VK_KEY" read comes while reads is 0, so
// lowestKeyDown returns 0 and the value is "". After two date reads, reads is 2, so the key reads
// "65".
TEST_F(SystemVariables, ProvidersRunOnEveryRead)
{
    struct ClockHost : RecordingScriptHost {
        int reads = 0;
        QString dateText() override { return QString::number(++reads); }
        int lowestKeyDown() override { return reads > 1 ? 65 : 0; }
    } clock;
    ScriptEngine e(&clock);
    EXPECT_EQ(e.rootScope()->GetVarText("$_VK_KEY"), "");
    EXPECT_EQ(e.rootScope()->GetVarText("$_DATE"), "1");
    EXPECT_EQ(e.rootScope()->GetVarText("$_DATE"), "2");
    EXPECT_EQ(e.rootScope()->GetVarText("$_VK_KEY"), "65");
}

// Each read builds a new array, and the engine keeps only the latest one. The second read
// therefore lets the first array go, and the weak_ptr expires.
TEST_F(SystemVariables, DirsArrayIsNewOnEveryUseAndTheLastOneIsFreed)
{
    std::weak_ptr<TArrayList> first = scope().GetArray("$_DIRS");
    ASSERT_FALSE(first.expired());
    const auto second = scope().GetArray("$_DIRS");
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(second->GetItem("SENDTO"), "/home/tester/folder9");
    EXPECT_EQ(second->GetItem("RECENT"), "/home/tester/folder8");
    EXPECT_EQ(second->GetItem("HISTORY"), "/home/tester/folder34");
    EXPECT_EQ(second->keys.first(), "DESKTOP");
    EXPECT_EQ(second->Count(), specialFolderKeys().size());
}

// Storing "$_SYS"'s text in "$KEEP" makes "$KEEP" hold that array. The next "$_SYS" read replaces
// only the engine's copy, not "$KEEP"'s.
TEST_F(SystemVariables, ComputedArrayKeptByAVariableSurvivesTheNextUse)
{
    scope().SetVar("$KEEP", scope().GetVarText("$_SYS"));
    const auto kept = scope().GetArray("$KEEP");
    ASSERT_NE(kept, nullptr);
    scope().GetArray("$_SYS");
    EXPECT_EQ(scope().GetArray("$KEEP"), kept);
    EXPECT_EQ(kept->GetItem("TEMP"), "/tmp/");
    EXPECT_EQ(kept->keys, QStringList({"DIR", "TEMP", "LNG", "CONSOLE_CP", "COMMAND_LINE"}));
}

// "$_APPINFO" keys come in a fixed order, and PROCESS_ID agrees with "$_PROCESS_ID". "$_PARAMS"
// has at least one entry, with its first key "0".
TEST_F(SystemVariables, AppInfoAndParams)
{
    const auto info = scope().GetArray("$_APPINFO");
    EXPECT_EQ(info->keys, QStringList({"CURRENT_DIR", "PROCESS_ID", "PROCESS", "THREAD_ID", "THREAD"}));
    EXPECT_EQ(info->GetItem("PROCESS_ID"), scope().GetVarText("$_PROCESS_ID"));
    EXPECT_EQ(info->GetItem("CURRENT_DIR"), QDir::currentPath());
    const auto params = scope().GetArray("$_PARAMS");
    ASSERT_GE(params->Count(), 1);
    EXPECT_EQ(params->keys.first(), "0");
}

// Real machine answers, so most checks test only form or agreement with Qt.
TEST(DefaultHost, AnswersForThisMachine)
{
    ConsoleScriptHost host;
    EXPECT_FALSE(host.userName().isEmpty());
    EXPECT_EQ(host.computerName(), QSysInfo::machineHostName());
    EXPECT_TRUE(host.tempFolder().endsWith('/'));
    EXPECT_FALSE(host.programPath().isEmpty());
    EXPECT_EQ(host.specialFolder(10), "");   // the recycle bin has no folder
    EXPECT_EQ(host.objectPathValue("FORM1.X"), "%%none%%");
}

} // namespace
