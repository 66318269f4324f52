// The block executor, calls and statement commands with a recording host: the error policy,
// typed host arguments, scopes and the state a nested run must give back.
#include "script/calls.h"
#include "script/commandhost.h"
#include "script/executor.h"
#include "script/preprocessor.h"
#include "scriptengine_fixture.h"
#include "text/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QTemporaryDir>

namespace vrl::script::testing {
namespace {

// A recording host that also takes the statement commands' actions.
class CommandRecordingHost : public RecordingScriptHost, public ScriptCommandHost {
public:
    // Each command-host call adds one line of text here, and tests compare the whole list, order
    // included.
    QStringList actions;
    // The callbacks given to setTimer, kept so a test can fire a tick by hand and check the bool
    // it returns.
    std::vector<std::function<bool()>> ticks;

    void messageDialog(const QString &text, MessageKind kind) override
    {
        actions.append(QStringLiteral("dialog %1 %2").arg(int(kind)).arg(text));
    }
    void messageBeep(int64_t sound) override { actions.append(QStringLiteral("beep %1").arg(sound)); }
    void repaintActiveForm() override { actions.append(QStringLiteral("repaint")); }
    void closeForms() override { actions.append(QStringLiteral("close")); }
    void minimizeApplication() override { actions.append(QStringLiteral("minimize")); }
    void winExec(const QString &command, int64_t show) override
    {
        actions.append(QStringLiteral("winexec %1 %2").arg(command).arg(show));
    }
    void shellExecute(const QString &file, const QString &parameters, int64_t show) override
    {
        // The file, parameters and show value are joined by "|", so an empty parameter text shows
        // as "||".
        actions.append(QStringLiteral("shell %1|%2|%3").arg(file, parameters).arg(show));
    }
    void showWindow(int64_t handle, int64_t show) override
    {
        actions.append(QStringLiteral("showwindow %1 %2").arg(handle).arg(show));
    }
    void hideForm(const QString &name, int64_t mode) override
    {
        actions.append(QStringLiteral("hideform %1 %2").arg(name).arg(mode));
    }
    void showForm(const QString &name, int64_t mode) override
    {
        actions.append(QStringLiteral("showform %1 %2").arg(name).arg(mode));
    }
    void loadForm(const QString &name, int64_t mode) override
    {
        actions.append(QStringLiteral("loadform %1 %2").arg(name).arg(mode));
    }
    void setTimer(const QString &text, int64_t interval, bool oneShot, std::function<bool()> tick) override
    {
        actions.append(QStringLiteral("timer %1 %2 %3").arg(text).arg(interval).arg(oneShot));
        ticks.push_back(std::move(tick));
    }
};

// Members are built in declaration order: host before engine, which receives its address, and
// current after engine, which it is given. The constructor then installs the executor on that
// engine.
class ExecutorTest : public ::testing::Test {
protected:
    CommandRecordingHost host;
    ScriptEngine engine{&host};
    CurrentEngineScope current{engine};

    ExecutorTest() { installExecutor(engine); }

    // Splits the source and preprocesses it in place, giving the compiled lines a test hands to
    // the engine or inspects.
    static QStringList compiled(const QString &source)
    {
        QStringList lines = splitLines(source);
        PreprocessScript(lines);
        return lines;
    }
    // Runs a script at the top level; gives the value of a top-level RETURN.
    QString run(const QString &source)
    {
        // Loads the source the same way every top-level run here does, then executes the whole
        // block. The status is kept in lastStatus for checks after the run.
        engine.SourceLines = compiled(source);
        engine.LoadCompiledLines();
        int status = 0;
        QString result;
        ExecuteBlock(status, -1, -1, false, true, result);
        lastStatus = status;
        return result;
    }
    QString var(const QString &name) { return engine.currentScope()->GetVarText(name); }

