#include "script/preprocessor.h"

#include "script/fields.h"
#include "script/opcodes.h"
#include "text/casefold.h"
#include "text/strings.h"

#include <QRegularExpression>

#include <functional>
#include <vector>

namespace vrl::script {

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QChar TAB = u'\t';

// The credit line that a "Show VRL Copyright" comment turns into, a statement of its own.
const QString CreditStatement =
    QStringLiteral(";Message(\"Created with Vorlane VRL. (c) Kalvern Software\");");
// $VRL can never be set false: the assignment becomes this instead.
const QString VrlAlwaysTrue = QStringLiteral("$VRL=True; Message(\"$VRL always TRUE! ;)\");");

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool isDigitOrUpper(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A character that ends a variable's name or an index before a "[]".
bool endsName(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u']';
}

// "[]" right after a name ($list[] = ...) is the empty index of an append. So is one that blanks
// part from the name when "=" follows ($list [] = ...): the blanks go before the statement is
// read, and every scan must read it as the append it then is, not as raw text.
bool isAppendIndex(const QString &text, qsizetype i)
{
    if (i > 0 && endsName(text.at(i - 1)))
        return true;
    qsizetype before = i;
    while (before > 0 && text.at(before - 1) == u' ')
        --before;
    if (before == i || before == 0 || !endsName(text.at(before - 1)))
        return false;
    qsizetype after = i + 2;
    while (after < text.size() && text.at(after) == u' ')
        ++after;
    return after < text.size() && text.at(after) == u'=' && !(after + 1 < text.size() && text.at(after + 1) == u'=');
}

// Quote and raw-text state of the compiler's scans. A quote character opens a quoted stretch
// unless a backslash stands before it and is closed by the same character (again not after a
// backslash). "[]" outside quotes makes the rest of the line raw: quotes there open nothing;
// as the empty index of an append ($list[] = ...) it is code, and so is what follows.
// Braces that pair up inside raw text are text ({645FF040-...} in a registry path); a "}" that
// closes none of them, or a "{" that stands apart (after a blank or ")"), is a block brace and
// ends the raw text, so a one-line block around raw text still closes.
class Scanner {
public:
    enum Kind { Code, Quoted, Raw };

    // Classifies text[i] and moves the state past it.
    Kind step(const QString &text, qsizetype i)
    {
        const QChar c = text.at(i);
        if (m_raw)
            return stepRaw(text, i);
        const bool escaped = i > 0 && text.at(i - 1) == u'\\';
        if (!m_quote.isNull()) {
            if (c == m_quote && !escaped)
                m_quote = QChar();
            return Quoted;
        }
        if (isQuoteChar(c) && !escaped) {
            m_quote = c;
            return Quoted;
        }
        if (c == u'[' && i + 1 < text.size() && text.at(i + 1) == u']' && !isAppendIndex(text, i)) {
            m_raw = true;
            m_rawBraces = 0;
            return Raw;
        }
        return Code;
    }

    bool quoted() const { return !m_quote.isNull(); }
    QChar quote() const { return m_quote; }
    bool raw() const { return m_raw; }
    // Per-line passes: a raw tail never reaches the next line; an open quote does.
    void newLine() { m_raw = false; }

private:
    Kind stepRaw(const QString &text, qsizetype i)
    {
        const QChar c = text.at(i);
        const bool blockBrace =
            (c == u'}' && m_rawBraces == 0)
            || (c == u'{' && m_rawBraces == 0 && QStringView(u" \t)").contains(text.at(i - 1)));
        if (isLineBreak(c) || blockBrace) {
            m_raw = false;
            return Code;
        }
        if (c == u'{')
            ++m_rawBraces;
        else if (c == u'}')
            --m_rawBraces;
        return Raw;
    }

    QChar m_quote;
    bool m_raw = false;
    int m_rawBraces = 0;   // braces of the raw text still open
};

// Whether a "//" comment starts at text[i] (of the given kind).
bool startsLineComment(const QString &text, qsizetype i, Scanner::Kind kind)
{
    return kind == Scanner::Code && text.at(i) == u'/' && i + 1 < text.size() && text.at(i + 1) == u'/';
}

// Index of the line break that ends the line holding position i, or text.size().
qsizetype lineEnd(const QString &text, qsizetype i)
{
    while (i < text.size() && !isLineBreak(text.at(i)))
        ++i;
    return i;
}

// Every match of re replaced by what the callback gives, inserted literally.
QString replaceMatches(const QString &text, const QRegularExpression &re,
                       const std::function<QString(const QRegularExpressionMatch &)> &with)
{
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += with(m);
        last = m.capturedEnd();
    }
    if (last == 0)
        return text;
    out += QStringView(text).mid(last);
    return out;
}

// Pass 1, in order: the credit comment, the $VRL guard and block comments (each ends at its
// first closer). Each rule gives what a match is replaced by.
struct CommentRule {
    const QRegularExpression &re;
    QString (*with)(const QRegularExpressionMatch &);
};

const std::vector<CommentRule> &blockCommentRules()
{
    const auto dotAll = QRegularExpression::DotMatchesEverythingOption;
    static const QRegularExpression parenComment(QStringLiteral(R"(\(\*.*?\*\))"), dotAll);
    static const QRegularExpression vrlFalse(QStringLiteral(R"(\$VRL=\!True)"));
    static const QRegularExpression slashComment(QStringLiteral(R"(/\*.*?\*/)"), dotAll);
    static const std::vector<CommentRule> rules{
        {parenComment,
         [](const QRegularExpressionMatch &m) {
             return m.captured().contains(QLatin1String("Show VRL Copyright")) ? CreditStatement : m.captured();
         }},
        {vrlFalse, [](const QRegularExpressionMatch &) { return VrlAlwaysTrue; }},
        {slashComment, [](const QRegularExpressionMatch &) { return QString(); }},
        {parenComment, [](const QRegularExpressionMatch &) { return QString(); }},
    };
    return rules;
}

QString replaceBlockComments(const QString &text)
{
    QString out = text;
    for (const CommentRule &rule : blockCommentRules())
        out = replaceMatches(out, rule.re, rule.with);
    return out;
}

// A text after pass 1, with the index in the source of each of its characters (-1 for one
// that a replacement put there).
struct TracedText {
    QString text;
    std::vector<qsizetype> origin;

