// A WHILE that governs nothing and an UNTIL without its REPEAT: the compiler refuses them with
// the line they stand on, and the executor raises the same error for lines compiled elsewhere
// instead of looping without end.
#include "consolerun.h"
#include "script/executor.h"
#include "script/loopblocks.h"
#include "script/preprocessor.h"
#include "script/tvlnscript.h"
#include "text/strings.h"

#include <gtest/gtest.h>

namespace vrl::script {
namespace {

// The compile error of a script, "" when it compiles.
QString refusalOf(const QString &text)
{
    QStringList lines = splitLines(text);
    try {
        CompileRefusingEndlessLoops(lines);
    } catch (const ECompileError &e) {
        return e.message();
    }
    return {};
}

TEST(LoopBlocks, TheCompilerRefusesALoopWithoutItsBlockNamingItsLine)
{
    const struct {
        const char *script;
        const char *refusal;
    } cases[] = {
        {"UNTIL($a == 1)", "REPEAT expected before UNTIL in line 1: \"UNTIL($a == 1)\""},
        {"$a = 0\n  UNTIL($a == 1)  \nMESSAGE(1)", "REPEAT expected before UNTIL in line 2: \"UNTIL($a == 1)\""},
        // A block that REPEAT does not open, after lines the compiler joins and splits.
        {"MESSAGE(1); MESSAGE(2)\n/* a\ncomment */\n$s = 1 +\n2\n{\nINC($a)\n}\nUNTIL($a >= 3)",
         "REPEAT expected before UNTIL in line 9: \"UNTIL($a >= 3)\""},
        {"WHILE($a < 1)", "Block expected after WHILE in line 1: \"WHILE($a < 1)\""},
        {"$x = 1\nIF($x == 1){\n  WHILE($x < 3)\n}\nMESSAGE(1)", "Block expected after WHILE in line 3: \"WHILE($x < 3)\""},
        {"WHILE($a < 1){\n}\nWHILE($b < 1)", "Block expected after WHILE in line 3: \"WHILE($b < 1)\""},
        // The loops a script may write.
        {"WHILE($k < 5){\n$k = $k + 2\n}", nullptr},
        {"WHILE($w < 3) $w = $w + 1", nullptr},
        {"WHILE($w < 3)\n  INC($w)", nullptr},
        {"REPEAT\n{\n$r = $r + 1\n}\nUNTIL($r >= 4)", nullptr},
        {"REPEAT {\n  INC($r)\n} UNTIL($r >= 3)", nullptr},
        {"REPEAT\n  INC($r)\nUNTIL($r >= 5)", nullptr},
        {"MESSAGE(\"WHILE\")\nMESSAGE(`UNTIL`)", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(refusalOf(QString::fromUtf8(c.script)).toStdString(), c.refusal ? c.refusal : "");
    }
}

// vrltool run's path: a refused script prints its error and runs nothing; lines that reach
// the executor without the compiler's check end in the error instead of spinning.
TEST(LoopBlocks, NothingSpins)
{
    EXPECT_EQ(testing::runConsole(QStringLiteral("MESSAGE(\"before\")\n$a = 0\nUNTIL($a == 1)\nMESSAGE(\"after\")")),
              QStringList{QStringLiteral("Error: REPEAT expected before UNTIL in line 3: \"UNTIL($a == 1)\"")});

    const struct {
        const char *script;
        const char *error;
    } compiledElsewhere[] = {
        {"$a = 0\nUNTIL($a == 1)\nMESSAGE(\"after\")", "Error: REPEAT expected before UNTIL"},
        {"FOR($i = 1, 1){\nWHILE($i < 5)\n}\nMESSAGE(\"after\")", "Error: Block expected after WHILE"},
    };
    QStringList out;
    ConsoleRunHost host([&out](const QString &line) { out.append(line); });
    for (const auto &c : compiledElsewhere) {
        SCOPED_TRACE(c.script);
        TVLNScript script(&host);
        installExecutor(script.engine());
        script.setShowError(true);
        script.Script = splitLines(QString::fromUtf8(c.script));
        PreprocessScript(script.Script);   // the compiler alone, as in a program built before the check
        ASSERT_GE(LoopWithoutBlock(script.Script), 0);
        out.clear();
        QString result;
        script.Run(-1, -1, result);
        EXPECT_EQ(out, (QStringList{QString::fromUtf8(c.error), QStringLiteral("after")}));
    }
}

} // namespace
} // namespace vrl::script
