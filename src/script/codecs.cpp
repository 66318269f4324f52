/*
 * Turns byte strings into and back from URL coding, Base64, the two key scrambles, upper-case MD5
 * hexadecimal and a run-length packed form. The text wrappers at the end convert through
 * Windows-1251 bytes. The packer and the unpacker each walk their input twice: a first pass only
 * measures the output so the buffer is reserved once, and a second pass writes it. Each pass goes
 * through the same run walker (forEachRun over plain bytes, forEachPackedRun over packed bytes),
 * so measuring and writing see identical runs.
 */
#include "script/codecs.h"

#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QCryptographicHash>

namespace vrl::script {
namespace {

const char HexDigits[] = "0123456789ABCDEF";

// Returns -1 for anything but 0-9, A-F or a-f, so callers can tell a bad digit from a digit of
// value 0.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

const char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// These bytes begin a packed run. A literal occurrence of one of them must itself be written as a
// run, so the unpacker never mistakes it for a marker.
bool isRleMarker(unsigned char b)
{
    switch (b) {
    case 22: case 23: case 24: case 25: case 29: case 30: case 127:
        return true;
    default:
        return false;
    }
}

// Run lengths 3 to 8 of an ordinary byte.
const unsigned char ShortRunCodes[] = {22, 23, 24, 25, 29, 30};

// Little-endian base 128: seven bits per byte, with the high bit set on every byte but the last.
// For 300 the bytes are 0xAC, then 0x02.
void appendVarint(QByteArray &out, quint64 n)
{
    while (n >= 0x80) {
        out.append(char(0x80 | (n & 0x7F)));
        n >>= 7;
    }
    out.append(char(n));
}

qint64 varintLength(quint64 n)
{
    qint64 len = 1;
    while (n >= 0x80) {
        n >>= 7;
        ++len;
    }
    return len;
}

// Calls onRun(byte, count) for every run of one byte value.
template <typename Emit>
void forEachRun(const QByteArray &bytes, Emit onRun)
{
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const char c = bytes.at(i);
        qsizetype j = i + 1;
        while (j < size && bytes.at(j) == c)
            ++j;
        onRun(static_cast<unsigned char>(c), quint64(j - i));
        i = j;
    }
}

// Must agree byte for byte with appendPackedRun, because PackRle reserves by this sum. A plain
// byte costs n for runs of 1 or 2 and two bytes for runs of 3 to 8. A marker byte costs two for
// runs of 1 or 2. Every other run costs the marker, the byte and its count.
qint64 packedRunLength(unsigned char c, quint64 n)
{
    if (!isRleMarker(c)) {
        if (n <= 2)
            return qint64(n);
        if (n <= 8)
            return 2;
    } else if (n <= 2) {
        return 2;
    }
    return 2 + varintLength(n);
}

void appendPackedRun(QByteArray &out, unsigned char c, quint64 n)
{
    if (!isRleMarker(c)) {
        if (n <= 2) {
            out.append(qsizetype(n), char(c));
            return;
        }
        if (n <= 8) {
            // n - 3 indexes the table, so a run of 5 writes code 24, which forEachPackedRun reads
            // back as 5.
            out.append(char(ShortRunCodes[n - 3]));
            out.append(char(c));
            return;
        }
    } else if (n <= 2) {
        // A lone or doubled marker byte reuses codes 25 and 23. The unpacker tells these apart
        // from runs of 6 and 4 because the byte after the code is itself a marker.
        out.append(char(n == 1 ? 25 : 23));
        out.append(char(c));
        return;
    }
    // Runs of 9 or more, and marker-byte runs of 3 or more, are written as 127, the byte, then the
    // count as a varint. A run of 300 of one byte therefore takes 4 bytes.
    out.append(char(127));
    out.append(char(c));
    appendVarint(out, n);
}

[[noreturn]] void tooLong()
{
    throw Exception(QStringLiteral("Packed text unpacks to more than %1 bytes").arg(MaxUnpackedLength));
}

// Calls onRun(byte, count) for every run the packed text describes. Stops at a marker or count
// that the end of the text cuts off.
template <typename Emit>
void forEachPackedRun(const QByteArray &packed, Emit onRun)
{
    const auto *p = reinterpret_cast<const unsigned char *>(packed.constData());
    const qsizetype size = packed.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = p[i++];
        if (!isRleMarker(b)) {
            onRun(b, 1);
            continue;
        }
        // A marker as the last byte has no byte to repeat, so the walk ends there.
        if (i >= size)
            return;
        const unsigned char c = p[i++];
        quint64 n = 0;
        switch (b) {
        case 22: n = 3; break;
        case 24: n = 5; break;
        case 29: n = 7; break;
        case 30: n = 8; break;
        case 23: n = isRleMarker(c) ? 2 : 4; break;
        case 25: n = isRleMarker(c) ? 1 : 6; break;
        default: {   // 127: a counted run
            int shift = 0;
            for (;;) {
                if (i >= size)
                    return;
                const unsigned char g = p[i++];
                const quint64 part = g & 0x7F;
                // Zero groups add nothing and are not checked. By shift 35 any set bit already
                // lies far above MaxUnpackedLength. The sum is tested after each group, so a count
                // cannot pass the limit unnoticed.
                if (part != 0) {
                    if (shift >= 35)
                        tooLong();
                    n |= part << shift;
                    if (n > quint64(MaxUnpackedLength))
                        tooLong();
                }
                shift += 7;
                if (!(g & 0x80))
                    break;
            }
        }
        }
        onRun(c, n);
    }
}