    void append(const TracedText &from, qsizetype start, qsizetype end)
    {
        text += QStringView(from.text).mid(start, end - start);
        origin.insert(origin.end(), from.origin.begin() + start, from.origin.begin() + end);
    }
};

TracedText withBlockCommentsTraced(const QString &source)
{
    TracedText t{source, std::vector<qsizetype>(size_t(source.size()))};
    for (qsizetype i = 0; i < source.size(); ++i)
        t.origin[size_t(i)] = i;
    for (const CommentRule &rule : blockCommentRules()) {
        TracedText out;
        qsizetype last = 0;
        QRegularExpressionMatchIterator it = rule.re.globalMatch(t.text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out.append(t, last, m.capturedStart());
            const QString with = rule.with(m);
            if (with == m.captured()) {
                out.append(t, m.capturedStart(), m.capturedEnd());
            } else {
                out.text += with;
                out.origin.insert(out.origin.end(), size_t(with.size()), -1);
            }
            last = m.capturedEnd();
        }
        if (last == 0)
            continue;
        out.append(t, last, t.text.size());
        t = std::move(out);
    }
    return t;
}

// One scan over text: visit appends what stands for text[i] (stepping the scanner over it)
// and gives the index of the last character it consumed.
template <typename Visit>
QString rewriteText(const QString &text, Visit visit)
{
    QString out;
    out.reserve(text.size());
    Scanner scan;
    for (qsizetype i = 0; i < text.size(); ++i)
        i = visit(scan, i, out);
    return out;
}

// "//" outside quotes and raw text up to the end of its line; the line break stays. Done before
// blanks go and statements are split, so nothing inside a comment counts.
QString removeLineComments(const QString &text)
{
    return rewriteText(text, [&text](Scanner &scan, qsizetype i, QString &out) {
        if (startsLineComment(text, i, scan.step(text, i)))
            return lineEnd(text, i) - 1;
        out += text.at(i);
        return i;
    });
}

// Pass 2: every blank outside quotes and raw text goes.
QString removeBlanks(const QString &text)
{
    return rewriteText(text, [&text](Scanner &scan, qsizetype i, QString &out) {
        if (scan.step(text, i) != Scanner::Code || text.at(i) != u' ')
            out += text.at(i);
        return i;
    });
}

// One statement of a ";"-split line: a leading quote goes, with a closing one at its end.
void addStatement(QStringList &out, QString piece, bool keepLeadingQuote, bool hasRawTail)
{
    if (!keepLeadingQuote && !piece.isEmpty() && isQuoteChar(piece.front())) {
        piece.remove(0, 1);
        if (!hasRawTail && !piece.isEmpty() && isQuoteChar(piece.back()))
            piece.chop(1);
    }
    if (!hasRawTail && piece.endsWith(u';'))
        piece.chop(1);
    if (!trim(piece).isEmpty())
        out << piece;
}

// Pass 3: comment lines dropped, the rest split at ";" outside quotes, brackets and raw text.
// A line that goes on with an argument list or an expression of the line before is no
// statement of its own, so a quote at its start stays.
QStringList splitStatements(const QStringList &lines)
{
    static const QString continuers = QStringLiteral(",%&*+-./^|");
    QStringList out;
    Scanner scan;
    int openBrackets = 0;     // across lines
    bool continues = false;  // the line before left an argument list or expression open
    for (const QString &line : lines) {
        scan.newLine();
        bool keepQuote = scan.quoted() || continues;
        if (!scan.quoted() && line.startsWith(QLatin1String("//")))
            continue;
        int depth = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const bool wasRaw = scan.raw();
            const Scanner::Kind kind = scan.step(line, i);
            if (kind == Scanner::Raw && !wasRaw) {
                depth = 0;   // raw text closes what was open before it
                openBrackets = 0;
            }
            if (kind != Scanner::Code)
                continue;
            const QChar c = line.at(i);
            if (c == u'(' || c == u'[') {
                ++depth;
                ++openBrackets;
            } else if (c == u')' || c == u']') {
                depth = qMax(0, depth - 1);
                openBrackets = qMax(0, openBrackets - 1);
            } else if (c == u';' && depth == 0) {
                addStatement(out, line.mid(start, i - start), keepQuote, false);
                start = i + 1;
                keepQuote = false;
            }
        }
        const bool raw = scan.raw();   // the line ends in raw text
        addStatement(out, line.mid(start), keepQuote, raw);
        const QString last = trimRight(line);
        continues = !scan.quoted() && !raw
                    && (openBrackets > 0 || (!last.isEmpty() && continuers.contains(last.back())));
    }
    return out;
}

