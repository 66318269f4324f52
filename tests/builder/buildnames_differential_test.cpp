// The build compiles an event list as the user would have written it with the constants' values
// and the environment folders' paths put in by hand: the built lines are the compiler's lines
// for that hand-written text. A table of known cases and a seeded generator of script lines.
#include "build_fixture.h"
#include "builder/prebuild.h"

#include "projectfiles/virtualinifile.h"
#include "script/preprocessor.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace vrl::test {
namespace {

const BuildConstants &shipped()
{
    static const BuildConstants constants = loadBuildConstants(QStringLiteral(VRL_DATA_DIR));
    return constants;
}

// Three folders; the copy of the second has a blank in its name, the third begins with "$".
EnvironmentFolders folders()
{
    EnvironmentFolders env;
    env.names = {"%Pics%", "%Docs%", "%Tmp%"};
    env.paths = {"C:\\Media\\Pics\\", "D:\\Work\\My Docs\\", "E:\\Users\\$Temp\\"};
    return env;
}

QStringList compiled(QStringList lines)
{
    script::PreprocessScript(lines);
    return lines;
}

QStringList built(QStringList lines)
{
    script::PreprocessScript(lines, BuildScriptNames(shipped(), folders()));
    return lines;
}

std::string shown(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines) {
        for (const QChar c : line)
            out += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0')) : QString(c);
        out += u'\n';
    }
    return out.toStdString();
}

