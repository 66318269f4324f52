/*
 * Splits each line of script into highlighted stretches with one scanner, scanLine. Both
 * HighlightScriptLine, which collects the stretches into a token list, and
 * ScriptHighlighter::highlightBlock, which applies a format to each one, drive it through a
 * callback. The only state carried from line to line is whether a block comment is still open. The
 * caller passes that state in and gets it back, and the Qt highlighter keeps it as the block
 * state, so lines must be scanned in order.
 */
#include "scripteditors/scripthighlighter.h"

#include "platform/colors.h"

#include <algorithm>
#include <array>

namespace vrl {

namespace {

// STATIC stands beside GLOBAL: both bind a script's variable to one that outlives it.
constexpr std::array<std::u16string_view, 24> kKeywords = {
    u"CASE", u"ELSE", u"ELSEIF", u"EMPTY", u"FALSE", u"FLOAT", u"FOR", u"FORDOWN",
    u"FUNCTION", u"GLOBAL", u"GOTO", u"IF", u"IFDIREXISTS", u"IFFILEEXISTS", u"IFSELECT",
    u"IFTEXT", u"INT", u"NEW", u"STATIC", u"SWITCH", u"TRUE", u"UNTIL", u"VAR", u"WHILE",
};

// Treats every code unit up to and including the space as a blank, so tabs and control characters
// separate words too.
bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}

// ASCII punctuation; "_" belongs to words and the double quote opens strings.
bool isSymbol(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII counts as punctuation; letters beyond 127 always fall into words.
    if (u >= 128 || u == u'_' || u == u'"')
        return false;
    // The four ranges are the ASCII punctuation between the digits and letters: 33–47, 58–64,
    // 91–96 and 123–126.
    return (u >= 33 && u <= 47) || (u >= 58 && u <= 64) || (u >= 91 && u <= 96) || (u >= 123 && u <= 126);
}

// Calls out(start, length, kind) for every highlighted stretch of the line.
template <typename Emit>
void scanLine(QStringView line, ScriptLineState &state, Emit &&out)
{
    const qsizetype n = line.size();
    qsizetype i = 0;
    if (state == ScriptLineState::BlockComment) {
        const qsizetype end = line.indexOf(u"*/");
        if (end < 0) {
            // An empty line inside a comment emits nothing, but the state stays BlockComment for
            // the next line.
            if (n > 0)
                out(0, n, ScriptTokenKind::Comment);
            return;
        }
        out(0, end + 2, ScriptTokenKind::Comment);
        i = end + 2;
        state = ScriptLineState::Code;
    }
    while (i < n) {
        const QChar c = line.at(i);
        if (isBlank(c)) {
            ++i;
            continue;
        }
        const QChar next = i + 1 < n ? line.at(i + 1) : QChar();
        if (c == u'"') {
            const qsizetype end = line.indexOf(u'"', i + 1);
            // An unclosed string runs to the end of the line and leaves the state as Code, so the
            // next line starts fresh.
            if (end < 0) {
                out(i, n - i, ScriptTokenKind::String);
                return;
            }
            out(i, end + 1 - i, ScriptTokenKind::String);
            i = end + 1;
        } else if (c == u'/' && next == u'/') {
            out(i, n - i, ScriptTokenKind::Comment);
            return;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = line.indexOf(u"*/", i + 2);
            if (end < 0) {
                out(i, n - i, ScriptTokenKind::Comment);
                state = ScriptLineState::BlockComment;
                return;
            }
            out(i, end + 2 - i, ScriptTokenKind::Comment);
            i = end + 2;
        } else if (isSymbol(c)) {
            out(i, 1, ScriptTokenKind::Symbol);
            ++i;
        } else {
            // A word runs to the next blank and takes in any punctuation and quotes. Only a whole
            // word that matches a keyword is emitted; other words get no stretch.
            const qsizetype start = i;
            while (i < n && !isBlank(line.at(i)))
                ++i;
            if (isScriptKeyword(line.mid(start, i - start)))
                out(start, i - start, ScriptTokenKind::Keyword);
        }
    }
}

} // namespace

bool isScriptKeyword(QStringView word)
{
    // The keywords are 2 ("IF") to 12 ("IFFILEEXISTS") characters long, so any other length is
    // rejected without comparing.
    if (word.size() < 2 || word.size() > 12)
        return false;
    return std::any_of(kKeywords.begin(), kKeywords.end(), [word](std::u16string_view k) {
        return word.compare(QStringView(k.data(), qsizetype(k.size())), Qt::CaseInsensitive) == 0;
    });
}

QList<ScriptToken> HighlightScriptLine(QStringView line, ScriptLineState &state)
{
    QList<ScriptToken> tokens;
    // Columns are narrowed from qsizetype to int to fit ScriptToken.
    scanLine(line, state, [&tokens](qsizetype start, qsizetype length, ScriptTokenKind kind) {
        tokens.append({int(start), int(length), kind});
    });
    return tokens;
}

ScriptHighlighter::ScriptHighlighter(QObject *parent) : QSyntaxHighlighter(parent)
{
    setObjectName(QStringLiteral("SynGeneralSyn1"));
    // The formats are indexed by the enum's order: Keyword, Comment, String, Symbol. Keywords keep
    // the default colour and are only set bold.
    m_formats[int(ScriptTokenKind::Keyword)].setFontWeight(QFont::Bold);
    m_formats[int(ScriptTokenKind::Comment)].setForeground(toQColor(clGray));
    m_formats[int(ScriptTokenKind::String)].setForeground(toQColor(clGreen));
    m_formats[int(ScriptTokenKind::Symbol)].setForeground(toQColor(clRed));
}

QTextCharFormat ScriptHighlighter::format(ScriptTokenKind kind) const
{
    return m_formats[int(kind)];
}

void ScriptHighlighter::highlightBlock(const QString &text)
{
    // previousBlockState is -1 for the first block and for a block not yet highlighted, so only a
    // positive value means an open comment.
    const int previous = previousBlockState();
    auto state = previous > 0 ? ScriptLineState(previous) : ScriptLineState::Code;
    scanLine(text, state, [this](qsizetype start, qsizetype length, ScriptTokenKind kind) {
        setFormat(int(start), int(length), m_formats[int(kind)]);
    });
    // Storing the outgoing state makes Qt rehighlight the next block when it changes, which
    // carries an opened or closed comment down the document.
    setCurrentBlockState(int(state));
}

} // namespace vrl
