/*
 * Checks the script layer's field helpers against tables of inputs and expected results. The
 * helpers cut out the nth separated parameter while brackets and quotes keep their separators,
 * count and split parameters, read the text inside a call's brackets, strip quotes, read
 * TAB-separated fields of compiled lines and find text outside quotes and groups. Each row goes
 * through q into one helper, and the failure message names the input. SplitParams is checked
 * against GetParam index by index, so the two must keep cutting alike.
 */
#include "script/fields.h"

#include <gtest/gtest.h>

using namespace vrl::script;

namespace {
// Turns the tables' UTF-8 literals into QString so results and expectations compare as the same
// type.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

TEST(Fields, GetParamCutsOutsideQuotesAndBrackets)
{
    struct Case {
        const char *text;
        // One-based: 0 and any index past the last field give an empty string, not an error.
        int n;
        char sep;
        // False strips the cut field's surrounding quote characters, as the 'a,b' and back-quote
        // rows show.
        bool keep;
        const char *expected;
    } cases[] = {
        {"a,(b,c),d", 1, ',', true, "a"},
        {"a,(b,c),d", 2, ',', true, "(b,c)"},
        {"a,(b,c),d", 3, ',', true, "d"},
        {"a,(b,c),d", 4, ',', true, ""},          // count + 1
        {"a,(b,c),d", 7, ',', true, ""},          // further on: empty as well
        {"a,(b,c),d", 0, ',', true, ""},
        {"$A[1,2],x", 1, ',', true, "$A[1,2]"},
        {"f(g(1,2),3),4", 1, ',', true, "f(g(1,2),3)"},
        {"'a,b',c", 1, ',', true, "'a,b'"},
        {"'a,b',c", 1, ',', false, "a,b"},
        {"\"x;y\";z", 2, ';', false, "z"},
        {"`a,b`,c", 1, ',', false, "a,b"},
        {"f(a,b", 1, ',', true, "f(a,b"},         // unclosed bracket runs to the end
        {"\"a,b", 1, ',', true, "\"a,b"},         // unclosed quote likewise
        {"f(')',x),y", 1, ',', true, "f(')',x),y"},  // quotes inside a group are not considered
        {"", 1, ',', true, ""},
        {"a\tb\tc", 2, '\t', true, "b"},
    };
    // Streaming the text and index into the message tells which row failed.
    for (const Case &c : cases)
        EXPECT_EQ(GetParam(q(c.text), c.n, QChar(c.sep), c.keep), q(c.expected)) << c.text << " #" << c.n;
}

// Only a bracket after A-Z or "_", or an element index, hides its separators from the count, so
// "a,(b,c),d" counts 4 here while GetParam finds 3 fields.
TEST(Fields, GetParamCountSkipsOnlyCallsAndElements)
{
    struct Case {
        const char *text;
        char sep;
        int expected;
    } cases[] = {
        {"", ',', 0},
        {"a", ',', 1},
        {"a,(b,c),d", ',', 4},  // a bare group is not skipped
        {"F(b,c)", ',', 1},
        {"f(b,c)", ',', 2},    // only A-Z or "_" before the bracket makes a call
        {"F_(b,c),d", ',', 2},
        {"$A[1,2]", ',', 1},
        {"a,b,", ',', 2},      // a separator at the very end counts nothing
        {"'a,b',c", ',', 2},
        {"$A=1;$B=2", ';', 2},
        {"x;;y", ';', 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetParamCount(q(c.text), QChar(c.sep)), c.expected) << c.text;
}

TEST(Fields, SplitParamsAgreesWithGetParam)
{
    const QString text = q("a,'b,c',F(d,e),$X[1,2],,g");
    const QStringList fields = SplitParams(text, u',');
    ASSERT_EQ(fields.size(), 6);
    // k runs from 1 because GetParam is one-based, and the empty field between ",," must still
    // come out as its own element.
    for (int k = 1; k <= fields.size(); ++k)
        EXPECT_EQ(fields.at(k - 1), GetParam(text, k, u',', true)) << k;
}

TEST(Fields, InBracketsAndBracketParams)
{
    struct Case {
        const char *text;
        const char *expected;
    } cases[] = {
        {"F(a,G(b),c)", "a,G(b),c"},
        {"F()", ""},
        {"F(a", ""},
        {"abc)", "abc"},   // no "(" reads from the start
        {")x(", ""},
        {"IF((1<2))", "(1<2)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetInBr(q(c.text)), q(c.expected)) << c.text;
    // The index counts fields inside the outer brackets: "CON($A,==,5)" gives "==" as field 2, and
    // field 3 of "F(a)" is a null QString.
    EXPECT_EQ(GetBracketParam(q("CON($A,==,5)"), 2, u',', true), q("=="));
    EXPECT_EQ(GetBracketParam(q("F('x',\"y\")"), 2, u',', false), q("y"));
    EXPECT_EQ(GetBracketParam(q("F(a)"), 3, u',', true), QString());
}

TEST(Fields, StripQuotes)
{
    struct Case {
        const char *text;
        const char *expected;
    } cases[] = {
        {"\"abc\"", "abc"},
        {"'abc", "abc"},
        {"`a`", "a"},
        {"'abc\"", "abc"},   // any quote character closes
        {"abc\"", "abc\""},  // nothing removed without a leading quote
        {"\"", ""},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripQuotes(q(c.text)), q(c.expected)) << c.text;
}

TEST(Fields, TabFields)
{
    const QString line = q("MESSAGE\t\"Hi\"\t'x'\t`y`\t5");
    struct Case {
        int n;
        // True makes 0 the command and 1 its first argument; false makes 1 the command.
        bool zeroBased;
        bool keep;
        const char *expected;
    } cases[] = {
        {0, true, true, "MESSAGE"},
        {1, false, true, "MESSAGE"},
        {1, true, true, "\"Hi\""},
        {1, true, false, "Hi"},
        {2, true, false, "x"},
        {3, true, false, "`y`"},  // a back quote at the end is no closing quote here
        {4, true, false, "5"},
        {5, true, false, ""},
        {-1, true, false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetTabField(line, c.n, c.zeroBased, c.keep), q(c.expected)) << c.n;

    // Counted with the command the line has 5 fields; counted as arguments only it has 4.
    EXPECT_EQ(CountTabFields(line, false), 5);
    EXPECT_EQ(CountTabFields(line, true), 4);
    EXPECT_EQ(CountTabFields(q("EXITAPP"), true), 0);   // no TAB: no argument
    EXPECT_EQ(CountTabFields(q("EXITAPP"), false), 1);
    // A TAB at the end makes one empty argument.
    EXPECT_EQ(CountTabFields(q("F\t"), true), 1);
}

TEST(Fields, PosOutsideQuotes)
{
    struct Case {
        const char *text;
        const char *search;
        // One-based position of the match's first character, 0 when it occurs only inside quotes
        // or groups or not at all: "$A[$I=1]=2" skips the indexed "=" and gives 9.
        int expected;
    } cases[] = {
        {"a=1", "=", 2},
        {"'x=y'=1", "=", 6},
        {"f(a=b)=c", "=", 7},
        {"=a", "=", 1},
        {"", "=", 0},
        {"abc", "=", 0},
        {"\"a=b\"", "=", 0},
        {"$A[$I=1]=2", "=", 9},
        {"F(1)", "(", 2},
        {"$A[1]", "[", 3},
        {"f('(')=1", "=", 7},      // quotes inside a group do not end it
        {"`a=b`", "=", 3},         // the back quote is not a quote here
        {"a==b", "==", 2},
        {"f(a", "=", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PosOutsideQuotes(q(c.text), q(c.search)), c.expected) << c.text << " / " << c.search;
}