// Pass 4: quoted line breaks go; after "=" or a control keyword an expression that ends a line
// with an operator character continues on the next line. Raw text ending in such a character
// (a URL's "/") is text and takes no line into itself.
QString joinContinuations(const QString &text)
{
    static const QLatin1String keywords[] = {QLatin1String("IF"), QLatin1String("WHILE"),
                                             QLatin1String("REPEAT"), QLatin1String("SWITCH"),
                                             QLatin1String("FOR")};
    static const QString joiners = QStringLiteral("%&*+-./^|");
    QString out;
    out.reserve(text.size());
    Scanner scan;
    bool flag = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool endsRaw = scan.raw();
        const Scanner::Kind kind = scan.step(text, i);
        if (isLineBreak(c)) {
            if (kind == Scanner::Quoted)
                continue;
            qsizetype end = i;
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                scan.step(text, ++end);
            if (flag && !endsRaw && !out.isEmpty() && joiners.contains(out.back())) {
                i = end;
                continue;
            }
            out += QStringView(text).mid(i, end - i + 1);
            flag = false;
            i = end;
            continue;
        }
        out += c;
        if (kind == Scanner::Quoted || flag)
            continue;
        if (c == u'=') {
            flag = true;
        } else if (isAsciiLetter(c)) {
            const QStringView rest = QStringView(text).mid(i);
            for (const QLatin1String &keyword : keywords) {
                if (rest.startsWith(keyword, Qt::CaseInsensitive))
                    flag = true;
            }
        }
    }
    return out;
}

