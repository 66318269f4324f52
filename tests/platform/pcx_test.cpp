#include "platform/files.h"
#include "platform/pcx.h"
#include "platform/pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace vrl;

namespace {

// A PCX file written by hand: `planes` holds, per scan line, the planes' bytes one after the
// other (bytesPerLine each).
struct PcxSpec {
    int width = 0, height = 0, bitsPerPixel = 8, planes = 1, bytesPerLine = 0;
    bool rle = true;
    QByteArray palette16;      // 48 bytes, or empty for zeros
    QByteArray palette256;     // 768 bytes appended after a 12, or empty
    QList<QByteArray> lines;   // height lines of planes * bytesPerLine bytes
};

void put16(QByteArray &b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

QByteArray encodeRle(const QByteArray &raw)
{
    QByteArray out;
    for (qsizetype i = 0; i < raw.size();) {
        qsizetype run = 1;
        while (i + run < raw.size() && raw[i + run] == raw[i] && run < 63)
            ++run;
        const uchar v = uchar(raw[i]);
        if (run > 1 || (v & 0xC0) == 0xC0)
            out += char(0xC0 | run);
        out += char(v);
        i += run;
    }
    return out;
}

QByteArray makePcx(const PcxSpec &s)
{
    QByteArray b(128, '\0');
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = s.rle ? 1 : 0;
    b[3] = char(s.bitsPerPixel);
    put16(b, 4, 0);
    put16(b, 6, 0);
    put16(b, 8, s.width - 1);
    put16(b, 10, s.height - 1);
    if (!s.palette16.isEmpty())
        b.replace(16, 48, s.palette16);
    b[65] = char(s.planes);
    put16(b, 66, s.bytesPerLine);
    QByteArray raw;
    for (const QByteArray &l : s.lines)
        raw += l;
    b += s.rle ? encodeRle(raw) : raw;
    if (!s.palette256.isEmpty())
        b += char(0x0C) + s.palette256;
    return b;
}

QByteArray palette256()
{
    QByteArray p;
    for (int i = 0; i < 256; ++i)
        p += char(i) + QByteArray(1, char(255 - i)) + QByteArray(1, char(i / 2));
    return p;
}

// A 5x3 picture with 256 colours, each pixel's index x + 10 * y.
PcxSpec indexedSpec(bool rle)
{
    PcxSpec s;
    s.width = 5;
    s.height = 3;
    s.bytesPerLine = 6;   // even, with one padding byte
    s.rle = rle;
    s.palette256 = palette256();
    for (int y = 0; y < 3; ++y) {
        QByteArray line;
        for (int x = 0; x < 6; ++x)
            line += char(x < 5 ? x + 10 * y : 0);
        s.lines << line;
    }
    return s;
}

QRgb indexedColour(int i)
{
    return qRgb(i, 255 - i, i / 2);
}

} // namespace

TEST(Pcx, ReadsEveryColourLayout)
{
    for (bool rle : {true, false}) {
        const QImage img = readPcx(makePcx(indexedSpec(rle)));
        ASSERT_EQ(img.size(), QSize(5, 3));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(img.pixel(x, y), indexedColour(x + 10 * y)) << rle << " " << x << "," << y;
    }

    // True colour: red, green and blue planes; with a fourth plane, alpha.
    for (int planes : {3, 4}) {
        PcxSpec s;
        s.width = 2;
        s.height = 2;
        s.bytesPerLine = 2;
        s.planes = planes;
        s.lines << QByteArray("\x10\x20" "\x30\x40" "\x50\x60" "\x80\x90", 2 * planes)
                << QByteArray("\xff\x00" "\x00\xff" "\x01\x02" "\xff\xff", 2 * planes);
        const QImage img = readPcx(makePcx(s));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.pixel(0, 0), qRgba(0x10, 0x30, 0x50, planes == 4 ? 0x80 : 255));
        EXPECT_EQ(img.pixel(1, 1), qRgba(0x00, 0xff, 0x02, 255));
    }

    // 16 colours in four bit planes, with the header palette.
    PcxSpec ega;
    ega.width = 8;
    ega.height = 1;
    ega.bitsPerPixel = 1;
    ega.planes = 4;
    ega.bytesPerLine = 2;
    for (int i = 0; i < 16; ++i)
        ega.palette16 += QByteArray(1, char(i * 16)) + char(i) + char(255 - i);
    // Pixel x gets index x * 2 - 1 (clamped at 0): bit k of the index from plane k.
    QByteArray line;
    for (int plane = 0; plane < 4; ++plane) {
        uchar bits = 0;
        for (int x = 0; x < 8; ++x)
            if (((x == 0 ? 0 : x * 2 - 1) >> plane) & 1)
                bits |= uchar(0x80 >> x);
        line += char(bits) + QByteArray(1, '\0');
    }
    ega.lines << line;
    const QImage egaImg = readPcx(makePcx(ega));
    ASSERT_FALSE(egaImg.isNull());
    for (int x = 0; x < 8; ++x) {
        const int i = x == 0 ? 0 : x * 2 - 1;
        EXPECT_EQ(egaImg.pixel(x, 0), qRgb(i * 16, i, 255 - i)) << x;
    }

