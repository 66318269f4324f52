/*
 * Splits script texts into fields at a separator or at TABs, strips quotes, and finds a text
 * outside quotes and bracket groups. SplitParams, GetParam and GetParamCount skip quoted stretches
 * and brackets through the anonymous helpers. Each helper returns the index of the closing
 * character, and the caller's loop then steps past it, so an unclosed quote or bracket ends the
 * scan. GetBracketParam feeds GetInBr into GetParam, and GetParam cuts with SplitParams and then
 * applies StripQuotes.
 */
#include "script/fields.h"

namespace vrl::script {

namespace {

// Index of the bracket that balances the one at open (same kind only, nesting counted,
// quotes not considered), or text.size() when it never closes.
qsizetype skipBracket(const QString &text, qsizetype open)
{
    const QChar opener = text.at(open);
    // Any opener other than "(" is treated as "[", and both callers pass only those two.
    const QChar closer = opener == u'(' ? u')' : u']';
    // The opener itself raises depth to 1, so the matching closer brings it back to 0: "(a(b)c)"
    // opened at 0 returns 6.
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == opener) {
            ++depth;
        } else if (c == closer) {
            if (--depth == 0)
                return i;
        }
    }
    // An unclosed bracket returns text.size(), so the caller's ++i ends its loop.
    return text.size();
}

// Index of the character that closes the quote opened at open, or text.size().
qsizetype skipQuote(const QString &text, qsizetype open)
{
    // Only the same quote character closes the stretch, so in "'a\"b'" the stretch closes at index
    // 4.
    const qsizetype close = text.indexOf(text.at(open), open + 1);
    return close < 0 ? text.size() : close;
}

bool isUpperOrUnderscore(QChar c)
{
    return (c >= u'A' && c <= u'Z') || c == u'_';
}

} // namespace

bool isQuoteChar(QChar c)
{
    return c == u'"' || c == u'\'' || c == u'`';
}

QStringList SplitParams(const QString &text, QChar separator)
{
    QStringList fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isQuoteChar(c))
            i = skipQuote(text, i);
        else if (c == u'(' || c == u'[')
            i = skipBracket(text, i);
        else if (c == separator) {
            // A separator outside quotes and groups ends the field: "a,(b,c),d" with ',' gives
            // "a", "(b,c)" and "d".
            fields << text.mid(start, i - start);
            start = i + 1;
        }
    }
    // The last field is always added, so empty text gives one empty field and a trailing separator
    // gives an empty last field.
    fields << text.mid(start);
    return fields;
}

QString GetParam(const QString &text, int n, QChar separator, bool keepQuotes)
{
    const QStringList fields = SplitParams(text, separator);
    // An empty field and a field number out of range both give empty text, so callers cannot tell
    // them apart.
    if (n < 1 || n > fields.size())
        return QString();
    return keepQuotes ? fields.at(n - 1) : StripQuotes(fields.at(n - 1));
}

int GetParamCount(const QString &text, QChar separator)
{
    if (text.isEmpty())
        return 0;
    int count = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Counts can differ from SplitParams: "a,(b,c)" counts 3 here against 2 fields there, and
        // "a," counts 1 here against 2 fields there.
        if (isQuoteChar(c)) {
            i = skipQuote(text, i);
        } else if ((c == u'(' || c == u'[') && i > 0 && isUpperOrUnderscore(text.at(i - 1))) {
            i = skipBracket(text, i);
        } else if (c == separator && i != text.size() - 1) {
            ++count;
        }
    }
    return count;
}

QString GetInBr(const QString &text)
{
    // The first "(" and the last ")" are paired with no nesting check: "F(a,(b))" gives "a,(b)".
    const qsizetype open = text.indexOf(u'(');
    const qsizetype close = text.lastIndexOf(u')');
    if (close < 0)
        return QString();
    const qsizetype start = open + 1;  // no "(" reads from the start
    // A ")" that stands before the first "(", as in ")x(", gives empty text.
    if (close < start)
        return QString();
    return text.mid(start, close - start);
}

QString GetBracketParam(const QString &text, int n, QChar separator, bool keepQuotes)
{
    return GetParam(GetInBr(text), n, separator, keepQuotes);
}

QString StripQuotes(const QString &text)
{
    if (text.isEmpty() || !isQuoteChar(text.front()))
        return text;
    QString rest = text.mid(1);
    // The closing quote need not match the opening one, and a lone quote character becomes empty
    // text.
    if (!rest.isEmpty() && isQuoteChar(rest.back()))
        rest.chop(1);
    return rest;
}

QString GetTabField(const QString &line, int n, bool zeroBased, bool keepQuotes)
{
    // index is the number of TABs to skip: for "CMD\ta\tb", n 2 gives "a" when counted from 1 and
    // "b" when zeroBased.
    const int index = zeroBased ? n : n - 1;
    if (index < 0)
        return QString();
    qsizetype start = 0;
    for (int k = 0; k < index; ++k) {
        const qsizetype tab = line.indexOf(u'\t', start);
        // A line with fewer TABs than the field needs gives empty text.
        if (tab < 0)
            return QString();
        start = tab + 1;
    }
    qsizetype end = line.indexOf(u'\t', start);
    if (end < 0)
        end = line.size();
    QString field = line.mid(start, end - start);
    // A back quote may open the field, but only a double or single quote closes it, and a
    // one-character field becomes empty.
    if (!keepQuotes && !field.isEmpty() && isQuoteChar(field.front())
        && (field.back() == u'"' || field.back() == u'\'')) {
        field = field.size() >= 2 ? field.mid(1, field.size() - 2) : QString();
    }
    return field;
}

int CountTabFields(const QString &line, bool afterName)
{
    // Quotes are not considered here, so a TAB inside a quoted stretch is counted too: "A\tb\tc"
    // gives 3, or 2 with afterName.
    const int tabs = int(line.count(u'\t'));
    return afterName ? tabs : tabs + 1;
}

int PosOutsideQuotes(const QString &text, const QString &search)
{
    if (text.isEmpty() || search.isEmpty())
        return 0;
    QChar quote;
    const QChar first = text.front();
    // A leading quote starts the scan in quote state from index 1. Otherwise the first character
    // is tested only as a match, never as a quote or bracket.
    if (first == u'"' || first == u'\'')
        quote = first;
    else if (text.startsWith(search))
        return 1;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes, only the character that opened the stretch is looked at.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        if (c == u'(' || c == u'[') {
            // A search for "(" or "[" is found at the bracket itself instead of being skipped.
            if (search == QString(c))
                return int(i + 1);
            // Jump to the balancing bracket; quotes inside the group are honoured.
            const QChar closer = c == u'(' ? u')' : u']';
            // Unlike skipBracket, this skips quoted stretches, so a bracket in quotes does not
            // close the group. An unclosed group leaves j at text.size(), and the function then
            // returns 0.
            int depth = 0;
            QChar inner;
            qsizetype j = i;
            for (; j < text.size(); ++j) {
                const QChar d = text.at(j);
                if (!inner.isNull()) {
                    if (d == inner)
                        inner = QChar();
                } else if (d == u'"' || d == u'\'') {
                    inner = d;
                } else if (d == c) {
                    ++depth;
                } else if (d == closer && --depth == 0) {
                    break;
                }
            }
            // i lands on the closer and ++i steps past it: "a(b=c)=d" searched for "=" returns 7.
            i = j;
            continue;
        }
        if (QStringView(text).mid(i).startsWith(search))
            return int(i + 1);
    }
    return 0;
}

} // namespace vrl::script