TEST(BuildNames, KnownCasesCompileAsWrittenByHand)
{
    const struct {
        const char *what;
        QStringList lines, byHand;
        QStringList compiled;   // what both give, where it matters
    } cases[] = {
        // Constants are put in where the compiler reads code.
        {"the value of an array append", {"$a[] = VK_F1", "Message($a[0])"}, {"$a[] = 112", "Message($a[0])"},
         {"@A\t$A\t\t112", "MESSAGE\t$A[0]"}},
        {"blanks in the brackets of an append", {"$a[ ] = mtInfo"}, {"$a[ ] = 1"}, {"@A\t$A\t\t1"}},
        {"a one-line block around raw text", {"$a = 1", "IF($a == 2) { $p = []C:\\Docs } ELSE { Message(mtInfo) }"},
         {"$a = 1", "IF($a == 2) { $p = []C:\\Docs } ELSE { Message(1) }"}, {}},
        {"raw text ending in /", {"$site = []http://example.com/", "$kind = mtInfo"},
         {"$site = []http://example.com/", "$kind = 1"}, {"@S\t$SITE\t[]http://example\x15" "com/", "@S\t$KIND\t1"}},
        {"a quote alone on its line", {"\"", "Message(clRed)"}, {"\"", "Message(255)"}, {"MESSAGE\t255"}},
        {"a statement in quotes", {"'Message(mtInfo)'"}, {"'Message(1)'"}, {"MESSAGE\t1"}},
        {"a name split by a comment", {"Message(mt/**/Info)"}, {"Message(1)"}, {"MESSAGE\t1"}},
        // Environment folders leave the text closed.
        {"a folder last in back quotes", {"$d = `%Pics%`", "Message(`%Pics%`, mtInfo)", "Message(2)"},
         {"$d = `[]$Prog_Dir$\\Data\\Pics\\[]`", "Message(`[]$Prog_Dir$\\Data\\Pics\\[]`, 1)", "Message(2)"},
         {"@S\t$D\t`[]$Prog_Dir$\\Data\\Pics\\[]`", "MESSAGE\t`[]$Prog_Dir$\\Data\\Pics\\[]`\t1", "MESSAGE\t2"}},
        {"a folder last in double and single quotes", {"$d = \"%Pics%\"", "$e = '%Pics%'", "Message(2)"},
         {"$d = \"[]$Prog_Dir$\\Data\\\\Pics\"", "$e = '[]$Prog_Dir$\\Data\\\\Pics'", "Message(2)"},
         {"@S\t$D\t\"[]$Prog_Dir$\\Data\\\\Pics\"", "@S\t$E\t'[]$Prog_Dir$\\Data\\\\Pics'", "MESSAGE\t2"}},
        // The blanks before the empty index of an append go: the value in quotes is a text.
        {"an append with a blank keeps the lines after it",
         {"$a [] = \"%Pics%\"", "$b  [] = `%Pics%`", "Message($a[0])", "Message(`after`)"},
         {"$a [] = \"[]$Prog_Dir$\\Data\\\\Pics\"", "$b  [] = `[]$Prog_Dir$\\Data\\Pics\\[]`", "Message($a[0])",
          "Message(`after`)"},
         {"@A\t$A\t\t\"[]$Prog_Dir$\\Data\\\\Pics\"", "@A\t$B\t\t`[]$Prog_Dir$\\Data\\Pics\\[]`", "MESSAGE\t$A[0]",
          "MESSAGE\t`after`"}},
        // Only the text's own quote closes it: the other kind keeps the path's last backslash.
        {"a quote of the other kind after a folder", {"$d = \"%Pics%'\"", "$e = '%Pics%\"'", "Message(2)"},
         {"$d = \"[]$Prog_Dir$\\Data\\\\Pics\\'\"", "$e = '[]$Prog_Dir$\\Data\\\\Pics\\\"'", "Message(2)"},
         {"@S\t$D\t\"[]$Prog_Dir$\\Data\\\\Pics\\'\"", "@S\t$E\t'[]$Prog_Dir$\\Data\\\\Pics\\\"'", "MESSAGE\t2"}},
        {"a folder and a file name in double quotes", {"Message(\"%Pics%photo.jpg\")"},
         {"Message(\"[]$Prog_Dir$\\Data\\\\Pics\\photo.jpg\")"}, {}},
        {"a folder in code keeps the blanks of the file name", {"Run(%Docs%read me.txt)"},
         {"Run([]$Prog_Dir$\\Data\\My Docs\\read me.txt)"}, {"RUN\t[]$Prog_Dir$\\Data\\My Docs\\read me\x15txt"}},
        {"a folder at the end of a code line takes no line into itself", {"$d = %Pics%", "Message($d)"},
         {"$d = []$Prog_Dir$\\Data\\Pics\\", "Message($d)"}, {"@S\t$D\t[]$Prog_Dir$\\Data\\Pics\\", "MESSAGE\t$D"}},
        // Raw text stays text in the compiler too.
        {"braces of a registry path", {"$p = []Software\\Classes\\{645FF040-5081-101B-9F08-00AA002F954E}"},
         {"$p = []Software\\Classes\\{645FF040-5081-101B-9F08-00AA002F954E}"},
         {"@S\t$P\t[]Software\\Classes\\{645FF040-5081-101B-9F08-00AA002F954E}"}},
        {"raw text ending in signs",
         {"$a = []a-", "$b = []b.", "$c = []c+", "$d = []d*", "$e = []e%", "$f = []f&", "$g = []g^", "$h = []h|", "$i = 1"},
         {"$a = []a-", "$b = []b.", "$c = []c+", "$d = []d*", "$e = []e%", "$f = []f&", "$g = []g^", "$h = []h|", "$i = 1"},
         {"@S\t$A\t[]a-", "@S\t$B\t[]b\x15", "@S\t$C\t[]c+", "@S\t$D\t[]d*", "@S\t$E\t[]e%", "@S\t$F\t[]f&",
          "@S\t$G\t[]g^", "@S\t$H\t[]h|", "@S\t$I\t1"}},
        {"a one-line block closes after raw text with braces",
         {"IF($a == 2) { $p = []HKCU\\{1A}\\x } ELSE { $p = 1 }"}, {"IF($a == 2) { $p = []HKCU\\{1A}\\x } ELSE { $p = 1 }"},
         {" \t$A==2", "{3", "@S\t$P\t[]HKCU\\{1A}\\x", "}1", "!", "{7", "@S\t$P\t1", "}5"}},
        {"a brace that stands apart opens a block", {"IF(#FILEEXISTS([]C:\\a.txt)) {", "Run([]C:\\a.txt)", "}"},
         {"IF(#FILEEXISTS([]C:\\a.txt)) {", "Run([]C:\\a.txt)", "}"},
         {" \t#FILEEXISTS([]C:\\a\x15txt)", "{3", "RUN\t[]C:\\a\x15txt", "}1"}},
    };
    for (const auto &c : cases) {
        const QStringList lines = built(c.lines);
        EXPECT_EQ(shown(lines), shown(compiled(c.byHand))) << c.what;
        if (!c.compiled.isEmpty()) {
            EXPECT_EQ(shown(lines), shown(c.compiled)) << c.what;
        }
    }
}

