// The engine keeps parsed forms of lines and expressions by their text. Seeded random scripts
// run with those caches off and on must print the same lines, report the same errors (under
// the Ignore policy) and leave the same variables behind.
#include "randomscript_fixture.h"
#include "scriptengine_fixture.h"

#include "script/consolehost.h"
#include "script/executor.h"
#include "script/tvlnscript.h"
#include "script/values.h"
#include "text/strings.h"

#include <QRegularExpression>

namespace vrl::script::testing {
namespace {

struct Outcome {
    QStringList lines;       // messages and "Error: " lines, in order
    QStringList variables;   // the root scope's own variables after the run
};

Outcome run(const QString &source, bool caches)
{
    Outcome outcome;
    ConsoleRunHost host([&outcome](const QString &line) { outcome.lines << line; });
    TVLNScript script(&host);
    installExecutor(script.engine());
    script.engine().parseCaches.enabled = caches;
    script.setShowError(true);
    script.Script = splitLines(source);
    script.Compile();
    QString result;
    script.Run(-1, -1, result);
    ScriptEngine &e = script.engine();
    CurrentEngineScope current(e);
    TVarList *root = e.rootScope();
    for (int i = e.systemVariables().count(); i < root->count(); ++i) {
        PVariable v;
        root->GetAnonimVariable(root->nameAt(i), v);
        outcome.variables << root->nameAt(i) + u'=' + FormatVariable(v);
    }
    return outcome;
}

TEST(ParseCaches, RandomScriptsRunAlikeWithCachesOffAndOn)
{
    int lines = 0, errors = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        const QString source = randomScript(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + source.toStdString());
        const Outcome off = run(source, false);
        const Outcome on = run(source, true);
        ASSERT_EQ(on.lines, off.lines);
        ASSERT_EQ(on.variables, off.variables);
        lines += int(on.lines.size());
        errors += int(on.lines.filter(QRegularExpression(QStringLiteral("^Error: "))).size());
    }
    // The scripts print values and also fail now and then, as they should.
    EXPECT_GT(lines - errors, 400 * 5);
    EXPECT_GT(errors, 400);
}

// Texts with calls of user functions whose values are numbers, other texts or new calls, next
// to names and brackets, repeated, nested; functions with parameters left unbound, handed a
// reference, redefined and unregistered while they run: alike with the caches off and on.
TEST(ParseCaches, UserFunctionCallsRunAlikeWithCachesOffAndOn)
{
    const QString functions = QStringLiteral(
        "FUNCTION N($X){\n  MESSAGE('N' . $X)\n  RETURN $X\n}\n"
        "FUNCTION T($X){\n  RETURN 'T' . $X\n}\n"
        "FUNCTION C($X){\n  RETURN 'N(' . $X . ')'\n}\n"
        "FUNCTION TWO($A, $B){\n  RETURN $A . '/' . $B\n}\n"
        "FUNCTION FIB($N){\n  IF($N < 2){ RETURN $N }\n  RETURN FIB($N - 1) + FIB($N - 2)\n}\n"
        "FUNCTION SETREF(&$R){\n  $R = $R . '+'\n  RETURN 1\n}\n"
        "FUNCTION LOCAL($X){\n  $OUT = $LOCAL . '|' . $_VK_KEY . '|' . $X\n  $LOCAL = $X\n"
        "  IF($X > 1){ $_VK_KEY = $X }\n  RETURN $OUT\n}\n");
    const QStringList bodies = {
        "$V = N(1) + N(2)\nMESSAGE($V)",
        "$V = N(3) + N(3)\nMESSAGE($V)",
        "$V = N(-2) * N(1.5)\nMESSAGE($V)",
        "$V = N(1)N(2)\nMESSAGE($V)",
        "$V = N(12)(3)\nMESSAGE($V)",
        "$V = N(1) . A\nMESSAGE($V)",
        "$V = T(1) . T(2)\nMESSAGE($V)",
        "$V = C(4) + 1\nMESSAGE($V)",
        "$V = N(N(2) + 1) + N(1)\nMESSAGE($V)",
        "$V = TWO(1)\nMESSAGE($V)",
        "MESSAGE(TWO(1, 2))\nMESSAGE(TWO(3))\nMESSAGE(TWO())",
        "$V = TWO(1, N(2))\nMESSAGE($V)",
        "$V = FIB(12) + FIB(3)\nMESSAGE($V)",
        "$S = 'a'\n$V = SETREF(&$S) + SETREF(&$S)\nMESSAGE($V . $S)",
        "$V = N('TRUE') . N(7)\nMESSAGE($V)",
        "$V = (N(2)) + N($UNSET)\nMESSAGE($V)",
        "$V = N(1) + N(2\nMESSAGE($V)",
        "FOR($I=1,3){\n  $V = N($I) + N($I * 2)\n  MESSAGE($V)\n  FUNCTION N($X){\n    RETURN $X * 10\n  }\n}",
        "FOR($I=1,4){\n  MESSAGE(LOCAL($I))\n}\nMESSAGE(LOCAL(TWO(1)))",
        "$V = N(5) + T(1)\nUNREGISTER(\"N\")\n$W = N(5) + 1\nMESSAGE($V . ' ' . $W)",
    };
    for (const QString &body : bodies) {
        const QString source = functions + body + u'\n';
        SCOPED_TRACE(source.toStdString());
        const Outcome off = run(source, false);
        const Outcome on = run(source, true);
        EXPECT_EQ(on.lines, off.lines);
        EXPECT_EQ(on.variables, off.variables);
        EXPECT_FALSE(off.lines.isEmpty());
    }
}

// Numbers computed alone are stored without a text on the way, counters rewrite their own
// text, and arrays filled by index are read by position: alike with the caches off and on,
// also where a counter's text is shared by array elements and other variables, where indexes
// are decimals, negative, huge or fail, and where keys only look like numbers.
TEST(ParseCaches, NumbersAndArraysRunAlikeWithCachesOffAndOn)
{
    const QStringList sources = {
        "FOR($I=1020,1030){\n  $A[$I] = $I\n  $B[] = $I\n  $K = $I\n}\nMESSAGE($A[1025] . $B[3] . $K . $I)",
        "$T = 7\nFOR($I=1,3){\n  $T = $T * 1000 + $I\n  $C[$T % 5] = $T\n}\nMESSAGE($T . ' ' . #COUNT($C))",
        "FOR($I=0,9){\n  $A[$I] = $I * 3\n}\n$S = 0\nFOR($I=0,9){\n  $S = $S + $A[$I * 7 % 10]\n}\nMESSAGE($S)",
        "$A[0] = 'z'\n$A[1] = 'o'\nMESSAGE($A[0.5 * 2] . $A[1 / 2] . $A[-1] . $A[2 - 2] . $A[1e15] . #COUNT($A))",
        "$A[0] = 1\nMESSAGE($A[1 / 0])\nMESSAGE($A[0] + $A[0.1 + 0.2])",
        "$A['01'] = 'a'\n$A[1] = 'b'\n$A[0] = 'c'\nMESSAGE($A[1] . $A[0 + 1] . $A['01'] . $A[0])",
        "$A[0] = 'x'\n$A['k'] = 'y'\n$A[1] = 'z'\nMESSAGE($A[2 - 1] . $A[1] . #COUNT($A))\nCLEAR($A)\nMESSAGE($A[0 * 1] . #COUNT($A))",
        "$X = 10 / 4\n$Y = 1e20 * 3\n$Z = 0 - 0\n$W = 999999999999999 + 1\nMESSAGE($X . ' ' . $Y . ' ' . $Z . ' ' . $W)",
        "$X = 'abc'\n$X = $X + 1\nMESSAGE($X)\n$A[0] = 1\n$A = 2 + 3\nMESSAGE($A)",
        "GLOBAL $G\n$G = 1\nFOR($I=1,3){\n  $G = $G + $I\n  $H = $G\n}\nMESSAGE($G . ' ' . $H)",
        "FOR($I=5,1){\n  $A[$I] = $I - 1\n}\nMESSAGE($A[4] . #COUNT($A) . $I)",
    };
    for (const QString &source : sources) {
        SCOPED_TRACE(source.toStdString());
        const Outcome off = run(source + u'\n', false);
        const Outcome on = run(source + u'\n', true);
        EXPECT_EQ(on.lines, off.lines);
        EXPECT_EQ(on.variables, off.variables);
        EXPECT_FALSE(off.lines.isEmpty());
    }
}

// Values handed in as code make new texts all the time: the kept forms stay bounded, and a
// long text is read each time without being kept.
TEST_F(EngineFixture, KeptFormsStayBounded)
{
    installExecutor(engine);
    scope().SetVar("$A", "1");
    for (int i = 0; i < 3 * ParseCaches::FormsPerStore; ++i)
        ASSERT_EQ(EvaluateToString(QStringLiteral("$A+%1").arg(i)), QString::number(i + 1));
    const qsizetype held = engine.parseCaches.held();
    EXPECT_GT(held, 0);
    EXPECT_LE(held, 8 * ParseCaches::FormsPerStore);

    engine.parseCaches.clear();
    const QString longText = QStringLiteral("$A") + QStringLiteral("+1").repeated(ParseCaches::LongestText);
    EXPECT_EQ(EvaluateToString(longText), QString::number(1 + ParseCaches::LongestText));
    EXPECT_EQ(engine.parseCaches.held(), 0);
}

} // namespace
} // namespace vrl::script::testing
