/*
 * Holds INI text in memory as ordered sections of raw key lines, and reads, writes, parses and
 * serializes it. Sections live in m_sections in file order, each owning its line list. m_byName
 * maps a case-folded name to the first section of that name plus any later duplicates; erasing a
 * section only nulls its list until compact rebuilds both. Parser turns bytes or ready-made lines
 * into sections, handing each section its lines in one batch, and encode streams the sections back
 * out as Windows-1251 with CR LF, through a fixed buffer, to a byte array, a device or a file.
 */
#include "projectfiles/virtualinifile.h"

#include "platform/files.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/numbers.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vrl {
namespace {

// These markers stand in for CR and LF inside a stored value, so each key stays on one line of the
// file.
const QString kEscapedCr = QStringLiteral("~#13");
const QString kEscapedLf = QStringLiteral("~#10");
const QString kEscapedCrLf = QStringLiteral("~#13~#10");

// Large stores are parsed and written at memory speed: ASCII, the same in Windows-1251, is
// moved 16 characters at a time; everything else goes through the code page's table.
QString makeText(const unsigned char *p, qsizetype n)
{
    // One char16_t per byte, filled directly through dst.
    QString out(n, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        // A set high bit in any of the 16 bytes sends the whole block through the table.
        if (_mm_movemask_epi8(v) != 0) {
            for (qsizetype k = i; k < i + 16; ++k)
                dst[k] = cp1251ToChar(p[k]).unicode();
            continue;
        }
        // Interleaving with zero widens each byte to a 16-bit unit: the low 8 bytes, then the high
        // 8.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    // The tail, or the whole text without SSE2, one byte at a time.
    for (; i < n; ++i)
        dst[i] = p[i] < 0x80 ? char16_t(p[i]) : cp1251ToChar(p[i]).unicode();
    return out;
}

void encodeText(const QChar *p, qsizetype n, char *dst)
{
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        // A unit below 0x80 has no bits in common with 0xFF80; the mask is 0xFFFF only when all 8
        // units are ASCII.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero)) != 0xFFFF) {
            for (qsizetype k = i; k < i + 8; ++k)
                dst[k] = char(charToCp1251(p[k]));
            continue;
        }
        // Packing narrows the 8 units to bytes, and storel writes just those 8.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dst + i), _mm_packus_epi16(v, v));
    }
#endif
    for (; i < n; ++i) {
        const char16_t u = p[i].unicode();
        dst[i] = u < 0x80 ? char(u) : char(charToCp1251(p[i]));
    }
}

// The first CR or LF at or after p; end when there is none.
const unsigned char *findLineBreak(const unsigned char *p, const unsigned char *end)
{
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Each set bit marks a CR or LF byte, and the lowest set bit is the first one; hits 0b100
        // gives p + 2.
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (hits)
            return p + __builtin_ctz(unsigned(hits));
    }
#endif
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

inline const unsigned char *findEquals(const unsigned char *b, const unsigned char *e)
{
    const void *eq = std::memchr(b, '=', size_t(e - b));
    return eq ? static_cast<const unsigned char *>(eq) : e;
}

inline const QChar *findEquals(const QChar *b, const QChar *e)
{
    while (b < e && *b != u'=')
        ++b;
    return b;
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
    // Every code up to 32, blanks and control characters alike, is trimmed from both ends.
    while (b < e && code(*b) <= 32)
        ++b;
    while (e > b && code(e[-1]) <= 32)
        --e;
}

} // namespace

// Turns text into sections and lines; lines end at CR, LF or CR LF.
class TVirtualIniFile::Parser {
public:
    explicit Parser(TVirtualIniFile &store) : m_store(store) {}

    // Hands the lines gathered for the last section to it.
    void finish()
    {
        // m_lines is null until the first section header, and then there is nothing to hand over.
        if (m_lines)
            m_lines->addAll(m_pending);
    }

