#pragma once
// Highlighting of script source (SynGeneralSyn1 of the code editor): the 24 keywords, "/* */"
// and "//" comments, double-quoted strings and symbols. A small tokenizer decides the stretches:
//   - a double quote starts a string up to the next double quote;
//   - "//" starts a comment to the end of the line, "/*" one up to "*/";
//   - any other punctuation character is one symbol;
//   - any other token runs over every printable non-blank character, so "IF(" is no keyword;
//     keywords ignore case.
// A block comment goes on over line ends (the state carries from line to line); a string
// without its closing quote ends with its line, so one stray quote never colours the lines
// after it.
#include <QList>
#include <QStringView>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace vrl {

enum class ScriptTokenKind { Keyword, Comment, String, Symbol };

struct ScriptToken {
    int start = 0;    // 0-based column
    int length = 0;
    ScriptTokenKind kind = ScriptTokenKind::Symbol;
    bool operator==(const ScriptToken &) const = default;
};

// What a line leaves open for the next one.
enum class ScriptLineState { Code = 0, BlockComment = 1 };

// The highlighted stretches of one line in order (plain words and blanks are not listed);
// `state` comes in from the line before and goes out to the next.
QList<ScriptToken> HighlightScriptLine(QStringView line, ScriptLineState &state);

// Whether the word is one of the keywords (any case).
bool isScriptKeyword(QStringView word);

// The highlighter on a text document; its object name is SynGeneralSyn1.
class ScriptHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit ScriptHighlighter(QObject *parent = nullptr);

    QTextCharFormat format(ScriptTokenKind kind) const;

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat m_formats[4];
};

} // namespace vrl