// Pass 5: every block brace on a line of its own (braces in quotes or raw text are text).
QString separateBraces(const QString &text)
{
    return rewriteText(text, [&text](Scanner &scan, qsizetype i, QString &out) {
        const QChar c = text.at(i);
        if (scan.step(text, i) == Scanner::Code && (c == u'{' || c == u'}'))
            out += CRLF + c + CRLF;
        else
            out += c;
        return i;
    });
}

QStringList trimmedNonEmpty(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        QString t = trim(line);
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// Pass 7: a-z outside quotes upper-cased up to a raw tail; a call name loses blanks before "(".
void upperCaseCode(QStringList &lines)
{
    Scanner scan;
    for (QString &line : lines) {
        scan.newLine();
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (scan.step(line, i) == Scanner::Code && c >= u'a' && c <= u'z')
                line[i] = QChar(c.unicode() - 32);
        }
        const qsizetype paren = line.indexOf(u'(');
        if (paren >= 0 && PosOutsideQuotes(line, QStringLiteral("=")) == 0)
            line = trim(line.left(paren)) + line.mid(paren);
    }
}

// First position of c outside quotes in one line, or -1.
qsizetype indexOutsideQuotes(const QString &line, QChar c)
{
    Scanner scan;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (scan.step(line, i) != Scanner::Quoted && line.at(i) == c)
            return i;
    }
    return -1;
}

bool startsWithAny(const QString &line, std::initializer_list<QLatin1String> prefixes)
{
    for (const QLatin1String &prefix : prefixes) {
        if (line.startsWith(prefix))
            return true;
    }
    return false;
}

// Pass 8: ELSE, CASE labels and control heads get the statement after them on a line of its own.
QStringList splitHeads(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        QString rest = line;
        for (;;) {
            if (!rest.contains(QLatin1String("ELSEIF")) && rest.startsWith(QLatin1String("ELSE"))
                && rest.size() > 4) {
                out << QStringLiteral("ELSE");
                rest = trimLeft(rest.mid(4));
            } else if (rest.startsWith(QLatin1String("CASE"))) {
                const qsizetype colon = indexOutsideQuotes(rest, u':');
                if (colon < 0 || colon + 1 >= rest.size())
                    break;
                out << rest.left(colon + 1);
                rest = rest.mid(colon + 1);
            } else if (startsWithAny(rest, {QLatin1String("FORDOWN("), QLatin1String("FOR("),
                                            QLatin1String("IF("), QLatin1String("WHILE("),
                                            QLatin1String("REPEAT("), QLatin1String("FUNCTION("),
                                            QLatin1String("ELSEIF("), QLatin1String("SWITCH(")})) {
                const QString head = ControlHead(rest);
                if (head.isNull() || head.size() >= rest.size())
                    break;
                out << head;
                rest = trimLeft(rest.mid(head.size()));
            } else {
                break;
            }
            if (rest.isEmpty())
                break;
        }
        if (!rest.isEmpty())
            out << rest;
    }
    return out;
}

// Pass 9: ELSEIF(x) is ELSE followed by IF(x).
QStringList splitElseIf(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("ELSEIF("))) {
            out << QStringLiteral("ELSE") << QStringLiteral("IF(") + GetInBr(line) + u')';
        } else {
            out << line;
        }
    }
    return out;
}