    // StatusStop after an Abort answer, StatusNormal otherwise, as the error-policy cases expect.
    int lastStatus = 0;
};

// FOOBAR, the middle line, is an unknown command. host.answers queues the replies to the error
// dialogs. Two Retry answers followed by Ignore give 3 dialogs before "b" runs, and Abort stops
// before "b". The host is shared across cases, so its lists are cleared each time.
TEST_F(ExecutorTest, ErrorPolicyPerLine)
{
    struct Case {
        const char *name;
        bool showError;
        std::vector<ErrorChoice> answers;
        int dialogs;
        const char *messages;
    };
    const Case cases[] = {
        {"ShowError off skips the line", false, {}, 0, "a|b"},
        {"Ignore goes on with the next line", true, {ErrorChoice::Ignore}, 1, "a|b"},
        {"Retry runs the line again", true, {ErrorChoice::Retry, ErrorChoice::Retry, ErrorChoice::Ignore}, 3, "a|b"},
        {"Abort ends the script", true, {ErrorChoice::Abort}, 1, "a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.clear();
        host.errors.clear();
        host.answers.assign(c.answers.begin(), c.answers.end());
        engine.showError = c.showError;
        run(QStringLiteral("MESSAGE(\"a\")\nFOOBAR\nMESSAGE(\"b\")"));
        EXPECT_EQ(host.errors.size(), c.dialogs);
        EXPECT_EQ(host.messages.join(u'|'), QString::fromLatin1(c.messages));
        // Only the case whose single answer is Abort expects StatusStop.
        EXPECT_EQ(lastStatus, c.answers.size() == 1 && c.answers[0] == ErrorChoice::Abort ? StatusStop : StatusNormal);
    }
    ASSERT_FALSE(host.errors.isEmpty());
    EXPECT_EQ(host.errors.first(),
              QStringLiteral("Error: \r\nLine 1: \"FOOBAR\"\r\rError msg = 'Unknow command FOOBAR'"));
}

// FLAKY throws on its first two calls. Each Retry runs the same line again, so the third call
// succeeds after two dialogs and the next line runs once.
TEST_F(ExecutorTest, RetryRepeatsTheFailingLineUntilItSucceeds)
{
    int calls = 0;
    engine.RegisterHostFunction(QStringLiteral("FLAKY"), [&](HostCall &) {
        if (++calls < 3)
            throw EConvertError(QStringLiteral("not yet"));
    }, {});
    engine.showError = true;
    host.answers = {ErrorChoice::Retry, ErrorChoice::Retry};
    run(QStringLiteral("FLAKY()\nMESSAGE(\"after\")"));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(host.errors.size(), 2);
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("after")});
}

// Abort in a function body skips the body's remaining lines and returns to the caller. The caller
// goes on, and the run still ends with StatusNormal.
TEST_F(ExecutorTest, AbortInAFunctionBodyEndsTheFunctionOnly)
{
    engine.showError = true;
    host.answers = {ErrorChoice::Abort};
    run(QStringLiteral("FUNCTION F(){\nFOOBAR\nMESSAGE(\"rest of body\")\n}\nF()\nMESSAGE(\"caller goes on\")"));
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("caller goes on")});
    EXPECT_EQ(lastStatus, StatusNormal);
}

