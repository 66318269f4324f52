// The code editor's tokenizer (keywords, comments, strings, symbols, the word rule, state
// across lines) and the highlighter it drives on a document.
#include "scripteditors/scripthighlighter.h"

#include "editors_fixture.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

// "COL:LENGTH:KIND" of each stretch, 1-based like vrltool highlight.
std::string describe(const QList<ScriptToken> &tokens)
{
    static const char *const kinds[] = {"keyword", "comment", "string", "symbol"};
    std::string out;
    for (const ScriptToken &t : tokens)
        out += std::to_string(t.start + 1) + ':' + std::to_string(t.length) + ':' + kinds[int(t.kind)] + ' ';
    return out;
}

} // namespace

TEST(ScriptTokenizer, HighlightsEachKindOfStretch)
{
    struct Case {
        const char *line;
        const char *stretches;
    };
    const Case cases[] = {
        {"if while FORDOWN iftext", "1:2:keyword 4:5:keyword 10:7:keyword 18:6:keyword "},
        // A word runs over every printable character: IF( and Message("x") are single words.
        {"IF($a)", ""},
        {"Message(\"x\")", ""},
        {"If ($a==1)", "1:2:keyword 4:1:symbol 5:1:symbol "},
        {"x = \"a b\" + 'c'", "3:1:symbol 5:5:string 11:1:symbol 13:1:symbol "},
        {"Close // bye \"now\"", "7:12:comment "},
        {"a /* b */ c", "3:7:comment "},
        {"{ }", "1:1:symbol 3:1:symbol "},
        {"Сообщение ЕСЛИ", ""},
        {"FOREVER TRUEISH", ""},
        // The declarations that bind a variable beyond its script.
        {"STATIC $n", "1:6:keyword 8:1:symbol "},
        {"  global $total", "3:6:keyword 10:1:symbol "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        auto state = ScriptLineState::Code;
        EXPECT_EQ(describe(HighlightScriptLine(QString::fromUtf8(c.line), state)), c.stretches);
        EXPECT_EQ(state, ScriptLineState::Code);
    }
}

TEST(ScriptTokenizer, BlockCommentsGoOnOverLineEndsStringsDoNot)
{
    struct Case {
        const char *what;
        QStringList lines;
        const char *stretches;   // per line, separated by "|"
        ScriptLineState after;
    };
    const Case cases[] = {
        {"comment", {"x /* a", "b \"c\"", "d */ if"}, "3:4:comment |1:5:comment |1:4:comment 6:2:keyword ", ScriptLineState::Code},
        {"string", {"\"a", "else \"b\" // c"}, "1:2:string |1:4:keyword 6:3:string 10:4:comment ", ScriptLineState::Code},
        {"open at the end", {"/* a", ""}, "1:4:comment |", ScriptLineState::BlockComment},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto state = ScriptLineState::Code;
        std::string all;
        for (const QString &line : c.lines)
            all += describe(HighlightScriptLine(line, state)) + '|';
        all.pop_back();
        EXPECT_EQ(all, c.stretches);
        EXPECT_EQ(state, c.after);
    }
}

TEST(ScriptHighlighter, FormatsTheDocumentAndFollowsEdits)
{
    QPlainTextEdit edit;   // a document with a layout, as in the editor
    QTextDocument &document = *edit.document();
    ScriptHighlighter highlighter;
    highlighter.setDocument(&document);
    document.setPlainText(QStringLiteral("if x\ny = 1\nz"));
    const auto formatAt = [&document](int blockNumber, int column) {
        const QTextBlock block = document.findBlockByNumber(blockNumber);
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            if (column >= range.start && column < range.start + range.length)
                return range.format;
        return QTextCharFormat();
    };
    EXPECT_EQ(formatAt(0, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(1, 2).foreground().color(), highlighter.format(ScriptTokenKind::Symbol).foreground().color());
    EXPECT_EQ(formatAt(2, 0).foreground().style(), Qt::NoBrush);

    // Opening a block comment in the first line greys the lines after it.
    QTextCursor cursor(document.findBlockByNumber(0));
    cursor.insertText(QStringLiteral("/* "));
    EXPECT_EQ(formatAt(2, 0).foreground().color(), highlighter.format(ScriptTokenKind::Comment).foreground().color());
    EXPECT_EQ(document.lastBlock().userState(), int(ScriptLineState::BlockComment));
}
