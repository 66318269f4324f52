/*
 * Converts between Windows-1251 bytes and UTF-16, one unit per byte, through lookup tables built
 * on first use from Qt's windows-1251 decoder; the function-local static makes that build happen a
 * single time, even across threads.
 */
#include "text/cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <mutex>

namespace vrl {
namespace {

// The decoder table is built once from the codec; the encoder is its inverse.
struct Tables {
    std::array<char16_t, 256> toUnicode{};
    std::array<unsigned char, 0x10000> fromUnicode{};
    std::array<bool, 0x10000> encodable{};

    Tables()
    {
        QStringDecoder decoder("windows-1251");
        for (int b = 0; b < 256; ++b) {
            const char ch = char(b);
            const QString s = decoder.decode(QByteArrayView(&ch, 1));
            char16_t u = s.isEmpty() ? char16_t(0xFFFD) : char16_t(s.at(0).unicode());
            // An undefined byte keeps its own code, so every byte string survives a round trip.
            if (u == 0xFFFD)
                u = char16_t(b);
            toUnicode[b] = u;
        }
        fromUnicode.fill('?');
        // Walking down from 255, the lower byte is written last and wins when two bytes decode to
        // the same character.
        for (int b = 255; b >= 0; --b) {
            const char16_t u = toUnicode[b];
            fromUnicode[u] = static_cast<unsigned char>(b);
            // A separate flag is needed since '?' itself is encodable, so a '?' from fromUnicode
            // does not tell a missing character apart.
            encodable[u] = true;
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

} // namespace

unsigned char charToCp1251(QChar c)
{
    return tables().fromUnicode[c.unicode()];
}

QChar cp1251ToChar(unsigned char byte)
{
    return QChar(tables().toUnicode[byte]);
}

QByteArray toCp1251(const QString &text)
{
    const Tables &t = tables();
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    for (QChar c : text)
        *dst++ = char(t.fromUnicode[c.unicode()]);
    return out;
}

QString fromCp1251(const char *data, qsizetype size)
{
    const Tables &t = tables();
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = QChar(t.toUnicode[static_cast<unsigned char>(data[i])]);
    return out;
}

QString fromCp1251(const QByteArray &bytes)
{
    return fromCp1251(bytes.constData(), bytes.size());
}

bool isCp1251Encodable(const QString &text)
{
    const Tables &t = tables();
    for (QChar c : text)
        if (!t.encodable[c.unicode()])
            return false;
    return true;
}

} // namespace vrl