// By position, the nine kinds decide which type each argument arrives as, as the checks below
// show. The script passes eight arguments, so the ninth arrives invalid. The fifth and sixth kinds
// give handles the host can write through.
TEST_F(ExecutorTest, HostProceduresReceiveTypedArguments)
{
    QList<QVariant> seen;
    engine.RegisterHostFunction(QStringLiteral("PROBE"), [&](HostCall &call) {
        seen = call.args;
        // Writing through the by-reference handle changes the script's variable.
        if (const auto ref = call.args.value(5).value<VariableArg>(); ref.value.cell)
            ref.value.cell->text = QStringLiteral("written by host");
        // Writing key "k" through the array handle is what later lets the script read "v" as $E.
        if (const auto array = call.args.value(4).value<ArrayArg>().array)
            array->SetItem(QStringLiteral("k"), QStringLiteral("v"));
    }, {256, 2, 11, KindInt64, 1004, 1006, 1010, 999, 256});
    run(QStringLiteral("$T=\"x\"\nPROBE($T.\"y\", 1.5*2, 1<2, 7*3, $NEWARRAY, $NEWVAR, \"4%\", $T)\n$E=$NEWARRAY[\"k\"]"));
    ASSERT_EQ(seen.size(), 9);
    EXPECT_EQ(seen[0].typeId(), QMetaType::QString);
    EXPECT_EQ(seen[0].toString(), QStringLiteral("xy"));
    EXPECT_EQ(seen[1].typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(seen[1].toDouble(), 3.0);
    EXPECT_EQ(seen[2].typeId(), QMetaType::Bool);
    EXPECT_TRUE(seen[2].toBool());
    EXPECT_EQ(seen[3].typeId(), QMetaType::LongLong);
    EXPECT_EQ(seen[3].toLongLong(), 21);
    EXPECT_TRUE(seen[4].canConvert<ArrayArg>());
    EXPECT_TRUE(seen[5].canConvert<VariableArg>());
    EXPECT_EQ(seen[6].toInt(), 4);
    EXPECT_EQ(seen[7].toString(), QStringLiteral("$T"));   // any other kind: as written
    EXPECT_FALSE(seen[8].isValid());                       // a missing argument arrives empty
    EXPECT_EQ(var(QStringLiteral("$NEWVAR")), QStringLiteral("written by host"));
    EXPECT_EQ(var(QStringLiteral("$E")), QStringLiteral("v"));
}

// A host value function whose result is the bool true gives the text TRUE. Called as a plain
// statement it still runs, so calls reaches 2.
TEST_F(ExecutorTest, HostFunctionsGiveTruthTextsAndWorkAsStatements)
{
    int calls = 0;
    engine.RegisterHostValueFunction(QStringLiteral("ISREADY"), [&](HostCall &call) {
        ++calls;
        call.result = true;
    }, {});
    run(QStringLiteral("$R=ISREADY()\nISREADY()"));
    EXPECT_EQ(var(QStringLiteral("$R")), QStringLiteral("TRUE"));
    EXPECT_EQ(calls, 2);
}

// F recurses down to zero, and in each frame the FOOBAR line fails silently because showError is
// off. Each frame still returns its own $N, so F(3)=3 and F(2)=2. Afterwards the current scope is
// the root again at depth zero, and $N, which lived only in function scopes, is unset there.
TEST_F(ExecutorTest, ScopesAreBalancedAfterCallsRecursionAndErrors)
{
    engine.showError = false;
    run(QStringLiteral("FUNCTION F($N){\nIF($N>0){\n$X=F($N-1)\n}\nFOOBAR\nRETURN $N\n}\n$A=F(3)\n$B=F(2)"));
    EXPECT_EQ(var(QStringLiteral("$A")), QStringLiteral("3"));
    EXPECT_EQ(var(QStringLiteral("$B")), QStringLiteral("2"));
    EXPECT_EQ(engine.currentScope(), engine.rootScope());
    EXPECT_EQ(engine.scopeDepth(), 0);
    EXPECT_EQ(var(QStringLiteral("$N")), NilReference);
}

// CompiledLines is set directly, and STOPNOW throws EAbort from inside a CASE, inside a FOR,
// inside F. The abort passes out of ExecuteBlock, and every listed piece of state must be as
// before. That includes the outer compiled lines that calling F had replaced, the scope, the
// switch values, the call list, the call depth and the current command name.
TEST_F(ExecutorTest, ASilentAbortLeavesEveryPieceOfStateAsItWas)
{
    engine.RegisterHostFunction(QStringLiteral("STOPNOW"), [](HostCall &) { throw EAbort(QString()); }, {});
    const QStringList outer = compiled(QStringLiteral("FUNCTION F(){\nFOR($I=1,3){\nSWITCH($I){\nCASE 1:\nSTOPNOW()\n}\n}\n}\nF()"));
    engine.CompiledLines = outer;
    int status = 0;
    QString result;
    EXPECT_THROW(ExecuteBlock(status, -1, -1, false, true, result), EAbort);
    EXPECT_EQ(engine.CompiledLines, outer);
    EXPECT_EQ(engine.currentScope(), engine.rootScope());
    EXPECT_EQ(engine.scopeDepth(), 0);
    EXPECT_TRUE(engine.switchValues.isEmpty());
    EXPECT_EQ(engine.currentCall().count(), 0);
    EXPECT_EQ(CallDepthGuard::depth(), 0);
    EXPECT_TRUE(engine.currentCommandName.isEmpty());
}

// WAIT loads and runs a whole other script on the same engine from inside F. The outer run must
// still return from F, finish its loop and find H, which is defined after the loop, giving
// "inner|1|inner|2|outer function".
TEST_F(ExecutorTest, ANestedRunInsideAHostCallKeepsTheOuterLines)
{
    // What a timer does while a modal command waits: another script runs on the same engine.
    engine.RegisterHostFunction(QStringLiteral("WAIT"), [this](HostCall &) {
        engine.SourceLines = compiled(QStringLiteral("FUNCTION G(){\nRETURN \"inner\"\n}\nMESSAGE(G())"));
        engine.LoadCompiledLines();
        int status = 0;
        QString result;
        ExecuteBlock(status, -1, -1, false, true, result);
    }, {});
    run(QStringLiteral("FUNCTION F($A){\nWAIT()\nRETURN $A\n}\nFOR($I=1,2){\nMESSAGE(F($I))\n}\n"
                       "FUNCTION H(){\nRETURN \"outer function\"\n}\nMESSAGE(H())"));
    EXPECT_EQ(host.messages.join(u'|'), QStringLiteral("inner|1|inner|2|outer function"));
}

// Each statement maps to at most one host action. MESSAGE with kind 9, RUNWITH and LOADFORM
// without arguments give none. Omitted arguments take defaults: 5 for WINEXEC and EXEC, 1 for
// SHELLEXECUTE and 1 for LOADFORM. EXEC is recorded as winexec and HIDE as minimize.
TEST_F(ExecutorTest, StatementCommandsReachTheCommandHost)
{
    run(QStringLiteral("MESSAGE(\"i\", 1)\nMESSAGE(\"none\", 9)\nMESSAGE_BEEP(16)\nWINEXEC(\"prog a b\")\n"
                       "SHELLEXECUTE(\"doc.txt\", \"-p\")\nRUNWITH(\"only\")\nSHOWFORM(\"Form2\", 0)\n"
                       "LOADFORM(\"Form3\")\nLOADFORM()\nSHOWWINDOW(77, 5)\nEXEC\"x y\"\nREPAINT\nCLOSE\nHIDE"));
    EXPECT_EQ(host.actions, (QStringList{
        QStringLiteral("dialog 1 i"), QStringLiteral("beep 16"), QStringLiteral("winexec prog a b 5"),
        QStringLiteral("shell doc.txt|-p|1"), QStringLiteral("showform Form2 0"), QStringLiteral("loadform Form3 1"),
        QStringLiteral("showwindow 77 5"), QStringLiteral("winexec x y 5"), QStringLiteral("repaint"),
        QStringLiteral("close"), QStringLiteral("minimize")}));
}

// SETTIMEOUT records a one-shot timer and SETTIMER a repeating one, both with the call text
// TICK(). A one-shot tick returns false and a second call runs nothing, while repeating ticks
// return true. The count of 3 is one one-shot run plus two repeating runs, and $SELF ends up
// holding a script object.
TEST_F(ExecutorTest, TimersRunTheirFunctionTextAndAOneShotTimerEnds)
{
    run(QStringLiteral("FUNCTION TICK(){\nSTATIC $TICKS\nINC($TICKS)\n}\nSETTIMEOUT(TICK(), 10)\nSETTIMER(TICK(), 20)"));
    ASSERT_EQ(host.ticks.size(), 2u);
    EXPECT_EQ(host.actions.mid(0, 2),
              (QStringList{QStringLiteral("timer TICK() 10 1"), QStringLiteral("timer TICK() 20 0")}));
    EXPECT_FALSE(host.ticks[0]());
    EXPECT_FALSE(host.ticks[0]());   // freed after its first tick: nothing runs
    EXPECT_TRUE(host.ticks[1]());
    EXPECT_TRUE(host.ticks[1]());
    EXPECT_EQ(var(QStringLiteral("$TICKS")), QStringLiteral("3"));
    EXPECT_EQ(engine.currentScope()->GetType(QStringLiteral("$SELF")), TagScriptObject);
}

// The second SETTIMER leaves no variable naming the first timer, yet both fire. Three ticks give
// $TICKS 3.
TEST_F(ExecutorTest, ARunningTimerLivesOnWhenNoVariableRefersToIt)
{
    run(QStringLiteral("FUNCTION TICK(){\nSTATIC $TICKS\nINC($TICKS)\n}\nSETTIMER(TICK(), 10)\nSETTIMER(TICK(), 20)"));
    ASSERT_EQ(host.ticks.size(), 2u);
    EXPECT_TRUE(host.ticks[0]());
    EXPECT_TRUE(host.ticks[1]());   // $SELF now names the second timer, not the first
    EXPECT_TRUE(host.ticks[0]());
    EXPECT_EQ(var(QStringLiteral("$TICKS")), QStringLiteral("3"));
}

// Endless self-calls end in a single error dialog quoting 'Stack overflow'. The line after runs,
// and no scope is left open.
TEST_F(ExecutorTest, RecursionPastTheBoundIsAScriptError)
{
    engine.showError = true;
    run(QStringLiteral("FUNCTION DEEP($N){\nRETURN DEEP($N+1)\n}\nDEEP(1)\nMESSAGE(\"alive\")"));
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors.first().contains(QStringLiteral("'Stack overflow'"))) << host.errors.first().toStdString();
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("alive")});
    EXPECT_EQ(engine.scopeDepth(), 0);
}