// Copies whose names the texts read as more than their characters: a variable, a back quote, the
// quotes, brackets, and "n" before a name beginning with "r" (the line break "\n\r").
EnvironmentFolders oddFolders()
{
    EnvironmentFolders env;
    env.names = {"%Tmp%", "%Odd%", "%N%"};
    env.paths = {"C:\\Users\\$Temp\\", "D:\\It's a `b` \"c\" (1) [2]\\", "E:\\n\\"};
    return env;
}

TEST(BuildNames, FolderNamesAreWrittenWithTheEscapesOfTheirText)
{
    const struct {
        const char *what;
        QStringList lines, byHand;
    } cases[] = {
        {"a variable's sign",
         {"Message(`%Tmp%a.txt`)", "Run(%Tmp%a.txt)", "$d = \"%Tmp%\"", "$e = '%Tmp%'", "Message(2)"},
         {"Message(`[]$Prog_Dir$\\[]`.\"Data\\$Temp\".`\\a.txt`)", "Run([]$Prog_Dir$\\Data\\\\$Temp\\a.txt)",
          "$d = \"[]$Prog_Dir$\\Data\\\\$Temp\"", "$e = '[]$Prog_Dir$\\Data\\\\$Temp'", "Message(2)"}},
        {"quotes and brackets in back quotes", {"$o = `%Odd%`", "Message(2)"},
         {"$o = `[]$Prog_Dir$\\[]`.\"Data\\It's a `b` \".'\"'.\"c\".'\"'.\" (1) [2]\".`\\[]`", "Message(2)"}},
        {"quotes and brackets in double and single quotes", {"$q = \"%Odd%\"", "$s = '%Odd%x'", "Message(2)"},
         {"$q = \"[]$Prog_Dir$\\Data\\\\It's a `b` \".'\"'.\"c\".'\"'.\" (1) [2]\"",
          "$s = '[]$Prog_Dir$\\Data\\\\It'.\"'\".'s a `b` \"c\" (1) [2]\\x'", "Message(2)"}},
        {"quotes and brackets in code", {"Message(%Odd%)", "Message(2)"},
         {"Message([]$Prog_Dir$\\Data\\It's a `b` \"c\" \\(1\\) \\[2\\]\\)", "Message(2)"}},
        {"a line break that is none", {"Message(`%N%readme.txt`)", "Message(%N%rest)"},
         {"Message(`[]$Prog_Dir$\\Data\\n\\[]readme.txt`)", "Message([]$Prog_Dir$\\Data\\n\\[]rest)"}},
    };
    for (const auto &c : cases) {
        QStringList lines = c.lines;
        script::PreprocessScript(lines, BuildScriptNames(shipped(), oddFolders()));
        EXPECT_EQ(shown(lines), shown(compiled(c.byHand))) << c.what;
        EXPECT_TRUE(script::RunawayQuoteLines(c.byHand).isEmpty()) << c.what;
    }
}

