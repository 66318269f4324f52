// The arithmetic and boolean evaluators and call substitution.
#include "scriptengine_fixture.h"

#include "script/expressions.h"
#include "script/values.h"

using namespace vrl::script;
using vrl::script::testing::EngineFixture;

namespace {

// Each test in this fixture starts with $A=2, $T="TRUE", $F="FALSE" and $W="word" in the current
// scope, and the engine constant TEN=10, so the tables below can use them.
class Evaluators : public EngineFixture {
protected:
    void SetUp() override
    {
        scope().SetVar("$A", "2");
        scope().SetVar("$T", "TRUE");
        scope().SetVar("$F", "FALSE");
        scope().SetVar("$W", "word");
        engine.SetConst("TEN", "10");
    }
};

// Each pair is an expression and the exact text EvaluateNumberText must give. The cases fix
// several rules. Operators of equal rank go left to right: "10-3-2" is 7-2=5, not 10-1=9. "^"
// binds tighter than "*": 2^3*2 is 8*2=16. "%" keeps the sign of its left operand: -7%3 is -1. A
// fractional operand still gives an integer remainder: 7.9%2 is 1. Results have 15 significant
// digits with trailing zeros dropped, and small or large values are written as "2E-5" or "3E20".
TEST_F(Evaluators, ArithmeticTable)
{
    const std::pair<const char *, const char *> cases[] = {
        {"10-3-2", "5"},
        {"8/2/2", "2"},
        {"2^3*2", "16"},
        {"2*3^2", "18"},
        {"12*3+2*3", "42"},
        {"-3-2", "-5"},
        {"3*-2", "-6"},
        {"7%3", "1"},
        {"-7%3", "-1"},
        {"7.9%2", "1"},
        {"1/3", "0.333333333333333"},
        {"1/3*3", "0.999999999999999"},   // the intermediate is carried with 15 digits
        {"2*(3+4)", "14"},
        {"(2+3)*(2+3)", "25"},
        {"-(2+3)", "-5"},
        {"2-(0-5)", "7"},
        {"((1+1)*(2+2))", "8"},
        {"1E-5*2", "2E-5"},
        {"1E-5+1E-5", "2E-5"},
        {"(1/100000)*3", "3E-5"},
        {"1.5E20*2", "3E20"},
        {"$A+1", "3"},
        {"$A*$A-$A", "2"},
        {"--$A", "2"},
        {"5+-$A", "3"},
        {"TEN*TEN", "100"},
        {"0X10+1", "17"},
        {"'4'+1", "5"},
        {"  12  ", "12"},
        {"0.1+0.2", "0.3"},
        {"2^0.5", "1.4142135623731"},
    };
    // Streaming the text after the check tags each failing case with its expression.
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(EvaluateNumberText(text), expected) << text;
}

// errorOf runs the lambda and gives the message of the script exception it throws. Division by
// zero in "/" and in "^" has its own message, separate from an invalid operation (0/0, the root of
// a negative). "%" by 0 or by 0.5 reports plain division by zero. A comma decimal is rejected
// here, though IsNumberText accepts it. An unset variable fails with the text it is replaced by,
// and a dangling operator leaves an empty operand.
TEST_F(Evaluators, ArithmeticErrors)
{
    const std::pair<const char *, const char *> cases[] = {
        {"1/0", "Floating point division by zero"},
        {"0/0", "Invalid floating point operation"},
        {"7%0", "Division by zero"},
        {"7%0.5", "Division by zero"},
        {"(0-4)^0.5", "Invalid floating point operation"},
        {"0^-1", "Floating point division by zero"},
        {"10^400", "Floating point overflow"},
        {"1,5", "'1,5' is not a valid floating point value"},
        {"$W+1", "'word' is not a valid floating point value"},
        {"$NONE+1", "'~0' is not a valid floating point value"},
        {"(1+2", "\"(\" expected but \")\" not found!"},
        {"1+", "'' is not a valid floating point value"},
    };
    for (const auto &[text, message] : cases)
        EXPECT_EQ(errorOf([&] { EvaluateArithmetic(text); }), message) << text;
}

// EvaluateInteger cuts toward zero: 7/2 = 3.5 gives 3 and -7/2 gives -3. A non-number, a division
// by zero and a value past integer range (1E300) all fail with one message quoting the expression.
TEST_F(Evaluators, IntegerRule)
{
    EXPECT_EQ(EvaluateInteger("7/2"), 3);
    EXPECT_EQ(EvaluateInteger("-7/2"), -3);
    EXPECT_EQ(EvaluateInteger("@0000+1"), 1);
    EXPECT_EQ(EvaluateInteger("$A*3"), 6);
    EXPECT_EQ(errorOf([] { EvaluateInteger("abc"); }), "`abc` has an no integer of the result");
    EXPECT_EQ(errorOf([] { EvaluateInteger("1/0"); }), "`1/0` has an no integer of the result");
    EXPECT_EQ(errorOf([] { EvaluateInteger("1E300"); }), "`1E300` has an no integer of the result");
}

// functionEvaluator answers each call text in place of the host; randoms counts how often
// #RANDOM(100) is really evaluated.
TEST_F(Evaluators, CallSubstitution)
{
    int randoms = 0;
    engine.functionEvaluator = [&](const QString &call) -> QString {
        if (call == "#RANDOM(100)")
            return QString::number(40 + ++randoms);
        if (call == "#TEXT()")
            return "abc";
        if (call == "#NUM()")
            return "12";
        if (call == "#YES()")
            return "TRUE";
        // This text never reaches the evaluator, because the inner #NUM() is replaced by its
        // result before the outer call is seen.
        if (call == "#ECHO(#NUM())")
            ADD_FAILURE() << "inner calls go first";
        // mid(6) drops "#ECHO(" and chopped(1) drops the closing ")", so ECHO gives back its
        // argument text unchanged.
        if (call.startsWith("#ECHO("))
            return call.mid(6).chopped(1);
        // A result equal to its own call text makes substitution find the same call again, which
        // the last check expects to be stopped.
        if (call == "#SELF()")
            return "#SELF()";
        return "?";
    };
    // One evaluation serves every identical call text.
    EXPECT_EQ(EvaluateNumberText("#RANDOM(100)+#RANDOM(100)"), "82");
    // 82 is 41+41. The single evaluation returned 40+1, and that value was used for both
    // occurrences.
    EXPECT_EQ(randoms, 1);

    // SubstituteCalls rewrites the text in place. Numeric and TRUE results go in bare, other text
    // goes in single quotes ('abc'), and a result holding quotes has them doubled inside new
    // quotes ('a' becomes ''a''). #ECHO(#NUM()) first becomes #ECHO(12) and then 12.
    const std::pair<const char *, const char *> cases[] = {
        {"#TEXT()+1", "'abc'+1"},
        {"#NUM()+1", "12+1"},
        {"#YES()&&1", "TRUE&&1"},
        {"ECHO(5)", "5"},   // a call without "#" is called with one
        {"#ECHO(#NUM())", "12"},
        {"#ECHO('a')", "''a''"},
    };
    for (const auto &[text, expected] : cases) {
        QString t = text;
        SubstituteCalls(t);
        EXPECT_EQ(t, expected) << text;
    }
    // A call with no closing parenthesis fails with the same message as an unbalanced group in
    // arithmetic.
    EXPECT_EQ(errorOf([] { QString t = "#ECHO(1"; SubstituteCalls(t); }), "\"(\" expected but \")\" not found!");
    // A call whose result keeps yielding new calls is reported as an error rather than substituted
    // again and again.
    EXPECT_EQ(errorOf([] { QString t = "#SELF()"; SubstituteCalls(t); }),
              "Function calls in `#SELF()` keep producing new calls");
}

// FindLastCall picks the innermost call, #G(1) inside #F, which lets substitution work from the
// inside out. An object method call such as $O.RUN(1) is kept whole, and "A..B(1)" gives only
// "B(1)". A bare group "(1+2)" is no call, and parentheses inside the arguments stay part of the
// call.
TEST_F(Evaluators, CallFinder)
{
    const std::pair<const char *, const char *> cases[] = {
        {"1+#F(2)", "#F(2)"},
        {"#F(#G(1),2)", "#G(1)"},
        {"$O.RUN(1)+2", "$O.RUN(1)"},
        {"A..B(1)", "B(1)"},
        {"(1+2)", ""},
        {"#F((1+2)*3)", "#F((1+2)*3)"},
    };
    for (const auto &[text, call] : cases)
        EXPECT_EQ(FindLastCall(text, false), call) << text;
    // With the second argument false a lower-case name is not found. With it true the call is
    // found and given back in upper case, arguments included.
    EXPECT_EQ(FindLastCall("x+#len(ab)", false), "");
    EXPECT_EQ(FindLastCall("x+#len(ab)", true), "#LEN(AB)");
}

// The function is registered as "Twice" and is still reached as #TWICE and as TWICE without "#":
// 4*2+1=9 and $A*2=4. An unregistered name fails, and the message quotes the name as written.
TEST_F(Evaluators, HostValueFunctionsAndUnknownNames)
{
    engine.RegisterHostValueFunction("Twice", [](HostCall &call) { call.result = call.args.value(0).toDouble() * 2; }, {5});
    EXPECT_EQ(EvaluateNumberText("#TWICE(4)+1"), "9");
    EXPECT_EQ(EvaluateNumberText("TWICE($A)"), "4");
    EXPECT_EQ(errorOf([] { EvaluateArithmetic("#FOO(1)+1"); }), "Unknow function #Foo");
}

// A comparison joined by "&&" or "||" sits in its own parentheses. "=" and "==" both compare, and
// text compares case-sensitively, so 'B' is not above 'a'. A nonzero number counts as true. The
// comma decimal is accepted here ("1,5==1.5"), and parentheses inside quotes are not grouping. In
// "(1<2)||(2<3)&&(3>4)" the "&&" half is false, but true||false is still true.
TEST_F(Evaluators, BooleanTable)
{
    const std::pair<const char *, bool> cases[] = {
        {"(1<2)&&(3<4)", true},
        {"(1<2)&&(3>4)", false},
        {"('a'='a')||(1>2)", true},
        {"2.5>10", false},
        {"'b'>'a'", true},
        {"'B'>'a'", false},   // case counts
        {"TRUE&&!FALSE", true},
        {"!!1", true},
        {"!1", false},
        {"1", true},
        {"0", false},
        {"5", true},
        {"$T", true},
        {"$F", false},
        {"!$T", false},
        {"!($A==2)", false},
        {"$A==2", true},
        {"$A=2.0", true},
        {"$A<>2", false},
        {"$A!=3", true},
        {"$A>=2", true},
        {"$A<=1", false},
        {"1,5==1.5", true},
        {"'a)'=='a)'", true},
        {"('x(y'=='x(y')", true},
        {"((1<2)||(1>2))&&(2>1)", true},
        {"(1>2)||(1>2)||(2>1)", true},
        {"(1<2)&&(2<3)&&(3>4)", false},
        {"(1<2)||(2<3)&&(3>4)", true},   // "&&" binds tighter
        {"$W==WORD", false},             // a bare word is itself, in the compiled upper case
        {"$W=='word'", true},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(EvaluateBoolean(text), expected) << text;
}

// Each malformed text fails with one message quoting it. After every failure both engine depth
// counters must be back at zero, so a throw from deep inside the evaluator leaves no nesting count
// behind for the next case. The failing shapes are unparenthesised comparisons, bare values in
// groups, an arithmetic error inside a comparison and a stray ")".
TEST_F(Evaluators, BooleanErrorsNeverRecurseWithoutEnd)
{
    const std::pair<const char *, const char *> cases[] = {
        {"(5)&&(1)", "Boolean expression `(5)&&(1)` not correct"},
        {"1<2&&3<4", "Boolean expression `1<2&&3<4` not correct"},
        {"($T||$F)", "Boolean expression `($T||$F)` not correct"},
        {"$T||$F", "Boolean expression `$T||$F` not correct"},
        {"(1/0)>1", "Boolean expression `(1/0)>1` not correct"},
        {"1<2)", "Boolean expression `1<2)` not correct"},
    };
    for (const auto &[text, message] : cases) {
        EXPECT_EQ(errorOf([&] { EvaluateBoolean(text); }), message) << text;
        EXPECT_EQ(engine.booleanDepth, 0);
        EXPECT_EQ(engine.evaluationDepth, 0);
    }
}

// Call results feed the boolean evaluator: a TRUE result counts as true. The "x)" result compares
// equal to 'x)', so its parenthesis does not end a group early.
TEST_F(Evaluators, BooleanSeesCallResults)
{
    engine.functionEvaluator = [](const QString &call) -> QString {
        return call == "#EXISTS('A')" ? "TRUE" : "x)";
    };
    EXPECT_TRUE(EvaluateBoolean("#EXISTS('A')"));
    EXPECT_TRUE(EvaluateBoolean("(#EXISTS('A'))&&(1<2)"));
    EXPECT_TRUE(EvaluateBoolean("#OTHER()=='x)'"));
}

// IsNumberText accepts a sign, a leading space, a comma decimal and an exponent. It rejects empty
// text, a dangling "." or "E", a trailing space, hex and words.
TEST(NumberText, RecognisedForms)
{
    const std::pair<const char *, bool> cases[] = {
        {"1", true}, {" -1.5", true}, {"+2", true}, {"1,5", true}, {"1E5", true}, {"1.5e-3", true},
        {"", false}, {"1.", false}, {".5", false}, {"1E", false}, {"1 ", false}, {"0X1F", false}, {"TRUE", false},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(IsNumberText(text), expected) << text;
}

} // namespace