// Pass 10: the condition macros and the block-end words.
void expandMacros(QStringList &lines)
{
    for (QString &line : lines) {
        auto f = [&line](int n) { return GetBracketParam(line, n, u',', true); };
        auto fields = [&f](int count) {
            QStringList values;
            for (int n = 1; n <= count; ++n)
                values << f(n);
            return values.join(u',');
        };
        if (line.startsWith(QLatin1String("CON(")))
            line = QStringLiteral("IF(") + f(1) + f(2) + f(3) + u')';
        if (line.startsWith(QLatin1String("IFFILEEXISTS(")))
            line = QStringLiteral("IF(#FILEEXISTS(") + f(1) + QStringLiteral("))");
        if (line.startsWith(QLatin1String("IFDIREXISTS(")))
            line = QStringLiteral("IF(#DIREXISTS(") + f(1) + QStringLiteral("))");
        if (line.startsWith(QLatin1String("ONKEYUP(")))
            line = QStringLiteral("IF($KEY_UP$==") + f(1) + u')';
        if (line.startsWith(QLatin1String("IFSELECT(")))
            line = QStringLiteral("IF(") + f(1) + QStringLiteral(".ItemIndex==") + f(2) + u')';
        if (line.startsWith(QLatin1String("IFTEXT(")))
            line = QStringLiteral("IF(") + f(1) + QStringLiteral(".TEXT==") + f(2) + u')';
        if (line.startsWith(QLatin1String("IFOPENDIALOG(")))
            line = QStringLiteral("IF(OPENDIALOG(") + fields(5) + QStringLiteral("))");
        if (line.startsWith(QLatin1String("IFSAVEDIALOG(")))
            line = QStringLiteral("IF(SAVEDIALOG(") + fields(5) + QStringLiteral("))");
        if (line.startsWith(QLatin1String("IFCOLORDIALOG(")))
            line = QStringLiteral("IF(COLORDIALOG(") + fields(2) + QStringLiteral("))");
        if (line == QLatin1String("END") || line == QLatin1String("ENDIF")
            || line == QLatin1String("ENDFOR") || line == QLatin1String("ENDWHILE"))
            line = QStringLiteral("}");
    }
}

// Pass 11, text part: a CASE label loses its colon and gets the bar before which its partner
// number goes once no pass moves lines any more.
void markCaseLines(QStringList &lines)
{
    for (QString &line : lines) {
        if (!line.startsWith(QLatin1String("CASE")))
            continue;
        QString label = line.mid(4);
        if (!label.isEmpty())
            label.chop(1);
        line = QStringLiteral("CASE|") + label;
    }
}