// What the built program reads: the click of a button, compiled as the build compiles it and run
// by vrltool runform, prints every line after an append with a blank, and each copy's path as
// its folder is named (a "$" that begins a word in raw text in capitals, which names the same
// folder on Windows). Texts in double and single quotes are literal: they print the path as
// the build wrote it there.
TEST(BuildNames, TheRunningProgramReadsTheFoldersAsTheyAreNamed)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString project = tmp.path() + u'/';
    EnvironmentFolders env = oddFolders();
    env.names << "%Pics%";
    env.paths << "C:\\Media\\Pics\\";
    writeVarPath(project, env, "Data");
    const QStringList click = {"$a [] = \"%Pics%\"",
                               "Message($a[0])",
                               "Message(`after`)",
                               "Message(\"%Pics%'\")",
                               "Message(`%Tmp%a.txt`)",
                               "Message(%Tmp%a.txt)",
                               "Message(`%Odd%`)",
                               "Message(%Odd%)",
                               "Message('%Odd%x')",
                               "Message(`%N%readme.txt`)",
                               "Message(`end`)"};
    TVirtualIniFile form;
    form.writeString("main", "caption", "Main");
    form.writeString("main", "obj_count", "1");
    const char *const button[][2] = {{"Name", "Button_1"}, {"Type", "btn"}, {"Left", "8"},   {"Top", "8"},
                                     {"Width", "100"},     {"Height", "30"}, {"Caption", "Go"}};
    for (const auto &pair : button)
        form.writeString("obj_1", pair[0], pair[1]);
    for (qsizetype i = 0; i < click.size(); ++i)
        form.writeString("obj_1", QStringLiteral("r%1").arg(i + 1), click.at(i));
    form.saveToFile(project + "MainForm.vnf");
    BuildFixture::put(project + "Project.vlnpr", "MainForm\r\n");

    const ProcessResult r = runProgram(QStringLiteral(VRLTOOL_PATH), {"runform", project, "Button_1.ONCLICK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString dir = QString::fromUtf8(r.out).section(u'\n', 3, 3).section(QStringLiteral("\\x5CData"), 0, 0);
    ASSERT_FALSE(dir.isEmpty()) << r.out.toStdString();
    const QString in = dir + "\\x5CData\\x5C";
    EXPECT_EQ(QString::fromUtf8(r.out).toStdString(),
              QString("[]$Prog_Dir$\\x5CData\\x5C\\x5CPics\n"
               "after\n"
               "[]$Prog_Dir$\\x5CData\\x5C\\x5CPics\\x5C'\n"
               + in + "$Temp\\x5Ca.txt\n"
               + in + "$TEMP\\x5Ca.txt\n"
               + in + "It's a `b` \"c\" (1) [2]\\x5C\n"
               + in + "It's a `b` \"c\" (1) [2]\\x5C\n"
               "[]$Prog_Dir$\\x5CData\\x5C\\x5CIt's a `b` \"c\" (1) [2]\\x5Cx\n"
               + in + "n\\x5Creadme.txt\n"
               "end\n").toStdString());
    EXPECT_EQ(QDir(dir).absolutePath(), QDir(project).absolutePath());
}

// Generated event lists: each line is written twice, as the user writes it and with the values
// put in by hand, following the compiler's reading as the guide tells it: names in code take
// their values, text in quotes keeps them, back quotes and raw text take only <Prog_Dir>; a
// folder name takes its path everywhere, and in code it begins raw text that runs to the end
// of the line or to a brace that closes a block.
class ScriptPairGenerator {
public:
    explicit ScriptPairGenerator(uint32_t seed) : m_random(seed) {}

    void script()
    {
        const int statements = 2 + pick(6);
        for (int i = 0; i < statements; ++i)
            statement();
    }

    QStringList source, byHand;

private:
    enum class Place { Code, Raw, Quoted, BackQuoted };

    int pick(int n) { return int(m_random() % uint32_t(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    template <typename T>
    T oneOf(std::initializer_list<T> items) { return items.begin()[pick(int(items.size()))]; }

    // The same text on both sides.
    void both(const QString &text)
    {
        m_source += text;
        m_byHand += text;
    }
    void blanks() { both(QString(pick(3), u' ')); }
    void endLine()
    {
        source << m_source;
        byHand << m_byHand;
        m_source.clear();
        m_byHand.clear();
        m_raw = false;
    }

    // A name in any case: as written, as the compiler folds it, or all small.
    QString anyCase(const QString &name)
    {
        switch (pick(3)) {
        case 0: return name;
        case 1: return name.toUpper();
        default: return name.toLower();
        }
    }

    void constant(Place place)
    {
        // Names, and the placeholder that is no name.
        const int i = chance(15) ? 0 : 1 + pick(int(shipped().consts.size()) - 1);
        const QString name = shipped().consts.at(i);
        const bool placeholder = i == 0;
        m_source += anyCase(name);
        const bool putIn = place == Place::Code || (placeholder && place != Place::Quoted);
        m_byHand += putIn ? shipped().vals.at(i).toUpper() : m_source.right(name.size());
    }

    // A folder's name and the path the build writes for it. `closes` says whether the quote
    // closing the text follows it. A "$" that begins the copy's name is escaped where variables
    // are put in; back quotes take that name from a text in double quotes.
    void folder(Place place, bool closes = false)
    {
        const int i = pick(3);
        const QString word = QStringList{"Pics", "My Docs", "$Temp"}.at(i);
        m_source += anyCase(folders().names.at(i));
        const bool quoted = place == Place::Quoted;
        if (i == 2 && place == Place::BackQuoted)
            m_byHand += QStringLiteral("[]$Prog_Dir$\\[]`.\"Data\\") + word + QStringLiteral("\".`");
        else if (i == 2 && !quoted)
            m_byHand += QStringLiteral("[]$Prog_Dir$\\Data\\\\") + word;
        else
            m_byHand += QStringLiteral("[]$Prog_Dir$\\Data") + (quoted ? QStringLiteral("\\\\") : QStringLiteral("\\")) + word;
        if (place == Place::BackQuoted && closes)
            m_byHand += QStringLiteral("\\[]");
        else if (!quoted || !closes)
            m_byHand += u'\\';
        if (place == Place::Code)
            m_raw = true;
    }

    // A word of a text or raw text: none ends in a backslash, none holds the quote around it,
    // and in raw text none opens a brace after a blank.
    QString word(QChar around)
    {
        for (;;) {
            const QString w = QString::fromUtf8(oneOf<const char *>(
                {"Hello", "привет", "C:\\Docs\\a.txt", "\\\\server\\share", "http://host/x", "a;b", "x,y", "(1)",
                 "{x}", "x = 1", "it's", "ЁжИк", "$v", "50%", "a.b"}));
            if (!w.contains(around) && !(around.isNull() && w.startsWith(u'{')))
                return w;
        }
    }

    // A text in quotes: words, names that stay, the placeholder, folders, escaped quotes and
    // quotes of the other kinds.
    void text()
    {
        const QChar quote = oneOf<QChar>({u'"', u'\'', u'`'});
        const Place place = quote == u'`' ? Place::BackQuoted : Place::Quoted;
        both(quote);
        const int items = pick(4);
        for (int k = 0; k < items; ++k) {
            switch (pick(7)) {
            case 0: constant(place); break;
            case 1: folder(place, k == items - 1); break;
            case 2: both(QStringLiteral("\\") + quote); break;
            case 3: both(QString(quote == u'"' ? u'\'' : u'"')); break;
            default: both(word(quote)); break;
            }
            if (k + 1 < items && chance(50))
                both(QStringLiteral(" "));
        }
        both(quote);
    }

    // Raw text after "[]": words, names that stay, the placeholder, folders, braces that pair,
    // and at times a sign at its end.
    void rawText()
    {
        both(QStringLiteral("[]"));
        m_raw = true;
        const int items = 1 + pick(4);
        for (int k = 0; k < items; ++k) {
            switch (pick(6)) {
            case 0: constant(Place::Raw); break;
            case 1: folder(Place::Raw); break;
            case 2: both(QStringLiteral("Software\\Classes\\{645FF040-5081-101B-9F08-00AA002F954E}")); break;
            case 3: both(QStringLiteral("x\"y'z`")); break;
            default: both(word(QChar())); break;
            }
            if (k + 1 < items && chance(40))
                both(QStringLiteral(" "));
        }
        if (chance(40))
            both(QString(oneOf<QChar>({u'/', u'-', u'.', u'+', u'*', u'%', u'&', u'^', u'|', u','})));
    }

    // An operand in code.
    void operand()
    {
        if (m_raw) {
            // What follows raw text on its line is raw text too.
            both(word(QChar()));
            return;
        }
        switch (pick(10)) {
        case 0:
        case 1:
        case 2: constant(Place::Code); break;
        case 3: text(); break;
        case 4: both(oneOf<const char *>({"$a", "$b", "$s", "1", "2.5", "0X1F", "$l[0]"})); break;
        case 5: both(QStringLiteral("#LENGTH(")); text(); both(QStringLiteral(")")); break;
        case 6: both(QStringLiteral("mt/**/Info")); m_byHand.chop(10); m_byHand += u'1'; break;
        default: constant(Place::Code); break;
        }
    }

    void expression()
    {
        operand();
        while (!m_raw && chance(35)) {
            blanks();
            both(oneOf<const char *>({"+", "-", "*", ".", "=="}));
            blanks();
            operand();
        }
    }

    // A value that may end its line in raw text or a folder's path.
    void value()
    {
        switch (pick(8)) {
        case 0: rawText(); break;
        case 1: folder(Place::Code); break;
        default: expression(); break;
        }
    }

    void comment()
    {
        both(oneOf<const char *>({"// it's mtInfo \"x", "/* don't */", "(* it's `a *)", "/* a */ /* b */"}));
    }

    template <typename Inside>
    void between(const char *open, Inside inside, const char *close)
    {
        both(QLatin1String(open));
        inside();
        both(QLatin1String(close));
    }

    void assignTo(const QString &target)
    {
        both(target);
        blanks();
        both(QStringLiteral("="));
        blanks();
    }

    // A second argument, unless raw text took the rest of the line.
    void secondArgument(bool onNextLine)
    {
        if (m_raw)
            return;
        both(QStringLiteral(","));
        if (onNextLine)
            endLine();
        else
            blanks();
        expression();
    }

    void statement()
    {
        switch (pick(12)) {
        case 0: assignTo(QStringLiteral("$a")); value(); break;
        case 1: assignTo(QLatin1String(oneOf<const char *>({"$l[]", "$l[ ]", "$l []", "$l  []"}))); expression(); break;
        case 2: between("Message(", [this] { value(); secondArgument(false); }, ")"); break;
        case 3:
            both(QStringLiteral("IF($a == "));
            constant(Place::Code);
            both(QStringLiteral(") { $p = "));
            value();
            both(QStringLiteral(" } ELSE { Message("));
            m_raw = false;   // the brace closed the block and ended any raw text
            expression();
            both(QStringLiteral(") }"));
            break;
        case 4:
            both(QStringLiteral("$s = "));
            expression();
            if (!m_raw) {
                both(QStringLiteral(" +"));
                endLine();
                blanks();
                expression();
            }
            break;
        case 5: between("Message(", [this] { expression(); secondArgument(true); }, ")"); break;
        case 6: between("'Message(", [this] { constant(Place::Code); }, ")'"); break;
        case 7:
            both(QStringLiteral("SWITCH($k) {"));
            endLine();
            both(QStringLiteral("CASE "));
            constant(Place::Code);
            both(QStringLiteral(": $b = 1"));
            endLine();
            both(QStringLiteral("}"));
            break;
        case 8: comment(); break;
        default:
            between("Run(", [this] {
                value();
                if (!m_raw) {
                    both(QStringLiteral(", "));
                    constant(Place::Code);
                }
            }, ")");
            break;
        }
        // A comment after the statement, unless a folder's path or raw text runs to the end.
        if (!m_raw && chance(20)) {
            blanks();
            comment();
        }
        endLine();
    }

    std::mt19937 m_random;
    QString m_source, m_byHand;
    bool m_raw = false;   // the rest of the line is raw text
};

TEST(BuildNames, GeneratedScriptsCompileAsWrittenByHand)
{
    ASSERT_GT(shipped().consts.size(), 100);
    int differing = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        ScriptPairGenerator g(seed);
        g.script();
        const std::string as = shown(built(g.source));
        const std::string expected = shown(compiled(g.byHand));
        if (as == expected)
            continue;
        if (++differing <= 3)
            ADD_FAILURE() << "seed " << seed << "\n-- script:\n" << g.source.join(u'\n').toStdString()
                          << "\n-- by hand:\n" << g.byHand.join(u'\n').toStdString() << "\n-- built:\n"
                          << as << "-- compiled by hand:\n" << expected;
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace vrl::test