// A negative expectedLength keeps the output as made. Otherwise the output is cut to that size or
// padded with zero bytes, so a length of 10 on 7 bytes adds three zeros.
QByteArray fitLength(QByteArray out, qint64 expectedLength)
{
    if (expectedLength >= 0 && out.size() != expectedLength)
        out.resize(qsizetype(expectedLength), '\0');
    return out;
}

} // namespace

QByteArray UrlEncode(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Only ASCII digits, letters and underscore pass unchanged. '.', '-' and every byte from
        // 128 up are escaped, e.g. '.' becomes %2E.
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_') {
            out.append(ch);
        } else if (b == ' ') {
            out.append('+');
        } else {
            out.append('%');
            out.append(HexDigits[b >> 4]);
            out.append(HexDigits[b & 15]);
        }
    }
    return out;
}

QByteArray UrlDecode(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes.at(i);
        if (c == '%') {
            // A "%" without two hexadecimal digits after it gives the byte 0.
            const int hi = i + 1 < size ? hexValue(bytes.at(i + 1)) : -1;
            const int lo = i + 2 < size ? hexValue(bytes.at(i + 2)) : -1;
            out.append(hi < 0 || lo < 0 ? '\0' : char(hi * 16 + lo));
            // Skips the two positions after '%' whether or not they were digits, clamped to the
            // last byte so the loop ends. "%G1x" gives 0, then 'x'.
            i = qMin(i + 2, size - 1);
        } else if (c == '+') {
            out.append(' ');
        } else {
            out.append(c);
        }
    }
    return out;
}

QByteArray Base64Encode(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; i += 3) {
        const qsizetype left = size - i;
        // Missing bytes of the last group count as zero, and their output characters become '='.
        // The single byte 0x4D gives "TQ==".
        const unsigned v = (unsigned(p[i]) << 16) | (left > 1 ? unsigned(p[i + 1]) << 8 : 0u)
                           | (left > 2 ? unsigned(p[i + 2]) : 0u);
        out.append(Base64Alphabet[(v >> 18) & 63]);
        out.append(Base64Alphabet[(v >> 12) & 63]);
        out.append(left > 1 ? Base64Alphabet[(v >> 6) & 63] : '=');
        out.append(left > 2 ? Base64Alphabet[v & 63] : '=');
    }
    return out;
}

