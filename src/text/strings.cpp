/*
 * Text helpers on the class library's rules: trimming of characters up to code 32, splitting and
 * joining CR LF line lists, and a capped view of a list for messages.
 */
#include "text/strings.h"

namespace vrl {

QString trim(const QString &text)
{
    qsizetype b = 0, e = text.size();
    // A text made only of such characters trims to empty, as b meets e.
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

QString trimLeft(const QString &text)
{
    qsizetype b = 0;
    while (b < text.size() && text.at(b).unicode() <= 32)
        ++b;
    return text.mid(b);
}

QString trimRight(const QString &text)
{
    qsizetype e = text.size();
    while (e > 0 && text.at(e - 1).unicode() <= 32)
        --e;
    return text.left(e);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0, i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            // CR LF counts as one break, so "a\r\n\r\nb" gives "a", "", "b".
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Empty text gives an empty list.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString joinLines(const QStringList &lines)
{
    QString out;
    qsizetype total = 0;
    for (const QString &l : lines)
        total += l.size() + 2;
    out.reserve(total);
    for (const QString &l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

QStringList shownLines(const QStringList &lines, qsizetype most)
{
    QStringList shown = lines.mid(0, most);
    // Twelve lines with most 10 show ten, then "… и еще 2".
    if (lines.size() > most)
        shown << QStringLiteral("… и еще %1").arg(lines.size() - most);
    return shown;
}

} // namespace vrl
