// Compiler behaviour beyond the golden files: helpers, degenerate input and long scripts.
#include "script/preprocessor.h"


#include <gtest/gtest.h>

using namespace vrl::script;

namespace {
QStringList compiled(QStringList lines)
{
    PreprocessScript(lines);
    return lines;
}
} // namespace

TEST(Preprocessor, ControlHeadStopsAtTheBalancingBracket)
{
    struct Case {
        const char *line;
        const char *head;  // nullptr: no head
    } cases[] = {
        {"IF($A==1)$B=2", "IF($A==1)"},
        {"IF(F(1,(2)))X", "IF(F(1,(2)))"},
        {"IF($S==\")\")X", "IF($S==\")\")"},  // a bracket in quotes does not count
        {"WHILE(($A<2)", nullptr},             // never balances
        {"REPEAT", nullptr},
        {"FOR($I=1,3)", "FOR($I=1,3)"},
    };
    for (const Case &c : cases) {
        const QString head = ControlHead(QString::fromUtf8(c.line));
        if (c.head)
            EXPECT_EQ(head, QString::fromUtf8(c.head)) << c.line;
        else
            EXPECT_TRUE(head.isNull()) << c.line;
    }
}

TEST(Preprocessor, EmptyAndBlankScripts)
{
    EXPECT_TRUE(compiled({}).isEmpty());
    EXPECT_TRUE(compiled({"", "   ", "\t"}).isEmpty());
    EXPECT_TRUE(compiled({"; ;", "//x"}).isEmpty());
}

TEST(Preprocessor, CreditOnlyFromOneComment)
{
    // The phrase between two comments is no credit comment; both comments simply go.
    EXPECT_EQ(compiled({"(* a *) Show VRL Copyright (* b *)"}), QStringList({"SHOWVRLCOPYRIGHT"}));
    const QStringList credit = compiled({"$A=1 (* Show VRL Copyright *) $B=2"});
    ASSERT_EQ(credit.size(), 3);
    EXPECT_TRUE(credit.at(1).startsWith(QStringLiteral("MESSAGE\t\""))) << credit.at(1).toStdString();
    EXPECT_TRUE(credit.at(1).contains(QStringLiteral("Kalvern Software")));
}

TEST(Preprocessor, ListItemsHoldingLineBreaksAreLines)
{
    EXPECT_EQ(compiled({"$A=1\r\n$B=2", "$C=3\n"}),
              QStringList({"@S\t$A\t1", "@S\t$B\t2", "@S\t$C\t3"}));
}

// Long scripts: no pass may recurse per character or grow faster than the text.
TEST(Preprocessor, LongCommentsAndLiteralsCompile)
{
    QStringList script{"$A=1", "/*"};
    for (int i = 0; i < 20000; ++i)
        script << QStringLiteral("comment line %1 with \"quotes\" and (brackets").arg(i);
    script << "*/" << "$S=\"";
    for (int i = 0; i < 20000; ++i)
        script << QStringLiteral("text %1").arg(i);
    script << "\"" << "$B=2";

    const QStringList lines = compiled(script);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("@S\t$A\t1"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("@S\t$S\t\"text 0text 1")));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("text 19999\"")));
    EXPECT_EQ(lines.at(2), QStringLiteral("@S\t$B\t2"));
}

TEST(Preprocessor, DeepNestingNumbersEveryBrace)
{
    QStringList script;
    const int depth = 5000;
    for (int i = 0; i < depth; ++i)
        script << "IF($A){";
    for (int i = 0; i < depth; ++i)
        script << "}";
    const QStringList lines = compiled(script);
    ASSERT_EQ(lines.size(), 3 * depth);
    // IF lines and open lines alternate, then the close lines in reverse order.
    EXPECT_EQ(lines.at(1), QStringLiteral("{%1").arg(3 * depth - 1));
    EXPECT_EQ(lines.at(3 * depth - 1), QStringLiteral("}1"));
    EXPECT_EQ(lines.at(2 * depth - 1), QStringLiteral("{%1").arg(2 * depth));
}

// A host's names are put in where the compiler reads them: the marker KK becomes the letter
// of the place it stands in (c code, q double quotes, s single quotes, b back quotes, r raw text).
QStringList compiledWithMarks(QStringList lines)
{
    const NameAt mark = [](const QString &text, qsizetype at, TextKind kind, QString &with) -> qsizetype {
        if (text.mid(at, 2).compare(QLatin1String("kk"), Qt::CaseInsensitive) != 0)
            return 0;
        static const char *const letters[] = {"<c>", "<q>", "<s>", "<b>", "<r>"};
        with = QString::fromLatin1(letters[int(kind)]);
        return 2;
    };
    PreprocessScript(lines, ScriptNames{{}, mark});
    return lines;
}