// 300 levels stay under the bound: 300*301/2 = 45150.
TEST_F(ExecutorTest, RecursionWellBelowTheBoundWorks)
{
    run(QStringLiteral("FUNCTION SUM($N){\nIF($N<=0){\nRETURN 0\n}\nRETURN $N+SUM($N-1)\n}\n$S=SUM(300)"));
    EXPECT_EQ(var(QStringLiteral("$S")), QStringLiteral("45150"));
}

// RETURN from a CASE inside SWITCH inside FOR ends the whole run at $I=3 and becomes the run's
// result, so the MESSAGE after the loop never runs.
TEST_F(ExecutorTest, ReturnInsideLoopAndSwitchReachesTheRun)
{
    EXPECT_EQ(run(QStringLiteral("FOR($I=1,5){\nSWITCH($I){\nCASE 3:\nRETURN \"three\"\n}\n}\nMESSAGE(\"not here\")")),
              QStringLiteral("three"));
    EXPECT_TRUE(host.messages.isEmpty());
}

// $PAD=1 puts F one line into the script, so numbers counted from the script would differ from
// numbers counted from the body. The body's brace and case lines hold numbers counted from the
// body's first line. F(2) must reach its CASE 2 and F(3) must run the WHILE up to 5, which needs
// those numbers right.
TEST_F(ExecutorTest, UserFunctionBodiesAreRenumbered)
{
    run(QStringLiteral("$PAD=1\nFUNCTION F($A){\nSWITCH($A){\nCASE 1:\nRETURN \"one\"\nCASE 2:\nRETURN \"two\"\n}\n"
                       "WHILE($A<5){\n$A=$A+1\n}\nRETURN $A\n}"));
    const int index = engine.FindUserFunction(QStringLiteral("F"));
    ASSERT_GE(index, 0);
    const UnitProcEx &f = engine.UserFunctionTable[size_t(index)];
    EXPECT_EQ(f.paramNames, QStringList{QStringLiteral("$A")});
    EXPECT_EQ(f.body.first(), QStringLiteral("\t\t$A"));
    EXPECT_EQ(f.body.at(1), QStringLiteral("{6"));
    EXPECT_EQ(f.body.at(2), QStringLiteral("\x0f") + QStringLiteral("4|1"));
    run(QStringLiteral("$X=F(2)\n$Y=F(3)"));
    EXPECT_EQ(var(QStringLiteral("$X")), QStringLiteral("two"));
    EXPECT_EQ(var(QStringLiteral("$Y")), QStringLiteral("5"));
}

