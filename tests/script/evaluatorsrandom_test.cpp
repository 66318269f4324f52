// Random texts through the evaluators: every outcome is a value or a script error, never a
// crash, a hang, a runaway recursion, or a NAN/INF value.
#include "scriptengine_fixture.h"

#include "script/expressions.h"
#include "script/values.h"

#include <random>

using namespace vrl::script;
using vrl::script::testing::EngineFixture;

namespace {

class EvaluatorsRandom : public EngineFixture {};

// Joins 1 to 12 pieces drawn from a fixed list of tokens, unbalanced brackets, quotes, call
// openings and a control character, so most results are malformed.
QString randomText(std::mt19937 &rng)
{
    static const QStringList pieces = {
        "1", "2", "0", "1.5", "1E-5", "$A", "$B", "$S", "$L[1]", "$L[$A]", "$S[2]", "TRUE", "FALSE",
        "+", "-", "*", "/", "%", "^", "(", ")", "[", "]", "<", ">", "=", "==", "!", "&&", "||",
        "'", "\"", "`", "'x'", "\"y\"", "#F(", "#G()", ",", ".", QString(QChar(0x15)), "\\$", "NEWX",
        "0X1F", "{", "}", "$O.P", "@0000",
    };
    std::uniform_int_distribution<int> length(1, 12);
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    QString text;
    for (int n = length(rng); n > 0; --n)
        text += pieces.at(pick(rng));
    return text;
}

TEST_F(EvaluatorsRandom, EveryTextGivesAValueOrAScriptError)
{
    scope().SetVar("$A", "1");
    scope().SetVar("$B", "TRUE");
    scope().SetVar("$S", "text");
    scope().UpdateArray("$L", {"a", "b"});
    // Odd-length call texts give "7", and even-length ones give the call text back, which drives
    // the evaluator into its repeating-call case.
    engine.functionEvaluator = [](const QString &call) { return call.size() % 2 ? QStringLiteral("7") : call; };

    // A fixed seed makes every run try the same 1500 texts.
    std::mt19937 rng(20261212);
    int values = 0, errors = 0;
    for (int i = 0; i < 1500; ++i) {
        const QString text = randomText(rng);
        // The same text goes through four entry points, each with its own parser path.
        for (int way = 0; way < 4; ++way) {
            try {
                QString value;
                switch (way) {
                case 0: value = EvaluateToString(text); break;
                case 1: value = EvaluateNumberText(text); break;
                case 2: value = BoolToText(EvaluateBoolean(text)); break;
                case 3: value = InterpolateText(text); break;
                }
                ++values;
                // Only the numeric path is checked for NAN or INF, since the other results are
                // texts or truth values.
                if (way == 1) {
                    EXPECT_FALSE(value.contains("NAN") || value.contains("INF")) << text.toStdString();
                }
            } catch (const vrl::Exception &) {
                ++errors;
            }
            // Whether the attempt gave a value or threw, both depth counters and the call list
            // must be empty again. ASSERT stops at the first leak, so one leak does not cascade
            // into later texts.
            ASSERT_EQ(engine.evaluationDepth, 0) << text.toStdString();
            ASSERT_EQ(engine.booleanDepth, 0) << text.toStdString();
            ASSERT_EQ(engine.currentCall().count(), 0);
        }
    }
    // Both outcomes must occur; otherwise the generator would be testing only one path.
    EXPECT_GT(values, 0);
    EXPECT_GT(errors, 0);
}

// Their time is measured by bench/evaluators; here a pass that grew out of bounds ends at the
// test's time limit.
TEST_F(EvaluatorsRandom, LongTextsGiveTheirValues)
{
    // 2000 ones joined by "+", then 500 nested parentheses, then 1500 parenthesised comparisons
    // joined by "&&". Each has a known value, so a pass that fails to finish ends at the time
    // limit instead.
    const QString sum = QStringList(2000, "1").join('+');
    EXPECT_EQ(EvaluateNumberText(sum), "2000");
    const QString nested = QString(500, '(') + "1" + QString(500, ')');
    EXPECT_EQ(EvaluateNumberText(nested), "1");
    QStringList terms;
    for (int i = 0; i < 1500; ++i)
        terms.append("(1<2)");
    EXPECT_TRUE(EvaluateBoolean(terms.join("&&")));
}

} // namespace
