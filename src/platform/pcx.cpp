// The plugin below is linked statically into every program; its registration must run even
// when nothing calls into this file, which the anchor symbol (see CMakeLists.txt) ensures.
#define QT_STATICPLUGIN
#include "platform/pcx.h"

#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QtPlugin>

#include <cstdint>

namespace vrl {

namespace {

// The header is a fixed 128 bytes; pixel data starts right after it, and the handler and plugin
// peek exactly this much.
constexpr int kHeaderSize = 128;

// palette16 points into the buffer given to parseHeader, so it is valid only while that QByteArray
// lives unchanged.
struct PcxHeader {
    int version = 0, encoding = 0, bitsPerPixel = 0, planes = 0, bytesPerLine = 0;
    int width = 0, height = 0;
    const uchar *palette16 = nullptr;
};

int u16(const uchar *p)
{
    // Little-endian 16-bit value: bytes 0x80, 0x02 give 640.
    return p[0] | (p[1] << 8);
}

bool parseHeader(const QByteArray &data, PcxHeader &h, QString *error)
{
    auto fail = [&](const char *why) {
        if (error)
            *error = QString::fromLatin1(why);
        return false;
    };
    if (data.size() < kHeaderSize)
        return fail("The PCX header is incomplete");
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    if (p[0] != 0x0A)
        return fail("Not a PCX picture");
    h.version = p[1];
    h.encoding = p[2];
    h.bitsPerPixel = p[3];
    const int xmin = u16(p + 4), ymin = u16(p + 6), xmax = u16(p + 8), ymax = u16(p + 10);
    h.palette16 = p + 16;
    h.planes = p[65];
    h.bytesPerLine = u16(p + 66);
    if (h.version != 0 && h.version != 2 && h.version != 3 && h.version != 4 && h.version != 5)
        return fail("Unknown PCX version");
    if (h.encoding != 0 && h.encoding != 1)
        return fail("Unknown PCX encoding");
    if (xmax < xmin || ymax < ymin)
        return fail("The PCX picture has no size");
    // Bounds are inclusive: xmin 0 and xmax 639 give a width of 640.
    h.width = xmax - xmin + 1;
    h.height = ymax - ymin + 1;
    const int bpp = h.bitsPerPixel, planes = h.planes;
    const bool supported = (bpp == 1 && planes >= 1 && planes <= 4) || (bpp == 2 && planes == 1)
                           || (bpp == 4 && planes == 1) || (bpp == 8 && (planes == 1 || planes == 3 || planes == 4));
    if (!supported)
        return fail("Unsupported PCX colour layout");
    // Each plane's line must hold width times bits per pixel bits, e.g. 640 pixels at 1 bit need
    // at least 80 bytes; the product is taken in 64 bits.
    if (qint64(h.bytesPerLine) * 8 < qint64(h.width) * bpp)
        return fail("The PCX line length does not fit the width");
    return true;
}

// Decodes scan lines one after the other; runs may cross line ends.
class LineDecoder {
public:
    LineDecoder(const uchar *begin, const uchar *end, bool rle) : m_p(begin), m_end(end), m_rle(rle) {}