// Each INCLUDE form records a frame of compiled lines instead of running them, so no message
// appears. The repeated INCLUDE_ONCE adds nothing, but INCLUDE adds the file again, giving two
// frames. The lower-case "message" line is stored compiled as "MESSAGE\t\"frame\"", and the
// missing file yields one error.
TEST_F(ExecutorTest, IncludePrefixFormsRecordCallFramesWithoutRunning)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = temp.filePath(QStringLiteral("frame.inc"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("message(\"frame\")\r\n");
    }
    engine.showError = true;
    run(QStringLiteral("INCLUDE_ONCE\"%1\"\nINCLUDE_ONCE\"%1\"\nINCLUDE\"%1\"\nINCLUDE_ONCE\"%2\"").arg(file, temp.filePath(QStringLiteral("none.inc"))));
    EXPECT_TRUE(host.messages.isEmpty());   // recorded, not run
    EXPECT_EQ(engine.frameNames, (QStringList{file, file}));
    ASSERT_EQ(engine.frames.size(), 2u);
    EXPECT_EQ(engine.frames[0], QStringList{QStringLiteral("MESSAGE\t\"frame\"")});
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors.first().contains(QStringLiteral("none.inc` can't include")));
}

// The ARRAY parameter makes $LIST an array in the caller, and the & parameter writes "v" back into
// $VALUE. The plain parameter is a copy, so $OTHER stays unset.
TEST_F(ExecutorTest, ByReferenceAndArrayParametersCreateTheCallersVariable)
{
    run(QStringLiteral("FUNCTION SETUP(ARRAY$L, &$V, $PLAIN){\n$L[]=\"a\"\n$V=\"v\"\n$PLAIN=\"p\"\n}\n"
                       "SETUP($LIST, $VALUE, $OTHER)"));
    EXPECT_EQ(engine.currentScope()->GetType(QStringLiteral("$LIST")), TagArray);
    EXPECT_EQ(var(QStringLiteral("$VALUE")), QStringLiteral("v"));
    EXPECT_EQ(var(QStringLiteral("$OTHER")), NilReference);   // by value: nothing comes back
}

