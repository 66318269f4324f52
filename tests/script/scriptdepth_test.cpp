// Scripts that nest deeper than a stack holds end in "Stack overflow" and go on: blocks in
// blocks, calls inside loops, values inside values. The counts end them in the same place on
// every machine; a thread with a small stack ends them too, before its stack does.
#include "deepscripts.h"
#include "consolerun.h"

#include <QThread>

#include <gtest/gtest.h>

namespace vrl::script::testing {
namespace {

// The first error and the last line; a crash ends the test program instead.
void expectOverflowAndAfter(const QStringList &out)
{
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(out.first(), QStringLiteral("Error: Stack overflow")) << out.join(u'|').left(300).toStdString();
    EXPECT_EQ(out.last(), QStringLiteral("after"));
    EXPECT_EQ(out.count(QStringLiteral("Error: Stack overflow")), 1);
}

TEST(ScriptDepth, DeepShapesEndInStackOverflowAndTheScriptGoesOn)
{
    for (const DeepScript &s : deepScripts()) {
        SCOPED_TRACE(s.what);
        expectOverflowAndAfter(runConsole(s.text));
    }
}

// What stays below the counts runs as before.
TEST(ScriptDepth, NestingBelowTheBoundsRuns)
{
    EXPECT_EQ(runConsole(nestedLoops(300)), QStringList{QStringLiteral("after")});
    EXPECT_EQ(runConsole(nestedIndexes(40)), QStringList{QStringLiteral("after")});
    // Parentheses are taken innermost first, without recursion.
    EXPECT_EQ(runConsole(nestedParentheses(3000)), (QStringList{QStringLiteral("2"), QStringLiteral("after")}));
    EXPECT_EQ(runConsole(QStringLiteral("FUNCTION SUM($N){\nFOR($I=1,1){\nIF($N<=0){\nRETURN 0\n}\n}\n"
                                        "RETURN $N+SUM($N-1)\n}\nMESSAGE(SUM(200))")),
              QStringList{QStringLiteral("20100")});
}

// A thread with a small stack: the counts alone would let it overflow.
TEST(ScriptDepth, ASmallStackEndsInStackOverflowBeforeItRunsOut)
{
    QStringList out;
    std::unique_ptr<QThread> thread(QThread::create([&out] { out = runConsole(recursionInsideLoops(10)); }));
    thread->setStackSize(1024 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait(QDeadlineTimer(120000))) << "the script on the small stack to end";
    expectOverflowAndAfter(out);
}

} // namespace
} // namespace vrl::script::testing
