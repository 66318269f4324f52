#include "projectfiles/virtualinifile.h"

#include "platform/files.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/numbers.h"

#include <QIODevice>

#include <cstring>

namespace vrl {
namespace {

const QString kEscapedCr = QStringLiteral("~#13");
const QString kEscapedLf = QStringLiteral("~#10");
const QString kEscapedCrLf = QStringLiteral("~#13~#10");

inline QString makeText(const unsigned char *p, qsizetype n)
{
    return fromCp1251(reinterpret_cast<const char *>(p), n);
}

inline QString makeText(const QChar *p, qsizetype n)
{
    return QString(p, n);
}

inline unsigned code(unsigned char c) { return c; }
inline unsigned code(QChar c) { return c.unicode(); }

template <typename Char>
inline void trimRange(const Char *&b, const Char *&e)
{
    while (b < e && code(*b) <= 32)
        ++b;
    while (e > b && code(e[-1]) <= 32)
        --e;
}

// One line of text into the store; `lines` is the section being filled (null before the
// first section, whose lines are dropped).
template <typename Char>
void parseLine(const Char *b, const Char *e, TVirtualIniFile &store, TLocateHashedStringList *&lines)
{
    trimRange(b, e);
    if (b == e || code(*b) == ';')
        return;
    if (code(*b) == '[' && code(e[-1]) == ']' && e - b >= 2) {
        const Char *nb = b + 1, *ne = e - 1;
        trimRange(nb, ne);
        lines = &store.addSection(makeText(nb, ne - nb));
        return;
    }
    if (!lines)
        return;
    const Char *eq = b;
    while (eq < e && code(*eq) != '=')
        ++eq;
    if (eq == e) {
        lines->add(makeText(b, e - b));
        return;
    }
    const Char *nb = b, *ne = eq, *vb = eq + 1, *ve = e;
    trimRange(nb, ne);
    trimRange(vb, ve);
    if (ne == eq && vb == eq + 1) {
        lines->add(makeText(b, e - b)); // no blanks around "=": the line as it is
        return;
    }
    QString line = makeText(nb, ne - nb);
    line += u'=';
    line += makeText(vb, ve - vb);
    lines->add(line);
}

} // namespace

TVirtualIniFile::TVirtualIniFile() = default;
TVirtualIniFile::~TVirtualIniFile() = default;
TVirtualIniFile::TVirtualIniFile(TVirtualIniFile &&) noexcept = default;
TVirtualIniFile &TVirtualIniFile::operator=(TVirtualIniFile &&) noexcept = default;

TLocateHashedStringList *TVirtualIniFile::findSection(const QString &section) const
{
    const int i = m_sections.indexOf(section);
    return i < 0 ? nullptr : m_lines[size_t(i)].get();
}

QString TVirtualIniFile::readString(const QString &section, const QString &ident, const QString &def) const
{
    const TLocateHashedStringList *lines = findSection(section);
    if (!lines)
        return def;
    const int i = lines->indexOfName(ident);
    if (i < 0)
        return def;
    const QString &line = lines->at(i);
    // After "name=", without its first and last characters (the quotes the writer put there).
    const qsizetype from = ident.size() + 2;
    QString value = line.size() - from > 1 ? line.mid(from, line.size() - from - 1) : QString();
    if (value.contains(u'~')) {
        value.replace(kEscapedCrLf, QStringLiteral("\r"));
        value.replace(kEscapedCr, QStringLiteral("\r"));
    }
    return value;
}

void TVirtualIniFile::writeString(const QString &section, const QString &ident, const QString &value)
{
    const QString &name = section.isEmpty() ? m_currentSection : section;
    TLocateHashedStringList *lines = findSection(name);
    if (!lines)
        lines = &addSection(name);
    QString line;
    line.reserve(ident.size() + value.size() + 3);
    line += ident;
    line += QLatin1String("=\"");
    line += value;
    line += u'"';
    if (line.contains(u'\r') || line.contains(u'\n')) {
        line.replace(u'\r', kEscapedCr);
        line.replace(u'\n', kEscapedLf);
    }
    const int i = lines->indexOfName(ident);
    if (i >= 0)
        lines->set(i, line);
    else
        lines->add(line);
}

int TVirtualIniFile::readInteger(const QString &section, const QString &ident, int def) const
{
    QString text = readString(section, ident, QString());
    if (text.size() > 2 && text.at(0) == u'0' && (text.at(1) == u'x' || text.at(1) == u'X'))
        text = u'$' + text.mid(2);
    return strToIntDef(text, def);
}

void TVirtualIniFile::writeInteger(const QString &section, const QString &ident, int value)
{
    writeString(section, ident, QString::number(value));
}

bool TVirtualIniFile::readBool(const QString &section, const QString &ident, bool def) const
{
    return readInteger(section, ident, def ? 1 : 0) != 0;
}

void TVirtualIniFile::writeBool(const QString &section, const QString &ident, bool value)
{
    writeString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TVirtualIniFile::readSection(const QString &section) const
{
    QStringList names;
    if (const TLocateHashedStringList *lines = findSection(section)) {
        names.reserve(lines->count());
        for (int i = 0; i < lines->count(); ++i)
            names.append(lines->name(i));
    }
    return names;
}

QStringList TVirtualIniFile::readSections() const
{
    return m_sections.toStringList();
}

QStringList TVirtualIniFile::readSectionValues(const QString &section) const
{
    const TLocateHashedStringList *lines = findSection(section);
    return lines ? lines->toStringList() : QStringList();
}

void TVirtualIniFile::eraseSection(const QString &section)
{
    const int i = m_sections.indexOf(section);
    if (i < 0)
        return;
    m_sections.removeAt(i);
    m_lines.erase(m_lines.begin() + i);
}

void TVirtualIniFile::deleteKey(const QString &section, const QString &ident)
{
    if (TLocateHashedStringList *lines = findSection(section)) {
        const int i = lines->indexOfName(ident);
        if (i >= 0)
            lines->removeAt(i);
    }
}

void TVirtualIniFile::clear()
{
    m_sections.clear();
    m_lines.clear();
}

TLocateHashedStringList &TVirtualIniFile::addSection(const QString &name)
{
    m_lines.push_back(std::make_unique<TLocateHashedStringList>());
    m_sections.add(name);
    return *m_lines.back();
}

void TVirtualIniFile::getLines(QStringList &out) const
{
    for (int s = 0; s < m_sections.count(); ++s) {
        out.append(u'[' + m_sections.at(s) + u']');
        for (const QString &line : m_lines[size_t(s)]->items())
            out.append(line);
        out.append(QString());
    }
}

void TVirtualIniFile::parseLines(const QStringList &lines)
{
    try {
        clear();
        TLocateHashedStringList *section = nullptr;
        for (const QString &line : lines)
            parseLine(line.constData(), line.constData() + line.size(), *this, section);
    } catch (...) {
        clear();
    }
}

void TVirtualIniFile::loadFromBytes(const QByteArray &bytes)
{
    try {
        clear();
        const auto *begin = reinterpret_cast<const unsigned char *>(bytes.constData());
        const void *zero = std::memchr(begin, 0, size_t(bytes.size()));
        const unsigned char *end = zero ? static_cast<const unsigned char *>(zero) : begin + bytes.size();
        TLocateHashedStringList *section = nullptr;
        // Lines end at CR, LF or CR LF.
        for (const unsigned char *p = begin; p < end;) {
            const unsigned char *e = p;
            while (e < end && *e != '\r' && *e != '\n')
                ++e;
            parseLine(p, e, *this, section);
            if (e < end && *e == '\r')
                ++e;
            if (e < end && *e == '\n')
                ++e;
            p = e;
        }
    } catch (...) {
        clear();
    }
}

void TVirtualIniFile::loadFromStream(QIODevice *stream)
{
    if (!stream) {
        clear();
        return;
    }
    loadFromBytes(stream->readAll());
}

QByteArray TVirtualIniFile::saveToBytes() const
{
    qsizetype total = 0;
    for (int s = 0; s < m_sections.count(); ++s) {
        total += m_sections.at(s).size() + 6;
        for (const QString &line : m_lines[size_t(s)]->items())
            total += line.size() + 2;
    }
    QString text;
    text.reserve(total);
    for (int s = 0; s < m_sections.count(); ++s) {
        text += u'[';
        text += m_sections.at(s);
        text += QLatin1String("]\r\n");
        for (const QString &line : m_lines[size_t(s)]->items()) {
            text += line;
            text += QLatin1String("\r\n");
        }
        text += QLatin1String("\r\n");
    }
    return toCp1251(text);
}

void TVirtualIniFile::saveToStream(QIODevice &stream) const
{
    const QByteArray bytes = saveToBytes();
    if (stream.write(bytes) != bytes.size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

void TVirtualIniFile::loadFromFile(const QString &fileName)
{
    loadFromBytes(readFileBytes(fileName));
}

void TVirtualIniFile::saveToFile(const QString &fileName) const
{
    writeFileAtomically(fileName, saveToBytes());
}

QStringList ReadIniList(const TVirtualIniFile &ini, const QString &section, const QString &prefix)
{
    const QString stop(QChar(1));
    QStringList list;
    for (int i = 1;; ++i) {
        QString value = ini.readString(section, prefix + QString::number(i), stop);
        if (value == stop)
            break;
        list.append(std::move(value));
    }
    return list;
}

void WriteIniList(TVirtualIniFile &ini, const QString &section, const QString &prefix, const QStringList &list)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        ini.writeString(section, prefix + QString::number(i + 1), list.at(i));
}

} // namespace vrl