TEST(Preprocessor, NamesArePutInOnTheStatementsAsTheExecutorReadsThem)
{
    const struct {
        const char *what;
        QStringList lines, compiled;
    } cases[] = {
        {"code and the three quotes", {"Message(kk, \"kk\", 'kk', `kk`)"},
         {"MESSAGE\t<c>\t\"<q>\"\t'<s>'\t`<b>`"}},
        {"the other kind of quote inside a text", {"Message(\"kk'\", 'kk\"', `'kk\"`)"},
         {"MESSAGE\t\"<q>'\"\t'<s>\"'\t`'<b>\"`"}},
        {"the value of an array append", {"$a[] = kk"}, {"@A\t$A\t\t<c>"}},
        {"blanks in an index", {"$a[ ] = kk"}, {"@A\t$A\t\t<c>"}},
        {"a statement that loses its quotes", {"'Message(kk)'"}, {"MESSAGE\t<c>"}},
        {"a quote alone on its line", {"\"", "Message(kk)"}, {"MESSAGE\t<c>"}},
        {"a name split by a comment", {"Message(k/**/k)"}, {"MESSAGE\t<c>"}},
        {"escaped quotes", {"Message(\"say \\\"kk\\\" now\", `a\\`kk`)"},
         {"MESSAGE\t\"say \\\"<q>\\\" now\"\t`a\\`<b>`"}},
        {"comments", {"// kk", "Message(kk) // kk", "(* kk *)"}, {"MESSAGE\t<c>"}},
        {"raw text with braces", {"$p = []C:\\{kk}"}, {"@S\t$P\t[]C:\\{<r>}"}},
        {"raw text in a one-line block",
         {"IF($a == 2) { $p = []C:\\kk } ELSE { Message(kk) }"},
         {" \t$A==2", "{3", "@S\t$P\t[]C:\\<r>", "}1", "!", "{7", "MESSAGE\t<c>", "}5"}},
        {"raw text ending in a sign", {"$u = []http://kk/", "$k = kk"}, {"@S\t$U\t[]http://<r>/", "@S\t$K\t<c>"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(compiledWithMarks(c.lines), c.compiled) << c.what;
}

TEST(Preprocessor, NamesArePutInOnTheSourceBeforeBlanksGo)
{
    const struct {
        const char *what;
        QStringList lines, compiled;
    } cases[] = {
        {"code keeps the blanks after the name", {"Run(kk my file.exe)"}, {"RUN\t[]<c> my file\x15" "exe"}},
        {"the three quotes", {"Message(\"kk\", 'kk', `kk`)"}, {"MESSAGE\t\"<q>\"\t'<s>'\t`<b>`"}},
        // The blanks before the empty index of an append go: the value is no raw text.
        {"an append with a blank", {"$a [] = \"kk\"", "$b  []  =  'kk'", "$c [] = kk x"},
         {"@A\t$A\t\t\"<q>\"", "@A\t$B\t\t'<s>'", "@A\t$C\t\t[]<c> x"}},
        {"raw text", {"$p = []kk"}, {"@S\t$P\t[]<r>"}},
        {"comments are gone", {"// kk", "/* kk */ Message(1) // kk"}, {"MESSAGE\t1"}},
    };
    for (const auto &c : cases) {
        QStringList lines = c.lines;
        // In code the host's text begins raw text, as a folder's path does.
        ScriptNames names;
        names.source = [](const QString &text, qsizetype at, TextKind kind, QString &with) -> qsizetype {
            if (text.mid(at, 2) != QLatin1String("kk"))
                return 0;
            static const char *const marks[] = {"[]<c>", "<q>", "<s>", "<b>", "<r>"};
            with = QString::fromLatin1(marks[int(kind)]);
            return 2;
        };
        PreprocessScript(lines, names);
        EXPECT_EQ(lines, c.compiled) << c.what;
    }
}

// A quoted text that runs on past its line takes the lines after it: the check names the line
// it begins on, reading quotes, escapes, comments and raw text as the compiler does.
TEST(Preprocessor, QuotedTextsThatRunPastTheirLine)
{
    const struct {
        const char *what;
        QStringList lines;
        QList<int> runaway;
    } cases[] = {
        {"a folder's backslash before the quote", {"$p = `C:\\Docs\\`", "Message($p)", "Message(\"x\")"}, {1}},
        {"the backslash kept off the quote", {"$p = `C:\\Docs\\[]`", "Message($p)"}, {}},
        {"a root folder", {"Message(\"ok\")", "Run(`C:\\`)", "Close"}, {2}},
        {"a text written over two lines", {"Message(\"a\")", "Message(`b", "c`)"}, {2}},
        {"escaped quotes inside", {"Message(\"say \\\"hi\\\" now\")", "Close"}, {}},
        {"an escaped apostrophe and no closing one", {"Message(`a`)", "$x = 'it\\'s", "Message(1)"}, {2}},
        {"an apostrophe in a line comment", {"// it's", "Message(\"b\") // don't", "Close"}, {}},
        {"an apostrophe in block comments", {"/* it's", "still */ Message(`x`)", "(* it's *) Close"}, {}},
        {"raw text to the end of its line", {"$p = []C:\\Docs\\", "Message($p)"}, {}},
        {"two stretches", {"$a = `x\\`", "$b = 1`", "$c = \"y\\\"", "Close"}, {1, 3}},
        {"a quote after a backslash opens nothing", {"$a = \\\"x", "Close"}, {}},
        {"nothing quoted", {}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RunawayQuoteLines(c.lines), c.runaway) << c.what;
    // What the compiler makes of the first two: the runaway text took the lines after it.
    EXPECT_EQ(compiled(cases[0].lines).size(), 1);
    EXPECT_EQ(compiled(cases[1].lines), QStringList({"@S\t$P\t`C:\\Docs\\[]`", "MESSAGE\t$P"}));
}