    // Fills exactly size bytes and returns false if the data ends first. With run-length coding, a
    // byte whose top two bits are set holds a count in its low six bits and is followed by the
    // value: 0xC5, 0x7F gives five bytes of 0x7F. Any other byte, and every byte without coding,
    // is copied as is.
    bool next(uchar *out, int size)
    {
        int i = 0;
        while (i < size) {
            // A run left over from the previous call is spent first; this is how a run crosses a
            // line end.
            if (m_run > 0) {
                const int n = std::min(m_run, size - i);
                std::fill(out + i, out + i + n, m_value);
                m_run -= n;
                i += n;
                continue;
            }
            if (m_p >= m_end)
                return false;
            const uchar b = *m_p++;
            if (m_rle && (b & 0xC0) == 0xC0) {
                // A count byte as the last byte of the data has no value to repeat, so the line
                // fails.
                if (m_p >= m_end)
                    return false;
                m_run = b & 0x3F;
                m_value = *m_p++;
            } else {
                out[i++] = b;
            }
        }
        return true;
    }

private:
    const uchar *m_p;
    const uchar *m_end;
    bool m_rle;
    int m_run = 0;
    uchar m_value = 0;
};

// Used for pictures of 4 to 16 colours whose header palette is all zero.
const QRgb kEgaPalette[16] = {
    0xff000000, 0xff0000aa, 0xff00aa00, 0xff00aaaa, 0xffaa0000, 0xffaa00aa, 0xffaa5500, 0xffaaaaaa,
    0xff555555, 0xff5555ff, 0xff55ff55, 0xff55ffff, 0xffff5555, 0xffff55ff, 0xffffff55, 0xffffffff,
};

qint64 allocationLimitBytes()
{
    const int mb = QImageReader::allocationLimit();
    // The limit is in megabytes, so 256 becomes 268435456 bytes; zero or less means no limit,
    // returned as -1.
    return mb <= 0 ? -1 : qint64(mb) * 1024 * 1024;
}

} // namespace

bool isPcxHeader(const QByteArray &head)
{
    PcxHeader h;
    return parseHeader(head, h, nullptr);
}

QImage readPcx(const QByteArray &data, QString *error)
{
    PcxHeader h;
    if (!parseHeader(data, h, error))
        return QImage();
    auto fail = [&](const char *why) {
        if (error)
            *error = QString::fromLatin1(why);
        return QImage();
    };

    // Three or four 8-bit planes hold separate red, green, blue (and alpha) lines and are drawn
    // straight to 32-bit pixels without a colour table.
    const bool trueColour = h.bitsPerPixel == 8 && h.planes >= 3;
    const qint64 limit = allocationLimitBytes();
    // Four bytes per pixel are assumed for every layout: with a 256 MB limit, 10000 by 10000 needs
    // 400,000,000 bytes and is refused before any allocation.
    if (limit > 0 && qint64(h.width) * h.height * 4 > limit)
        return fail("The PCX picture is larger than the allocation limit");

    const auto *begin = reinterpret_cast<const uchar *>(data.constData());
    const uchar *dataEnd = begin + data.size();
    QList<QRgb> colours;
    if (!trueColour) {
        // Colours available: 1 bit in 4 planes gives 1 << 4 = 16, 2 bits in one plane gives 4, 8
        // bits gives 256.
        const int count = 1 << (h.bitsPerPixel * h.planes);
        if (h.bitsPerPixel == 8) {
            // Version 5 keeps 256 colours after a 12 at the very end.
            if (data.size() >= kHeaderSize + 769 && dataEnd[-769] == 0x0C) {
                const uchar *pal = dataEnd - 768;
                for (int i = 0; i < 256; ++i)
                    colours << qRgb(pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2]);
                // The palette is cut off the end so the decoder cannot take it for pixel data.
                dataEnd -= 769;
            } else {
                for (int i = 0; i < 256; ++i)
                    colours << qRgb(i, i, i);
            }
        } else if (count == 2) {
            // A 1-bit single-plane picture is always black and white, whatever the header palette
            // holds.
            colours << qRgb(0, 0, 0) << qRgb(255, 255, 255);
        } else {
            bool empty = true;
            // The header palette is 16 three-byte colours (48 bytes); a picture with fewer colours
            // uses only its first entries.
            for (int i = 0; i < 48; ++i)
                empty = empty && h.palette16[i] == 0;
            for (int i = 0; i < count; ++i)
                colours << (empty ? kEgaPalette[i]
                                  : qRgb(h.palette16[i * 3], h.palette16[i * 3 + 1], h.palette16[i * 3 + 2]));
        }
    }

    QImage image(h.width, h.height,
                 trueColour ? (h.planes == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32) : QImage::Format_Indexed8);
    if (image.isNull())
        return fail("Not enough memory for the PCX picture");
    if (!trueColour)
        image.setColorTable(colours);