// RUN makes the program's folder the current directory and asks the host to open the file with
// empty parameters and show 5. The test puts the old directory back itself, and it compares
// canonical paths so that a temporary path through a link still matches.
TEST_F(ExecutorTest, RunMovesToTheProgramsFolderAndOpensIt)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = temp.filePath(QStringLiteral("tool.sh"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString before = QDir::currentPath();
    run(QStringLiteral("RUN(\"%1\")").arg(file));
    const QString after = QDir::currentPath();
    QDir::setCurrent(before);
    EXPECT_EQ(QFileInfo(after).canonicalFilePath(), QFileInfo(temp.path()).canonicalFilePath());
    EXPECT_EQ(host.actions, QStringList{QStringLiteral("shell %1||5").arg(file)});
}

// A script made for Windows names the project's files with "\": RUN finds them all the same.
TEST_F(ExecutorTest, RunFindsAFileNamedWithBackslashesBelowTheBaseFolder)
{
    // RUN resolves the backslash name against engine.baseFolder and finds the real file
    // "Docs/Readme.txt" under it.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ASSERT_TRUE(QDir(temp.path()).mkpath(QStringLiteral("Docs")));
    const QString file = temp.filePath(QStringLiteral("Docs/Readme.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    engine.baseFolder = temp.path();
    const QString before = QDir::currentPath();
    run(QStringLiteral("RUN(\"Docs\\Readme.txt\")"));
    QDir::setCurrent(before);
    EXPECT_EQ(host.actions, QStringList{QStringLiteral("shell %1||5").arg(file)});
}

} // namespace
} // namespace vrl::script::testing