    // One bit, one plane: black and white. Four bits in one plane: nibbles.
    PcxSpec mono;
    mono.width = 10;
    mono.height = 1;
    mono.bitsPerPixel = 1;
    mono.bytesPerLine = 2;
    mono.lines << QByteArray("\xA5\xC0", 2);   // 1010 0101 11
    const QImage monoImg = readPcx(makePcx(mono));
    const char *expected = "1010010111";
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(monoImg.pixel(x, 0), expected[x] == '1' ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << x;

    PcxSpec nib;
    nib.width = 3;
    nib.height = 1;
    nib.bitsPerPixel = 4;
    nib.bytesPerLine = 2;
    nib.lines << QByteArray("\x1F\x20", 2);   // indices 1, 15, 2 in the default palette
    const QImage nibImg = readPcx(makePcx(nib));
    EXPECT_EQ(nibImg.pixel(0, 0), qRgb(0, 0, 0xaa));
    EXPECT_EQ(nibImg.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(nibImg.pixel(2, 0), qRgb(0, 0xaa, 0));
}

TEST(Pcx, EveryLoaderReadsPcx)
{
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("pcx"));
    QTemporaryDir tmp;
    const QString path = tmp.filePath("pic.PCX");
    writeFileAtomically(path, makePcx(indexedSpec(true)));
    const QImage direct(path);   // Qt's own loader, by the plugin
    ASSERT_FALSE(direct.isNull());
    EXPECT_EQ(direct.pixel(4, 2), indexedColour(24));
    EXPECT_EQ(QImageReader(path).size(), QSize(5, 3));

    // Found by content too, whatever the name says.
    const QString misnamed = tmp.filePath("pic.dat");
    writeFileAtomically(misnamed, makePcx(indexedSpec(false)));
    EXPECT_EQ(QImageReader(misnamed).format(), QByteArray("pcx"));
    EXPECT_EQ(loadPicture(path).pixel(1, 1), indexedColour(11));
}

TEST(Pcx, BadHeadersAndDataAreRefused)
{
    const QByteArray good = makePcx(indexedSpec(true));
    auto patched = [&](int at, const QByteArray &bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    struct Case { const char *what; QByteArray data; } cases[] = {
        {"empty", QByteArray()},
        {"short header", good.left(127)},
        {"signature", patched(0, "\x0B")},
        {"version", patched(1, "\x07")},
        {"encoding", patched(2, "\x02")},
        {"bits", patched(3, "\x03")},
        {"planes", patched(65, "\x02")},
        {"xmax below xmin", patched(4, QByteArray("\x05\x00", 2))},
        {"line too short for width", patched(66, QByteArray("\x02\x00", 2))},
        {"truncated data", good.left(good.size() - 769 - 3)},
        {"run at the very end", good.left(128) + QByteArray("\xC5", 1)},
        {"beyond the allocation limit", patched(8, QByteArray("\xf0\xff\xf0\xff", 4)).replace(66, 2, QByteArray("\xf0\xff", 2))},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_TRUE(readPcx(c.data, &error).isNull()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    // Through Qt's loader the same data gives a null image, no crash.
    QByteArray bad = good.left(135);
    QBuffer buffer(&bad);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_TRUE(QImageReader(&buffer, "pcx").read().isNull());
}

// Random mutations of valid pictures: the reader must never crash or read past its buffer
// (run under AddressSanitizer to see the latter).
TEST(Pcx, FuzzedInputsNeverCrash)
{
    QList<QByteArray> seeds = {makePcx(indexedSpec(true)), makePcx(indexedSpec(false))};
    PcxSpec rgb;
    rgb.width = 7;
    rgb.height = 4;
    rgb.planes = 4;
    rgb.bytesPerLine = 8;
    for (int y = 0; y < 4; ++y)
        rgb.lines << QByteArray(32, char(0xC7 + y));
    seeds << makePcx(rgb);

    std::mt19937 random(20261212);
    int decoded = 0;
    for (int round = 0; round < 200000; ++round) {
        QByteArray data = seeds.at(round % seeds.size());
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits; ++e) {
            switch (random() % 4) {
            case 0:   // flip a byte, often in the header
                if (!data.isEmpty()) {
                    const qsizetype at = random() % 2 ? random() % std::min<qsizetype>(data.size(), 128) : random() % data.size();
                    data[at] = char(random());
                }
                break;
            case 1:   // cut the tail
                data.truncate(random() % (data.size() + 1));
                break;
            case 2:   // insert bytes
                data.insert(random() % (data.size() + 1), QByteArray(1 + random() % 4, char(random())));
                break;
            default:   // grow the picture size in the header
                if (data.size() >= 12)
                    data[8 + (random() % 4)] = char(random());
                break;
            }
        }
        // A detached copy: the reader sees exactly data.size() bytes.
        const QByteArray exact(data.constData(), data.size());
        if (!readPcx(exact).isNull())
            ++decoded;
    }
    EXPECT_GT(decoded, 0);
}