    // Parses the complete lines of [begin, end); the whole range when it is the end of the
    // text. Returns how many bytes were used: an unfinished line waits for the next chunk.
    qsizetype feed(const unsigned char *begin, const unsigned char *end, bool atEnd)
    {
        const unsigned char *p = begin;
        while (p < end) {
            // With the chunk a=1 CR LF b= and more to come, a=1 is parsed, b= waits for the next
            // chunk, and 5 is returned.
            const unsigned char *e = findLineBreak(p, end);
            if (!atEnd && (e == end || (*e == '\r' && e + 1 == end)))
                break; // the line, or whether LF follows its CR, is not known yet
            line(p, e);
            if (e < end && *e == '\r')
                ++e;
            if (e < end && *e == '\n')
                ++e;
            p = e;
        }
        return p - begin;
    }

    template <typename Char>
    void line(const Char *b, const Char *e)
    {
        trimRange(b, e);
        // Blank lines and lines starting with ; are dropped, never stored.
        if (b == e || code(*b) == ';')
            return;
        // e - b >= 2 stops a lone [ from counting as both brackets; [ name ] gives the section
        // name.
        if (code(*b) == '[' && code(e[-1]) == ']' && e - b >= 2) {
            const Char *nb = b + 1, *ne = e - 1;
            trimRange(nb, ne);
            // The previous section's lines are handed over before m_lines moves on.
            finish();
            // The pointer stays valid as m_sections grows, because each list lives in its own heap
            // block; a repeated header creates another section of the same name instead of
            // reopening the first.
            m_lines = &m_store.addSection(makeText(nb, ne - nb));
            return;
        }
        if (!m_lines)
            return; // lines before the first section are dropped
        const Char *eq = findEquals(b, e);
        // A line without = is kept whole.
        if (eq == e) {
            m_pending.push_back(makeText(b, e - b));
            return;
        }
        const Char *nb = b, *ne = eq, *vb = eq + 1, *ve = e;
        trimRange(nb, ne);
        trimRange(vb, ve);
        // Only when blanks surround = is the line rebuilt: a = 1 becomes a=1.
        if (ne == eq && vb == eq + 1) {
            m_pending.push_back(makeText(b, e - b)); // no blanks around "=": the line as it is
            return;
        }
        QString text = makeText(nb, ne - nb);
        text += u'=';
        text += makeText(vb, ve - vb);
        m_pending.push_back(std::move(text));
    }

private:
    TVirtualIniFile &m_store;
    // Points into the current section of m_store; null before the first header.
    TLocateHashedStringList *m_lines = nullptr;
    // The lines of the current section, added at once: its list then grows only once.
    std::vector<QString> m_pending;
};

TVirtualIniFile::TVirtualIniFile() = default;
TVirtualIniFile::~TVirtualIniFile() = default;
TVirtualIniFile::TVirtualIniFile(TVirtualIniFile &&) noexcept = default;
TVirtualIniFile &TVirtualIniFile::operator=(TVirtualIniFile &&) noexcept = default;

// Case-folded hash and comparison, so section names match regardless of case; the two must agree
// for the map to work.
size_t TVirtualIniFile::FoldedHash::operator()(const QString &name) const
{
    return hashText(name);
}

bool TVirtualIniFile::FoldedEqual::operator()(const QString &a, const QString &b) const
{
    return sameText(a, b);
}

TLocateHashedStringList *TVirtualIniFile::findSection(const QString &section) const
{
    const auto it = m_byName.find(section);
    // Only the first section of a name is found; a later duplicate is reached once eraseSection
    // has removed those before it.
    return it == m_byName.end() ? nullptr : m_sections[size_t(it->second.first)].lines.get();
}