    LineDecoder decoder(begin + kHeaderSize, dataEnd, h.encoding == 1);
    // One decoded line holds all planes one after another, each bytesPerLine long, so plane p
    // starts at p times bytesPerLine.
    QByteArray line(qsizetype(h.bytesPerLine) * h.planes, '\0');
    auto *raw = reinterpret_cast<uchar *>(line.data());
    for (int y = 0; y < h.height; ++y) {
        if (!decoder.next(raw, int(line.size())))
            return fail("The PCX picture data is truncated");
        uchar *out = image.scanLine(y);
        if (trueColour) {
            auto *px = reinterpret_cast<QRgb *>(out);
            const uchar *r = raw, *g = raw + h.bytesPerLine, *b = raw + 2 * h.bytesPerLine;
            const uchar *a = h.planes == 4 ? raw + 3 * h.bytesPerLine : nullptr;
            for (int x = 0; x < h.width; ++x)
                px[x] = qRgba(r[x], g[x], b[x], a ? a[x] : 255);
        } else if (h.planes == 1) {
            const int bpp = h.bitsPerPixel;
            const int mask = (1 << bpp) - 1;
            for (int x = 0; x < h.width; ++x) {
                const int bit = x * bpp;
                // Pixels are packed from the high bit down: at 2 bits per pixel, x = 5 gives bit
                // 10, so byte 1 shifted right by 4, the second pair in that byte.
                out[x] = uchar((raw[bit >> 3] >> (8 - bpp - (bit & 7))) & mask);
            }
        } else {
            for (int x = 0; x < h.width; ++x) {
                int index = 0;
                for (int plane = 0; plane < h.planes; ++plane)
                    if (raw[plane * h.bytesPerLine + (x >> 3)] & (0x80 >> (x & 7)))
                        index |= 1 << plane;
                out[x] = uchar(index);
            }
        }
    }
    return image;
}

class PcxHandler : public QImageIOHandler {
public:
    bool canRead() const override
    {
        // peek leaves the device position alone, so read still sees the whole file.
        if (device() && isPcxHeader(device()->peek(kHeaderSize))) {
            setFormat("pcx");
            return true;
        }
        return false;
    }

    bool read(QImage *image) override
    {
        if (!device())
            return false;
        QString error;
        // The reason placed in error is not passed on; Qt only learns that reading failed.
        const QImage result = readPcx(device()->readAll(), &error);
        if (result.isNull())
            return false;
        *image = result;
        return true;
    }

    bool supportsOption(ImageOption option) const override { return option == Size; }

    QVariant option(ImageOption option) const override
    {
        if (option != Size || !device())
            return {};
        PcxHeader h;
        if (!parseHeader(device()->peek(kHeaderSize), h, nullptr))
            return {};
        // The size comes from the header alone, without decoding any pixels.
        return QSize(h.width, h.height);
    }
};

class PcxPlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "pcx.json")

public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override
    {
        // An explicit "pcx" format in any case is accepted without looking at the data; another
        // named format is declined, and only with no format is the header checked.
        if (format.toLower() == "pcx")
            return CanRead;
        if (!format.isEmpty() || !device || !device->isReadable())
            return {};
        return isPcxHeader(device->peek(kHeaderSize)) ? CanRead : Capabilities();
    }

    QImageIOHandler *create(QIODevice *device, const QByteArray &format) const override
    {
        auto *handler = new PcxHandler;
        handler->setDevice(device);
        handler->setFormat(format.isEmpty() ? QByteArray("pcx") : format);
        return handler;
    }
};

} // namespace vrl

#include "pcx.moc"

// Registers the statically linked plugin with Qt's plugin loader so QImageReader finds the pcx
// format.
Q_IMPORT_PLUGIN(PcxPlugin)

extern "C" void vrl_pcx_plugin_anchor() {}