QByteArray Base64Decode(const QByteArray &bytes)
{
    constexpr int Pad = 64;
    QByteArray out;
    out.reserve(bytes.size() / 4 * 3);
    int group[4];
    int filled = 0;
    for (char c : bytes) {
        const int v = c == '=' ? Pad : base64Value(c);
        if (v < 0)
            continue;
        group[filled++] = v;
        if (filled < 4)
            continue;
        filled = 0;
        const auto bits = [](int value) { return value == Pad ? 0 : value; };
        const unsigned w = (unsigned(bits(group[0])) << 18) | (unsigned(bits(group[1])) << 12)
                           | (unsigned(bits(group[2])) << 6) | unsigned(bits(group[3]));
        out.append(char((w >> 16) & 0xFF));
        if (group[2] != Pad)
            out.append(char((w >> 8) & 0xFF));
        if (group[3] != Pad)
            out.append(char(w & 0xFF));
        // A padded group is the last one decoded; anything after it is ignored.
        if (group[2] == Pad || group[3] == Pad)
            break;
    }
    // Characters of a group that has fewer than four valid ones when the input ends are dropped.
    return out;
}

QByteArray XorScramble(const QByteArray &bytes, int key)
{
    QByteArray out = bytes;
    // Only the low eight bits of key are used, so 257 scrambles like 1. Scrambling twice with the
    // same key gives the input back.
    const char k = char(key & 0xFF);
    for (char &c : out)
        c = char(c ^ k);
    return out;
}

QByteArray AddScramble(const QByteArray &bytes, const QByteArray &key, bool reverse)
{
    const qsizetype k = key.size();
    // An empty key gives an empty result, not a copy of the input.
    if (k == 0)
        return {};
    QByteArray out = bytes;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Position i + 1 uses the key byte at zero-based index (i + 1) mod k.
        const auto kb = static_cast<unsigned char>(key.at((i + 1) % k));
        const auto b = static_cast<unsigned char>(out.at(i));
        // The arithmetic wraps modulo 256, so reverse with the same key undoes the forward pass.
        // With key "abc" the bytes at indexes 0, 1, 2 and 3 use 'b', 'c', 'a' and 'b'.
        out[i] = char(reverse ? (b - kb) & 0xFF : (b + kb) & 0xFF);
    }
    return out;
}

QString Md5Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

QByteArray PackRle(const QByteArray &bytes, qint64 expectedLength)
{
    qint64 length = 0;
    forEachRun(bytes, [&](unsigned char c, quint64 n) { length += packedRunLength(c, n); });
    QByteArray out;
    out.reserve(qsizetype(length));
    forEachRun(bytes, [&](unsigned char c, quint64 n) { appendPackedRun(out, c, n); });
    return fitLength(std::move(out), expectedLength);
}

QByteArray UnpackRle(const QByteArray &packed, qint64 expectedLength)
{
    if (expectedLength > MaxUnpackedLength)
        tooLong();
    quint64 length = 0;
    // The first pass raises before anything is allocated when the total passes the limit. Both
    // passes stop at the same cut-off point, so the reservation matches the output.
    forEachPackedRun(packed, [&](unsigned char, quint64 n) {
        length += n;
        if (length > quint64(MaxUnpackedLength))
            tooLong();
    });
    QByteArray out;
    out.reserve(qsizetype(length));
    forEachPackedRun(packed, [&](unsigned char c, quint64 n) { out.append(qsizetype(n), char(c)); });
    return fitLength(std::move(out), expectedLength);
}

// The text forms encode to Windows-1251 bytes, run the byte codec and decode the result the same
// way. The packing forms use no fixed length.
QString urlEncodeText(const QString &text) { return fromCp1251(UrlEncode(toCp1251(text))); }
QString urlDecodeText(const QString &text) { return fromCp1251(UrlDecode(toCp1251(text))); }
QString base64EncodeText(const QString &text) { return fromCp1251(Base64Encode(toCp1251(text))); }
QString base64DecodeText(const QString &text) { return fromCp1251(Base64Decode(toCp1251(text))); }
QString xorScrambleText(const QString &text, int key) { return fromCp1251(XorScramble(toCp1251(text), key)); }
QString addScrambleText(const QString &text, const QString &key, bool reverse)
{
    return fromCp1251(AddScramble(toCp1251(text), toCp1251(key), reverse));
}
QString md5HexText(const QString &text) { return Md5Hex(toCp1251(text)); }
QString packRleText(const QString &text) { return fromCp1251(PackRle(toCp1251(text))); }
QString unpackRleText(const QString &text) { return fromCp1251(UnpackRle(toCp1251(text))); }

} // namespace vrl::script