const TLocateHashedStringList &TVirtualIniFile::sectionLines(int index) const
{
    // The index counts only live sections, so erased slots are skipped: with sections A, erased,
    // B, index 1 gives B.
    int k = 0;
    for (const Section &s : m_sections)
        if (s.lines && k++ == index)
            return *s.lines;
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

QString TVirtualIniFile::readString(const QString &section, const QString &ident, const QString &def) const
{
    std::optional<QString> value = readValue(section, ident);
    return value ? std::move(*value) : def;
}

std::optional<QString> TVirtualIniFile::readValue(const QString &section, const QString &ident) const
{
    const TLocateHashedStringList *lines = findSection(section);
    if (!lines)
        return std::nullopt;
    const int i = lines->indexOfName(ident);
    if (i < 0)
        return std::nullopt;
    const QString &line = lines->at(i);
    // After "name=", without its first and last characters (the quotes the writer put there).
    const qsizetype from = ident.size() + 2;
    // For the line Key="abc" and ident Key, from is 5 and the value is the 3 characters at 5;
    // Key="" leaves 1 character and gives an empty value.
    QString value = line.size() - from > 1 ? line.mid(from, line.size() - from - 1) : QString();
    if (value.contains(u'~')) {
        // The pair is replaced before the lone marker, so ~#13~#10 becomes one CR; in the other
        // order CR followed by ~#10 would remain.
        value.replace(kEscapedCrLf, QStringLiteral("\r"));
        value.replace(kEscapedCr, QStringLiteral("\r"));
    }
    return value;
}

void TVirtualIniFile::writeString(const QString &section, const QString &ident, const QString &value)
{
    // An empty section name means the current section.
    const QString &name = section.isEmpty() ? m_currentSection : section;
    TLocateHashedStringList *lines = findSection(name);
    if (!lines)
        lines = &addSection(name);
    QString line;
    // 3 covers = and the two quotes.
    line.reserve(ident.size() + value.size() + 3);
    line += ident;
    line += QLatin1String("=\"");
    line += value;
    line += u'"';
    // Escaping keeps the line on one line; CR or LF in the name are escaped as well.
    if (line.contains(u'\r') || line.contains(u'\n')) {
        line.replace(u'\r', kEscapedCr);
        line.replace(u'\n', kEscapedLf);
    }
    // An existing key is overwritten in place and keeps its position; a new key goes at the end.
    const int i = lines->indexOfName(ident);
    if (i >= 0)
        lines->set(i, line);
    else
        lines->add(line);
}

int TVirtualIniFile::readInteger(const QString &section, const QString &ident, int def) const
{
    QString text = readString(section, ident, QString());
    // A 0x prefix is rewritten to the $ form, so 0x1F becomes $1F; 0x alone is left as it is.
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
    // The default goes in as 1 or 0, and any nonzero number reads as true.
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
    QStringList names;
    // m_erased counts the null slots, so this is the number of live sections.
    names.reserve(qsizetype(m_sections.size()) - m_erased);
    // A duplicate name is listed once per section that has it.
    for (const Section &s : m_sections)
        if (s.lines)
            names.append(s.name);
    return names;
}

QStringList TVirtualIniFile::readSectionValues(const QString &section) const
{
    const TLocateHashedStringList *lines = findSection(section);
    return lines ? lines->toStringList() : QStringList();
}

void TVirtualIniFile::eraseSection(const QString &section)
{
    const auto it = m_byName.find(section);
    if (it == m_byName.end())
        return;
    SameName &same = it->second;
    // The slot stays, with a null list, so that the indices held in m_byName remain valid.
    m_sections[size_t(same.first)].lines.reset();
    ++m_erased;
    // The next section of the same name, if any, becomes the one findSection returns.
    if (same.later.empty()) {
        m_byName.erase(it);
    } else {
        same.first = same.later.front();
        same.later.erase(same.later.begin());
    }
    // Compaction runs only when more than 64 slots are erased and they outnumber the live ones,
    // for example 101 erased of 200.
    if (m_erased > 64 && size_t(m_erased) * 2 > m_sections.size())
        compact();
}

void TVirtualIniFile::compact()
{
    std::vector<Section> kept;
    kept.reserve(m_sections.size() - size_t(m_erased));
    for (Section &s : m_sections)
        if (s.lines)
            kept.push_back(std::move(s));
    m_sections = std::move(kept);
    m_erased = 0;
    m_byName.clear();
    for (size_t i = 0; i < m_sections.size(); ++i) {
        // Indices are rebuilt in the new order: the first of each name goes in first, later ones
        // go into later in order.
        SameName &same = m_byName[m_sections[i].name];
        (same.first < 0 ? same.first : same.later.emplace_back()) = int(i);
    }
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
    m_byName.clear();
    m_erased = 0;
}

TLocateHashedStringList &TVirtualIniFile::addSection(const QString &name)
{
    // Always appended, even for a name already present: a second [Name] in a file keeps its own
    // lines.
    const int index = int(m_sections.size());
    m_sections.push_back({name, std::make_unique<TLocateHashedStringList>()});
    SameName &same = m_byName[name];
    (same.first < 0 ? same.first : same.later.emplace_back()) = index;
    return *m_sections.back().lines;
}

void TVirtualIniFile::getLines(QStringList &out) const
{
    for (const Section &s : m_sections) {
        if (!s.lines)
            continue;
        // Each section ends with an empty line, as encode also writes it.
        out.append(u'[' + s.name + u']');
        for (const QString &line : s.lines->items())
            out.append(line);
        out.append(QString());
    }
}

void TVirtualIniFile::parseLines(const QStringList &lines)
{
    clear();
    try {
        // The lines are already split, so they go straight to line() without feed.
        Parser parser(*this);
        for (const QString &line : lines)
            parser.line(line.constData(), line.constData() + line.size());
        parser.finish();
    } catch (...) {
        // Any exception leaves the store empty rather than half-filled.
        clear();
    }
}

void TVirtualIniFile::loadFromBytes(const QByteArray &bytes)
{
    clear();
    try {
        const auto *begin = reinterpret_cast<const unsigned char *>(bytes.constData());
        // A zero byte ends the text, and anything after it is ignored.
        const void *zero = std::memchr(begin, 0, size_t(bytes.size()));
        const auto *end = zero ? static_cast<const unsigned char *>(zero) : begin + bytes.size();
        Parser parser(*this);
        parser.feed(begin, end, true);
        parser.finish();
    } catch (...) {
        clear();
    }
}

bool TVirtualIniFile::parseDevice(QIODevice &device)
{
    clear();
    try {
        // Read in chunks that stay in the cache rather than the whole text at once.
        Parser parser(*this);
        // 256 KiB to start.
        QByteArray buffer(qsizetype(1) << 18, Qt::Uninitialized);
        qsizetype held = 0;
        for (bool atEnd = false; !atEnd;) {
            if (held == buffer.size())
                buffer.resize(buffer.size() * 2); // a line longer than the buffer
            const qint64 got = device.read(buffer.data() + held, buffer.size() - held);
            // A read error empties the store and reports false; the caller decides what to throw.
            if (got < 0) {
                clear();
                return false;
            }
            qsizetype available = held + qsizetype(got);
            atEnd = got == 0;
            // A zero byte in the new data ends the text at that point, as in loadFromBytes.
            if (const void *zero = std::memchr(buffer.constData() + held, 0, size_t(got))) {
                available = static_cast<const char *>(zero) - buffer.constData();
                atEnd = true;
            }
            const auto *data = reinterpret_cast<const unsigned char *>(buffer.constData());
            const qsizetype used = parser.feed(data, data + available, atEnd);
            // The unparsed tail, at most one unfinished line, moves to the front and is completed
            // by the next read.
            held = available - used;
            std::memmove(buffer.data(), buffer.constData() + used, size_t(held));
        }
        parser.finish();
    } catch (...) {
        clear();
    }
    // An exception while parsing also ends with an empty store, but true is returned.
    return true;
}

void TVirtualIniFile::loadFromStream(QIODevice *stream)
{
    // A null stream just empties the store.
    if (stream)
        parseDevice(*stream);
    else
        clear();
}

void TVirtualIniFile::loadFromFile(const QString &fileName)
{
    // A pipe or a device is never opened: its open or its read may not end.
    QFile file(fileName);
    openForReading(file);
    // Parsed aside, so that a read error leaves this store as it was.
    TVirtualIniFile fresh;
    // A read error throws EReadError and leaves this store untouched.
    if (!fresh.parseDevice(file))
        throw EReadError(openErrorMessage(fileName, file.errorString()));
    // The fields are moved one by one, so m_currentSection keeps its value.
    m_sections = std::move(fresh.m_sections);
    m_byName = std::move(fresh.m_byName);
    m_erased = fresh.m_erased;
}

namespace {

// Windows-1251 bytes in pieces of a fixed size, handed to a sink as each piece fills.
template <typename Sink>
class Encoder {
public:
    explicit Encoder(Sink &sink) : m_sink(sink) {}
    ~Encoder() = default;

    void put(const QString &text)
    {
        const QChar *p = text.constData();
        qsizetype left = text.size();
        // A long text is split across several buffer fills; each character takes exactly one byte.
        while (left > 0) {
            if (m_used == kSize)
                flush();
            const qsizetype n = std::min(left, kSize - m_used);
            encodeText(p, n, m_buffer + m_used);
            m_used += n;
            p += n;
            left -= n;
        }
    }

    void put(char c)
    {
        if (m_used == kSize)
            flush();
        m_buffer[m_used++] = c;
    }

    void lineEnd()
    {
        put('\r');
        put('\n');
    }

    void flush()
    {
        // An empty buffer is never handed to the sink.
        if (m_used > 0)
            m_sink(m_buffer, m_used);
        m_used = 0;
    }

private:
    // 64 KiB per piece.
    static constexpr qsizetype kSize = qsizetype(1) << 16;
    Sink &m_sink;
    char m_buffer[kSize];
    qsizetype m_used = 0;
};

} // namespace

template <typename Sink>
void TVirtualIniFile::encode(Sink &&sink) const
{
    constexpr size_t kPrefetch = 8;
    // Allocated on the heap, which keeps the 64 KiB buffer off the stack.
    auto encoder = std::make_unique<Encoder<Sink>>(sink);
    for (const Section &section : m_sections) {
        if (!section.lines)
            continue;
        encoder->put('[');
        encoder->put(section.name);
        encoder->put(']');
        encoder->lineEnd();
        const std::vector<QString> &lines = section.lines->items();
        for (size_t i = 0; i < lines.size(); ++i) {
            // Lines live in separate heap blocks: ask for the next ones ahead of time.
            if (i + kPrefetch < lines.size())
                __builtin_prefetch(lines[i + kPrefetch].constData());
            encoder->put(lines[i]);
            encoder->lineEnd();
        }
        // The blank line after each section.
        encoder->lineEnd();
    }
    // Hands over the last, partly filled piece.
    encoder->flush();
}

QByteArray TVirtualIniFile::saveToBytes() const
{
    qsizetype total = 0;
    for (const Section &section : m_sections) {
        if (!section.lines)
            continue;
        // [ and ] plus two CR LF pairs, one for the header and one for the blank line; each line
        // adds its own CR LF. Since each character becomes one byte, this is the exact size.
        total += section.name.size() + 6;
        for (const QString &line : section.lines->items())
            total += line.size() + 2;
    }
    QByteArray bytes;
    bytes.reserve(total);
    encode([&](const char *data, qsizetype n) { bytes.append(data, n); });
    return bytes;
}

void TVirtualIniFile::saveToStream(QIODevice &stream) const
{
    encode([&](const char *data, qsizetype n) {
        // A short write throws, which stops the encode.
        if (stream.write(data, n) != n)
            throw EWriteError(QStringLiteral("Stream write error"));
    });
}

void TVirtualIniFile::saveToFile(const QString &fileName) const
{
    SafeFileWriter file(fileName);
    encode([&](const char *data, qsizetype n) { file.write(data, n); });
    // The commit comes only after encode has handed over every piece.
    file.commit();
}

QStringList ReadIniList(const TVirtualIniFile &ini, const QString &section, const QString &prefix)
{
    // The list ends where a key is missing: a value that a user can write never ends it.
    QStringList list;
    // Keys run prefix1, prefix2 and on; with keys 1, 2 and 4 the list holds two values.
    for (int i = 1;; ++i) {
        std::optional<QString> value = ini.readValue(section, prefix + QString::number(i));
        if (!value)
            break;
        list.append(std::move(*value));
    }
    return list;
}

void WriteIniList(TVirtualIniFile &ini, const QString &section, const QString &prefix, const QStringList &list)
{
    // Numbering starts at 1 to match ReadIniList; keys past the list's end in an existing section
    // are not removed.
    for (qsizetype i = 0; i < list.size(); ++i)
        ini.writeString(section, prefix + QString::number(i + 1), list.at(i));
}

} // namespace vrl