// Pass 13: INC/DEC and assignments to "%" and "@" lines.
void translateAssignments(QStringList &lines)
{
    static const QString opChars = QStringLiteral("+-*/^.%");
    for (QString &line : lines) {
        if (line.startsWith(QLatin1String("INC(")) || line.startsWith(QLatin1String("DEC("))) {
            const QString op = line.front() == u'I' ? QStringLiteral("%+") : QStringLiteral("%-");
            const QString inner = GetInBr(line);
            const QString amount = GetParamCount(inner, u',') == 1
                                       ? QStringLiteral("1")
                                       : GetParam(inner, 2, u',', false);
            line = op + TAB + GetParam(inner, 1, u',', false) + TAB + amount;
            continue;
        }
        if (!line.startsWith(u'$'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const qsizetype open = line.indexOf(u'[');
        const qsizetype close = line.indexOf(u']');
        if (eq >= 0 && open >= 0 && close >= 0 && open < close && close < eq) {
            const qsizetype lastClose = line.lastIndexOf(u']', eq);
            line = QStringLiteral("@A") + TAB + line.left(open) + TAB
                   + line.mid(open + 1, lastClose - open - 1) + TAB + trim(line.mid(eq + 1));
            continue;
        }
        if (eq < 2)
            continue;
        const QChar before = line.at(eq - 1);
        if (before == u':')
            continue;
        const QString value = trim(line.mid(eq + 1));
        if (opChars.contains(before)) {
            const QString name = trim(line.left(line.indexOf(before)));
            line = u'%' + QString(before) + TAB + name + TAB + value;
        } else {
            line = QStringLiteral("@S") + TAB + trim(line.left(eq)) + TAB + value;
        }
    }
}

// Pass 14: a call becomes its name followed by one TAB field per argument. RETURN, "#" and
// "@" lines stay, and so do the "%" lines of pass 13, whose value may end with a call.
void translateCalls(QStringList &lines)
{
    for (QString &line : lines) {
        if (line.startsWith(QLatin1String("RETURN")) || line.startsWith(u'#')
            || line.startsWith(u'@') || line.startsWith(u'%'))
            continue;
        const qsizetype paren = line.indexOf(u'(');
        if (paren < 0 || !line.endsWith(u')') || PosOutsideQuotes(line, QStringLiteral("=")) != 0)
            continue;
        const QString inner = GetInBr(line);
        const int count = GetParamCount(inner, u',');
        const QStringList fields = SplitParams(inner, u',');
        QString out = line.left(paren);
        for (int k = 0; k < count; ++k) {
            out += TAB;
            if (k < fields.size())
                out += fields.at(k);
        }
        line = out;
    }
}

// Pass 15: "//" comments left by joining, and "." as the concatenation code where it is no
// member access or decimal point.
QString removeCommentsAndConcatDots(const QString &text)
{
    return rewriteText(text, [&text](Scanner &scan, qsizetype i, QString &out) {
        const QChar c = text.at(i);
        const Scanner::Kind kind = scan.step(text, i);
        if (startsLineComment(text, i, kind)) {
            // A comment that is its whole line takes its line break with it.
            const bool wholeLine = out.isEmpty() || isLineBreak(out.back());
            qsizetype j = lineEnd(text, i);
            if (wholeLine && j < text.size() && text.at(j) == u'\r')
                ++j;
            if (wholeLine && j < text.size() && text.at(j) == u'\n')
                ++j;
            return j - 1;
        }
        if (kind == Scanner::Quoted || c != u'.') {
            out += c;
            return i;
        }
        const QChar prev = i > 0 ? text.at(i - 1) : QChar();
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (isDigitOrUpper(prev) && isDigitOrUpper(next)) {
            out += c;
            return i;
        }
        out += ConcatChar;
        if (next != u'.')
            return i;
        scan.step(text, i + 1);  // ".." is one concatenation
        return i + 1;
    });
}

// Pass 16: argument lists spread over several lines become one line. Raw text is never joined.
QString joinBracketLines(const QString &text)
{
    QString joined;
    joined.reserve(text.size());
    {
        Scanner scan;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const Scanner::Kind kind = scan.step(text, i);
            joined += c;
            if (c == u',' && kind != Scanner::Raw && i + 2 < text.size()
                && text.at(i + 1) == u'\r' && text.at(i + 2) == u'\n') {
                scan.step(text, ++i);
                scan.step(text, ++i);
            }
        }
    }
    QString out;
    out.reserve(joined.size());
    Scanner scan;
    int depth = 0;
    for (qsizetype i = 0; i < joined.size(); ++i) {
        const QChar c = joined.at(i);
        const bool endsRaw = scan.raw();
        const Scanner::Kind kind = scan.step(joined, i);
        if (isLineBreak(c)) {
            if (depth > 0 && !endsRaw)
                continue;
            if (endsRaw)
                depth = 0;  // raw text runs to the end of its line and closes nothing
            out += c;
            if (endsRaw && c == u'\r' && i + 1 < joined.size() && joined.at(i + 1) == u'\n') {
                out += joined.at(++i);
                scan.step(joined, i);
            }
            continue;
        }
        out += c;
        if (kind != Scanner::Code)
            continue;
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
    }
    return out;
}

// Pass 17: control keywords at the start of a line become their opcodes.
void replaceKeywordsWithOpcodes(QStringList &lines)
{
    struct Rule {
        QString prefix;
        QString opcode;
    };
    const auto code = [](char16_t op, bool tab = false) {
        QString s{QChar(op)};
        if (tab)
            s += u'\t';
        return s;
    };
    static const Rule rules[] = {
        {QStringLiteral("FOR\t"), code(OpFor, true)},
        {QStringLiteral("FORDOWN\t"), code(OpForDown, true)},
        {QStringLiteral("WHILE\t"), code(OpWhile, true)},
        {QStringLiteral("UNTIL"), code(OpUntil)},
        {QStringLiteral("IF\t"), code(OpIf, true)},
        {QStringLiteral("ELSE"), code(OpElse)},
        {QStringLiteral("SWITCH\t"), code(OpSwitch, true)},
        {QStringLiteral("RETURN"), code(OpReturn)},
        {QStringLiteral("CASE"), code(OpCase)},
        {QStringLiteral("CONTINUE"), code(OpContinue)},
        {QStringLiteral("EXIT"), code(OpExit)},
        {QStringLiteral("BREAK"), code(OpBreak)},
        {QStringLiteral("GOTO"), code(OpGoto)},
        {QStringLiteral("FUNCTION"), code(OpFunction)},
        {QStringLiteral("PROCEDURE"), code(OpFunction)},
        {QStringLiteral("COMMAND"), code(OpFunction)},
        {QStringLiteral("PROC"), code(OpFunction)},
        {QStringLiteral("FUNC"), code(OpFunction)},
    };
    for (QString &line : lines) {
        for (const Rule &rule : rules) {
            if (line.startsWith(rule.prefix))
                line = rule.opcode + line.mid(rule.prefix.size());
        }
    }
}

// Pass 18: two literals joined by the concatenation code are stored as one literal.
void mergeAdjacentLiterals(QStringList &lines)
{
    static const QString singles = QStringLiteral("'\x15'");
    static const QString doubles = QStringLiteral("\"\x15\"");
    for (QString &line : lines) {
        if (!line.contains(ConcatChar))
            continue;
        line.remove(singles);
        line.remove(doubles);
    }
}

// Partner numbers, written once no pass moves lines any more: a brace line gets the index of
// its partner, a CASE line the index of the next CASE line of the same block (-1 for none).
void numberBlocks(QStringList &lines)
{
    const qsizetype count = lines.size();
    std::vector<qsizetype> partner(size_t(count), -1);
    std::vector<qsizetype> opens;
    std::vector<qsizetype> pendingCase{-1};  // per depth: the CASE line waiting for its next
    for (qsizetype i = 0; i < count; ++i) {
        const QString &line = lines.at(i);
        if (line.startsWith(u'{')) {
            opens.push_back(i);
            pendingCase.push_back(-1);
        } else if (line.startsWith(u'}')) {
            if (!opens.empty()) {
                partner[size_t(i)] = opens.back();
                partner[size_t(opens.back())] = i;
                opens.pop_back();
            }
            if (pendingCase.size() > 1)
                pendingCase.pop_back();
            else
                pendingCase.back() = -1;
        } else if (line.startsWith(QChar(OpCase))) {
            if (pendingCase.back() >= 0)
                partner[size_t(pendingCase.back())] = i;
            pendingCase.back() = i;
        }
    }
    for (qsizetype i = 0; i < count; ++i) {
        QString &line = lines[i];
        const QString number = QString::number(partner[size_t(i)]);
        if (line == QLatin1String("{") || line == QLatin1String("}"))
            line += number;
        else if (line.startsWith(QChar(OpCase)))
            line.insert(1, number);
    }
}

// Which characters of a script's source (its lines joined with CR LF after each) stand in
// quotes as the compiler reads them: block comments go first, "//" in code ends its line, a
// quote runs on over line ends and a quote character after a backslash neither opens nor closes.
std::vector<bool> quotedSourceCharacters(const QString &source)
{
    const TracedText t = withBlockCommentsTraced(source);
    std::vector<bool> quoted(size_t(source.size()), false);
    Scanner scan;
    for (qsizetype i = 0; i < t.text.size(); ++i) {
        const Scanner::Kind kind = scan.step(t.text, i);
        if (startsLineComment(t.text, i, kind)) {
            i = lineEnd(t.text, i) - 1;
            continue;
        }
        const qsizetype at = t.origin[size_t(i)];
        if (at >= 0 && kind == Scanner::Quoted)
            quoted[size_t(at)] = true;
    }
    return quoted;
}

// How the compiler reads text[i], the scanner standing before it.
TextKind kindAt(Scanner scan, const QString &text, qsizetype i)
{
    switch (scan.step(text, i)) {
    case Scanner::Code: return TextKind::Code;
    case Scanner::Raw: return TextKind::Raw;
    case Scanner::Quoted: break;
    }
    const QChar quote = scan.quoted() ? scan.quote() : text.at(i);
    if (quote == u'`')
        return TextKind::BackQuoted;
    return quote == u'\'' ? TextKind::SingleQuoted : TextKind::DoubleQuoted;
}

// The text with the names that nameAt knows put in, read from left to right as the compiler
// reads it; what is put in is read on as if it had been written there. "//" comments of code
// are left alone.
QString putInNames(QString text, const NameAt &nameAt)
{
    if (!nameAt)
        return text;
    Scanner scan;
    QString with;
    for (qsizetype i = 0; i < text.size();) {
        const TextKind kind = kindAt(scan, text, i);
        if (kind == TextKind::Code && startsLineComment(text, i, Scanner::Code)) {
            i = lineEnd(text, i);   // read past as the comment pass does: quotes in it open nothing
            continue;
        }
        const qsizetype length = nameAt(text, i, kind, with);
        if (length <= 0) {
            scan.step(text, i++);
            continue;
        }
        text.replace(i, length, with);
        for (const qsizetype end = i + with.size(); i < end; ++i)
            scan.step(text, i);
    }
    return text;
}

} // namespace

