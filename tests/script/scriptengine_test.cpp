// The engine frame: components and their engines, registries, constants, the error box,
// host calls and the guards that restore the engine state.
#include "scriptengine_fixture.h"

#include "script/tvlnscript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vrl::script;
using vrl::script::testing::EngineFixture;

namespace {

// Adds nothing to EngineFixture; the `Engine` name only groups these tests, and each still gets
// its own engine, made current, and its own recording host.
class Engine : public EngineFixture {};

// Building a TVLNScript makes its engine current at once. The engine is preloaded with the
// registry root names as constants holding decimal text, and with a FINDFILES procedure taking
// three parameter kinds. A fresh component reports no error box.
TEST(Component, CreatesItsEngineWithRegistryRootsAndFindFiles)
{
    RecordingScriptHost host;
    TVLNScript script(&host);
    ScriptEngine &e = script.engine();
    EXPECT_EQ(currentEngine(), &e);
    const std::pair<const char *, const char *> roots[] = {
        {"HKEY_CLASSES_ROOT", "2147483648"}, {"HKEY_CURRENT_USER", "2147483649"},
        {"HKEY_LOCAL_MACHINE", "2147483650"}, {"HKEY_USERS", "2147483651"},
        {"HKEY_PERFORMANCE_DATA", "2147483652"}, {"HKEY_CURRENT_CONFIG", "2147483653"},
        {"HKEY_DYN_DATA", "2147483654"}};
    // ASSERT_GE leaves the test at a missing name, so constantValue is never reached with a
    // negative index.
    for (const auto &[name, value] : roots) {
        const int i = e.FindConstant(name);
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(e.constantValue(i), value) << name;
    }
    const int f = e.FindHostProcedure("FINDFILES");
    ASSERT_GE(f, 0);
    // The cast is sound only because the ASSERT above has already ruled out -1.
    EXPECT_EQ(e.HostProcedureTable[size_t(f)].kinds, (ParamKinds{256, 1004, 256}));
    EXPECT_FALSE(script.ShowError());
}

// A second component gets an engine with no constants and no variables, so an undefined "$X" reads
// as "~0". Destroying it makes the first engine current again, and destroying the last component
// leaves no current engine.
TEST(Component, EachComponentOwnsItsEngine)
{
    RecordingScriptHost host;
    auto first = std::make_unique<TVLNScript>(&host);
    // The name is given in mixed case here and later found as "ONLY" and "only", so the second
    // engine's miss is not a matter of case.
    first->SetConst("Only", "first");
    first->GetVarList()->SetVar("$X", "1");
    {
        TVLNScript second(&host);
        EXPECT_EQ(currentEngine(), &second.engine());
        EXPECT_LT(second.engine().FindConstant("ONLY"), 0);
        EXPECT_EQ(second.GetVarList()->GetVarText("$X"), "~0");
    }
    // The second component's end leaves the first one's state alone and current again.
    EXPECT_EQ(currentEngine(), &first->engine());
    EXPECT_EQ(first->GetVarList()->GetVarText("$X"), "1");
    EXPECT_GE(first->engine().FindConstant("only"), 0);
    first.reset();
    // FreeRoutinesNeedAnEngine asserts this same null state at its start.
    EXPECT_EQ(currentEngine(), nullptr);
}

// The free function engine() throws a vrl::Exception when nothing is current. ADD_FAILURE is
// reached only if it returns.
TEST(Component, FreeRoutinesNeedAnEngine)
{
    ASSERT_EQ(currentEngine(), nullptr);
    try {
        engine();
        ADD_FAILURE();
    } catch (const vrl::Exception &e) {
        EXPECT_EQ(e.message(), "No script engine is running");
    }
}

// With an empty Script, Run never calls the block executor. With a script, Run copies Script into
// CompiledLines and BaseFolder into baseFolder, then calls the executor once for the whole range
// (-1, -1), not in a loop, with reset on. An exception from the executor does not leave Run.
TEST(Component, RunNeedsScriptAndSwallowsErrors)
{
    RecordingScriptHost host;
    TVLNScript script(&host);
    int runs = 0;
    // The stub writes its result before it throws, so the test sees that output written before the
    // error is kept.
    script.engine().blockExecutor = [&](int &, int start, int end, bool inLoop, bool reset, QString &result) {
        ++runs;
        EXPECT_EQ(start, -1);
        EXPECT_EQ(end, -1);
        EXPECT_FALSE(inLoop);
        EXPECT_TRUE(reset);
        result = "done";
        throw vrl::EConvertError("bad");
    };
    QString result;
    script.Run(-1, -1, result);
    EXPECT_EQ(runs, 0);   // nothing to run
    // A line already in the form that Compile produces (see the next test).
    script.Script = {"@S\t$A\t1"};
    script.BaseFolder = "/base";
    script.Run(-1, -1, result);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(result, "done");
    EXPECT_EQ(script.engine().CompiledLines, script.Script);
    EXPECT_EQ(script.engine().baseFolder, "/base");
}

// One source line holding two statements separated by ";" becomes two compiled lines, with the
// variable names upper-cased.
TEST(Component, CompileRewritesTheScriptInPlace)
{
    RecordingScriptHost host;
    TVLNScript script(&host);
    script.Script = {"$a = 1; $b = 2"};
    script.Compile();
    EXPECT_EQ(script.Script, QStringList({"@S\t$A\t1", "@S\t$B\t2"}));
}

// Three .txt files are created, one of them in "sub", along with one .dat file. The mask uses a
// backslash separator. With no second argument, or with TRUE, the search goes into "sub". With
// FALSE or "0" it stays in the mask's folder. The expected names come in name order even though
// b.txt was created before a.txt.
TEST(Component, FindFilesFillsTheArrayWithMatchingNames)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("sub");
    for (const char *name : {"b.txt", "a.txt", "c.dat", "sub/d.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    RecordingScriptHost host;
    TVLNScript script(&host);
    ScriptEngine &e = script.engine();
    const struct {
        QStringList args;
        QStringList found;
    } cases[] = {
        {{"$FILES"}, {"a.txt", "b.txt", "d.txt"}},
        {{"$FILES", "TRUE"}, {"a.txt", "b.txt", "d.txt"}},
        // FALSE: the mask's own folder only.
        {{"$FILES", "FALSE"}, {"a.txt", "b.txt"}},
        {{"$FILES", "0"}, {"a.txt", "b.txt"}},
    };
    for (const auto &c : cases) {
        // Seeding "$FILES" with "stale" shows that FINDFILES replaces the whole array instead of
        // adding to it.
        e.currentScope()->UpdateArray("$FILES", {"stale"});
        // The mask is wrapped in single quotes so it is evaluated as literal text. The scope
        // supplies the argument texts that CallHostProcedure reads.
        CallRecordScope record(e, QStringList{"'" + dir.path() + "\\*.txt'"} + c.args);
        e.CallHostProcedure(e.FindHostProcedure("FINDFILES"));
        EXPECT_EQ(e.currentScope()->GetArray("$FILES")->values, c.found) << c.args.join(' ').toStdString();
    }
}

// "Speed" and "SPEED" share one entry. "скорость" adds a second entry at index 1, and "СКОРОСТЬ"
// finds it, so case folding also covers Cyrillic.
TEST_F(Engine, SetConstReplacesWithoutRegardToCase)
{
    engine.SetConst("Speed", "1");
    engine.SetConst("SPEED", "2");
    engine.SetConst("скорость", "3");
    EXPECT_EQ(engine.constantCount(), 2);
    EXPECT_EQ(engine.constantValue(engine.FindConstant("speed")), "2");
    EXPECT_EQ(engine.FindConstant("СКОРОСТЬ"), 1);
    engine.AddConstant("speed", "later");   // a second entry that lookups never reach
    EXPECT_EQ(engine.constantValue(engine.FindConstant("SPEED")), "2");
}

// Both registries store names upper-cased and append duplicates. Lookup returns the first match,
// so the "beep" routine (which = 1) wins over the later "BEEP". Value functions are stored with a
// "#" prefix. Lookups compare names exactly.
TEST_F(Engine, RegistriesStoreUpperCaseNamesAndFindTheFirst)
{
    int which = 0;
    engine.RegisterHostFunction("beep", [&](HostCall &) { which = 1; }, {});
    engine.RegisterHostFunction("BEEP", [&](HostCall &) { which = 2; }, {});
    engine.RegisterHostValueFunction("twice", [](HostCall &) {}, {5});
    EXPECT_EQ(engine.FindHostProcedure("BEEP"), 0);
    EXPECT_EQ(engine.FindHostProcedure("beep"), -1);   // callers pass upper-case names
    EXPECT_EQ(engine.FindHostFunction("#TWICE"), 0);
    EXPECT_EQ(engine.FindHostFunction("TWICE"), -1);
    engine.CallHostProcedure(engine.FindHostProcedure("BEEP"));
    EXPECT_EQ(which, 1);
    // A name of 300 characters is cut to 255 when it is stored.
    engine.RegisterHostFunction(QString(300, u'x'), [](HostCall &) {}, {});
    EXPECT_EQ(engine.HostProcedureTable.back().name.size(), 255);
}

// The host's answers are mapped as Abort → 2, Retry → 1, Ignore → 0. Once the queued answers run
// out, the call returns 0 as well. Each of the four calls records its box text in host.errors.
TEST_F(Engine, ErrorBoxTextAndAnswers)
{
    host.answers = {ErrorChoice::Abort, ErrorChoice::Retry, ErrorChoice::Ignore};
    EXPECT_EQ(engine.ShowScriptError("@S\t$A\t1/0", "Floating point division by zero", 7), 2);
    EXPECT_EQ(engine.ShowScriptError("x", "m", 0), 1);
    EXPECT_EQ(engine.ShowScriptError("x", "m", 0), 0);
    EXPECT_EQ(engine.ShowScriptError("x", "m", 0), 0);   // the box closed: Ignore
    ASSERT_EQ(host.errors.size(), 4);
    // The box text is "Error: ", then CR LF, then "Line N: " with the line in double quotes, then
    // a lone CR, then the message in single quotes.
    EXPECT_EQ(host.errors.first(),
              "Error: \r\nLine 7: \"@S\t$A\t1/0\"\r\rError msg = 'Floating point division by zero'");
}

// The assertions show how each kind is passed. 256 gives evaluated text. 5 gives a double ("1+1.5"
// → 2.5). 11 gives a real bool. 1004 gives an ArrayArg sharing "$L". 1006 gives a VariableArg
// whose cell writes back to "$R". 777 gives the argument as written. 1010 turns "'12%'" into 12. A
// true result comes back as "TRUE".
TEST_F(Engine, HostArgumentsFollowTheirKinds)
{
    scope().SetVar("$T", "text");
    scope().UpdateArray("$L", {"a"});
    scope().SetVar("$R", "before");
    QList<QVariant> got;
    const auto routine = [&](HostCall &call) {
        got = call.args;
        // value<>() returns a copy of the wrapper, but the cell pointer it holds reaches "$R"'s
        // storage, so the write is visible in the scope.
        call.args[4].value<VariableArg>().value.cell->text = "written";   // by reference
        call.args[3].value<ArrayArg>().array->SetItem("new", "v");
        call.result = true;
    };
    // Eight kinds for seven arguments, so the last slot stays an invalid QVariant.
    const ParamKinds kinds{256, 5, 11, 1004, 1006, 777, 1010, 256};
    CallRecordScope record(engine, {"$T", "1+1.5", "1<2", "$L", "$R", "$T", "'12%'"});
    EXPECT_EQ(engine.CallHostFunction(routine, kinds), "TRUE");
    ASSERT_EQ(got.size(), 8);
    EXPECT_EQ(got[0].toString(), "text");
    EXPECT_DOUBLE_EQ(got[1].toDouble(), 2.5);
    EXPECT_EQ(got[2].typeId(), QMetaType::Bool);
    EXPECT_TRUE(got[2].toBool());
    EXPECT_EQ(got[5].toString(), "$T");   // other kinds: as written
    EXPECT_EQ(got[6].toInt(), 12);
    EXPECT_FALSE(got[7].isValid());        // no argument for it
    EXPECT_EQ(scope().GetVarText("$R"), "written");
    EXPECT_EQ(scope().GetArray("$L")->GetItem("new"), "v");
}

// Three arguments against one kind: the routine sees only one, and false comes back as "FALSE".
// With a list of ten kinds, the routine is not called at all and the result is "".
TEST_F(Engine, HostCallsIgnoreExtraArgumentsAndSkipTenKinds)
{
    int calls = 0;
    int seen = -1;
    const auto routine = [&](HostCall &call) {
        ++calls;
        seen = int(call.args.size());
        call.result = false;
    };
    CallRecordScope record(engine, {"1", "2", "3"});
    EXPECT_EQ(engine.CallHostFunction(routine, {256}), "FALSE");
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(engine.CallHostFunction(routine, ParamKinds(10, 256)), "");
    EXPECT_EQ(calls, 1);
}

// Every guard undoes its change when the exception unwinds the block: the line lists, the scope
// stack, the call record, the call frames and their names, the current line, the command name and
// the switch values.
TEST_F(Engine, GuardsRestoreStateWhenAnErrorLeaves)
{
    engine.CompiledLines = {"outer"};
    engine.SourceLines = {"source"};
    TVarList *root = engine.currentScope();
    try {
        CompiledLinesSwap lines(engine, {"inner"});
        SourceLinesSwap source(engine, {"inner source"});
        ScopeFrame frame(engine);
        CallRecordScope record(engine, {"a"});
        CallFrameScope callFrame(engine, "f", {"x"});
        // The two-argument form sets the new value now and puts the old one back at exit.
        StateRestore<int> line(engine.currentLine, 5);
        StateRestore<QString> command(engine.currentCommandName, "CMD");
        // The one-argument form only saves the current value, so the append below is undone at
        // exit.
        StateRestore<QStringList> switches(engine.switchValues);
        engine.switchValues.append("1");
        EXPECT_EQ(engine.currentLine, 5);
        EXPECT_EQ(engine.currentScope(), frame.scope());
        EXPECT_EQ(engine.scopeDepth(), 1);
        EXPECT_EQ(engine.currentCall().arg(1), "a");
        // Destructors run in reverse order, so this nested frame pops first and the depth falls
        // from 2 back to 0.
        ScopeFrame nested(engine);
        EXPECT_EQ(engine.scopeDepth(), 2);
        throw vrl::EConvertError("leaving");
    } catch (const vrl::Exception &) {
    }
    EXPECT_EQ(engine.CompiledLines, QStringList{"outer"});
    EXPECT_EQ(engine.SourceLines, QStringList{"source"});
    EXPECT_EQ(engine.currentScope(), root);
    EXPECT_EQ(engine.scopeDepth(), 0);
    EXPECT_EQ(engine.currentCall().count(), 0);
    EXPECT_TRUE(engine.frames.empty());
    EXPECT_TRUE(engine.frameNames.isEmpty());
    EXPECT_EQ(engine.currentLine, 0);
    EXPECT_EQ(engine.currentCommandName, "");
    EXPECT_TRUE(engine.switchValues.isEmpty());
}

// PushScope hands back the same TVarList for the same depth. Locals are cleared, but system
// variables such as "$PROG_DIR$" are present again. PopScope returns the new current scope, and
// popping at the root stays at the root.
TEST_F(Engine, ScopesAreReusedAndClearedPerDepth)
{
    TVarList *first = engine.PushScope();
    first->SetVar("$LOCAL", "1");
    EXPECT_EQ(engine.PopScope(), engine.rootScope());
    TVarList *again = engine.PushScope();
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again->VarExists("$LOCAL"));
    EXPECT_TRUE(again->VarExists("$PROG_DIR$"));
    engine.PopScope();
    EXPECT_EQ(engine.PopScope(), engine.rootScope());   // never below the root
}

// Fifty argument texts are accepted. A fifty-first makes the constructor throw, and errorOf
// returns that message.
TEST_F(Engine, CallRecordsAreLimitedToFiftyArguments)
{
    EXPECT_NO_THROW(CallRecordScope(engine, QStringList(50, "x")));
    EXPECT_EQ(errorOf([&] { CallRecordScope r(engine, QStringList(51, "x")); }),
              "Too many arguments: a call takes at most 50");
}

} // namespace
