/*
 * Loads a tab-separated translation table into a hash keyed by place, component and unescaped
 * source text, then answers lookups from the most to the least specific key. Each hit is marked,
 * so rows never used can be listed in table order. Each load clears the rows, the order and the
 * usage first.
 */
#include "tools/languagetable.h"

namespace vrl::tool {

QString unescapeControl(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool ok = false;
        // Needs a backslash, x and two hex digits, e.g. \x09 becomes a tab and \x5C a backslash;
        // anything else, such as a trailing \x4, is copied as it stands.
        if (text[i] == u'\\' && i + 3 < text.size() && text[i + 1] == u'x') {
            const int code = text.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool hasCyrillic(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x052F)
            return true;
    return false;
}

QString TranslationTable::key(const QString &place, const QString &component, const QString &text)
{
    // Unit separators never occur in the texts (they are escaped in the table).
    return place + u'\x1F' + component + u'\x1F' + text;
}

bool TranslationTable::load(const QByteArray &utf8, QString *error)
{
    m_rows.clear();
    m_order.clear();
    m_used.clear();
    const QStringList lines = QString::fromUtf8(utf8).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        if (cells.size() != 4) {
            *error = QStringLiteral("line %1: %2 cells instead of 4").arg(n + 1).arg(cells.size());
            return false;
        }
        // Duplicates are judged after unescaping, so \x41 and A in the same place and component
        // collide.
        const QString k = key(cells[0], cells[1], unescapeControl(cells[2]));
        if (m_rows.contains(k)) {
            *error = QStringLiteral("line %1: the text is given twice for this place").arg(n + 1);
            return false;
        }
        m_rows.insert(k, {unescapeControl(cells[3]), line});
        m_order << k;
    }
    return true;
}

std::optional<QString> TranslationTable::translate(const QString &place, const QString &component,
                                                   const QString &text)
{
    // Tried in order: place and component, place only, component only, neither. The first hit
    // wins, so a row for place Main with an empty component beats a row with both cells empty.
    for (const QString &k : {key(place, component, text), key(place, QString(), text), key(QString(), component, text),
                             key(QString(), QString(), text)}) {
        if (const auto it = m_rows.constFind(k); it != m_rows.cend()) {
            m_used.insert(k);
            return it->translation;
        }
    }
    return std::nullopt;
}

QStringList TranslationTable::unusedRows() const
{
    QStringList out;
    for (const QString &k : m_order)
        if (!m_used.contains(k))
            out << m_rows.value(k).line;
    return out;
}

} // namespace vrl::tool