QString ControlHead(const QString &line)
{
    const qsizetype open = line.indexOf(u'(');
    if (open < 0)
        return QString();
    Scanner scan;
    int depth = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const Scanner::Kind kind = scan.step(line, i);
        if (i < open || kind == Scanner::Quoted)
            continue;
        const QChar c = line.at(i);
        if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return line.left(i + 1);
        }
    }
    return QString();
}

QList<int> RunawayQuoteLines(const QStringList &lines)
{
    const QString source = joinLines(lines);
    const std::vector<bool> quoted = quotedSourceCharacters(source);
    QList<int> found;
    int line = 1, opened = 0;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const bool inQuotes = quoted[size_t(i)];
        if (inQuotes && !wasQuoted)
            opened = line;
        wasQuoted = inQuotes;
        if (source.at(i) != u'\n')
            continue;
        if (inQuotes && (found.isEmpty() || found.last() != opened))
            found << opened;
        ++line;
    }
    return found;
}

void PreprocessScript(QStringList &lines)
{
    PreprocessScript(lines, ScriptNames{});
}

void PreprocessScript(QStringList &lines, const ScriptNames &names)
{
    if (lines.isEmpty())
        return;
    // Text passes work on the lines joined with CR LF after each one.
    QString text = joinLines(lines);
    text = replaceBlockComments(text);
    text = removeLineComments(text);
    text = putInNames(text, names.source);
    text = removeBlanks(text);

    QStringList work = splitStatements(splitLines(text));
    text = joinContinuations(joinLines(work));
    if (text.isEmpty()) {
        lines.clear();
        return;
    }
    // Argument lists spread over several lines are joined before the statement passes too, so
    // such a call or control head is compiled as one statement.
    text = joinBracketLines(joinLines(trimmedNonEmpty(splitLines(separateBraces(text)))));
    work = trimmedNonEmpty(splitLines(text));
    upperCaseCode(work);
    work = splitElseIf(splitHeads(work));
    expandMacros(work);
    markCaseLines(work);
    work = trimmedNonEmpty(work);
    translateAssignments(work);
    translateCalls(work);
    text = putInNames(joinLines(work), names.statements);
    text = joinBracketLines(removeCommentsAndConcatDots(text));
    work = splitLines(text);
    replaceKeywordsWithOpcodes(work);
    mergeAdjacentLiterals(work);
    numberBlocks(work);
    lines = work;
}

} // namespace vrl::script
