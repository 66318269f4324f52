// One long line is evaluated in time that grows with its length: the shapes that used to rescan
// the line for each term (conditions joined by &&, a long sum, deeply nested parentheses) give
// their values at 100,000 terms well inside the test's time limit (bench/evaluators shows the
// growth). The parentheses of the arithmetic evaluator, taken in one pass, are replaced in the
// same order and with the same sharing of identical groups as rewriting the text does.
#include "consolerun.h"
#include "script/groupreduction.h"
#include "script/quotescan.h"
#include "text/exceptions.h"

#include <QStringList>

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

namespace vrl::script {
namespace {

using testing::runConsole;

QString joined(int terms, const QString &term, const QString &separator)
{
    return QStringList(terms, term).join(separator);
}

QString nested(int depth, const QString &inner)
{
    return QString(depth, u'(') + inner + QString(depth, u')');
}

TEST(LongLines, TermsAndNestingBy100000GiveTheirValues)
{
    const QString after = QStringLiteral("\nMESSAGE(\"after\")\n");
    for (const int n : {10000, 100000}) {
        SCOPED_TRACE(n);
        const struct {
            const char *what;
            QString script;
            QStringList out;
        } cases[] = {
            {"conditions joined by &&",
             QStringLiteral("IF(") + joined(n, QStringLiteral("(1==1)"), QStringLiteral("&&")) + QStringLiteral(") MESSAGE(\"yes\")") + after,
             {QStringLiteral("yes"), QStringLiteral("after")}},
            {"conditions joined by && with the last one false",
             QStringLiteral("IF(") + joined(n - 1, QStringLiteral("(1==1)"), QStringLiteral("&&"))
                 + QStringLiteral("&&(1==2)) MESSAGE(\"yes\")") + after,
             {QStringLiteral("after")}},
            {"conditions joined by ||, all false",
             QStringLiteral("$A = 1\nIF(") + joined(n, QStringLiteral("($A>1)"), QStringLiteral("||")) + QStringLiteral(") MESSAGE(\"yes\")") + after,
             {QStringLiteral("after")}},
            {"a sum of ones",
             QStringLiteral("$X = ") + joined(n, QStringLiteral("1"), QStringLiteral("+")) + QStringLiteral("\nMESSAGE($X)") + after,
             {QString::number(n), QStringLiteral("after")}},
            {"a sum of products and a difference",
             QStringLiteral("$A = 3\n$X = ") + joined(n, QStringLiteral("$A*2"), QStringLiteral("+")) + QStringLiteral("-1\nMESSAGE($X)") + after,
             {QString::number(6 * n - 1), QStringLiteral("after")}},
            {"a sum in nested parentheses",
             QStringLiteral("$X = ") + nested(n, QStringLiteral("1+1")) + QStringLiteral("\nMESSAGE($X)") + after,
             {QStringLiteral("2"), QStringLiteral("after")}},
            {"a condition in nested parentheses",
             QStringLiteral("IF(") + nested(n, QStringLiteral("1==1")) + QStringLiteral(") MESSAGE(\"yes\")") + after,
             {QStringLiteral("yes"), QStringLiteral("after")}},
            {"groups in groups, side by side",
             QStringLiteral("$X = ") + joined(n / 4, QStringLiteral("((1+1)*(2+(3)))"), QStringLiteral("+")) + QStringLiteral("\nMESSAGE($X)") + after,
             {QString::number(10 * (n / 4)), QStringLiteral("after")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            const QStringList out = runConsole(c.script);
            EXPECT_EQ(out, c.out) << out.join(u'|').left(300).toStdString();
        }
    }
}

// The position of each bracket of the text that stands outside quotes, as the evaluator sees it.
QList<qsizetype> bracketsOutsideQuotes(const QString &text, QChar bracket)
{
    QList<qsizetype> at;
    QuoteScan scan(false);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (scan.outside(text.at(i)) && text.at(i) == bracket)
            at.append(i);
    return at;
}

// The evaluator's own reading of the parentheses, written as plainly as it reads: the last "("
// outside quotes, the first ")" outside quotes after it, every identical group replaced by the
// value.
QString rewriteGroups(QString text, const std::function<QString(const QString &)> &evaluate)
{
    for (;;) {
        const QList<qsizetype> opens = bracketsOutsideQuotes(text, u'(');
        if (opens.isEmpty())
            return text;
        const qsizetype open = opens.back();
        const QList<qsizetype> closes = bracketsOutsideQuotes(text, u')');
        const auto close = std::find_if(closes.begin(), closes.end(), [open](qsizetype c) { return c > open; });
        if (close == closes.end())
            throw Exception(QStringLiteral("\"(\" expected but \")\" not found!"));
        const QString group = text.mid(open, *close - open + 1);
        text.replace(group, evaluate(group.mid(1, group.size() - 2)));
    }
}

// The result (or the error) and every inner text evaluated, in order. Each evaluation gives a
// value of its own, so a group evaluated once too often or too few times shows.
struct Reduction {
    QString result;
    QStringList evaluated;
    bool operator==(const Reduction &) const = default;
};

Reduction reduced(const QString &text, bool onePass)
{
    Reduction r;
    const auto evaluate = [&r](const QString &inner) {
        r.evaluated.append(inner);
        return QStringLiteral("v") + QString::number(r.evaluated.size());
    };
    try {
        r.result = onePass ? reduceGroups(text, evaluate) : rewriteGroups(text, evaluate);
    } catch (const Exception &e) {
        r.result = QStringLiteral("error: ") + e.message();
    }
    return r;
}

void PrintTo(const Reduction &r, std::ostream *os)
{
    *os << r.result.toStdString() << " after " << r.evaluated.join(QStringLiteral(" | ")).toStdString();
}

TEST(GroupReduction, SameGroupsInTheSameOrderAsRewritingTheText)
{
    const struct {
        const char *text;
        Reduction expected;
    } cases[] = {
        {"1+2", {"1+2", {}}},
        {"(1)*(1)", {"v1*v1", {"1"}}},
        // The group that the first replacement frees is read as a new text: evaluated again.
        {"((1))+(1)+(1)", {"v2+v1+v1", {"1", "v1"}}},
        // Groups freed by the same replacement are found together by the next one.
        {"((2))+((2))+(2)", {"v2+v2+v1", {"2", "v1"}}},
        {"(1+(2))*((2)+1)", {"v3*v2", {"2", "v1+1", "1+v1"}}},
        {"((1)(2))", {"v3", {"2", "1", "v2v1"}}},
        {"1)+(2", {"error: \"(\" expected but \")\" not found!", {}}},
        {"(1)+((2)", {"error: \"(\" expected but \")\" not found!", {"2"}}},
        {")(1))", {")v1)", {"1"}}},
        {"()", {"v1", {""}}},
        {"('x')+'y'+('x')", {"v1+'y'+v1", {"'x'"}}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(reduced(c.text, true), c.expected) << c.text;
        EXPECT_EQ(reduced(c.text, false), c.expected) << c.text;
    }

    std::mt19937 rng(5702);
    const QString pieces[] = {"(", "(", "(", ")", ")", ")", "1", "2", "+", "(1)", "(2)", "'", "'x'", "\""};
    std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1);
    std::uniform_int_distribution<int> length(0, 24);
    int quoted = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int n = length(rng); n > 0; --n)
            text += pieces[pick(rng)];
        if (!groupsReducibleInOnePass(text))
            continue;
        ASSERT_EQ(reduced(text, true), reduced(text, false)) << text.toStdString();
        quoted += text.contains(u'\'') || text.contains(u'"');
    }
    EXPECT_GT(quoted, 1000) << "texts with quotes and no bracket in them";
}

} // namespace
} // namespace vrl::script
