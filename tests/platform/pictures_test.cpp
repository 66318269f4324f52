/*
 * Tests loadPicture on files named by their extension, including TGA, which is written by hand
 * because Qt cannot write it. It also checks the list of supported extensions and the error
 * classes and messages for unknown, missing and corrupt files.
 */
#include "platform/files.h"
#include "platform/pictures.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vrl;

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Qt writes no TGA: an uncompressed 24-bit one, top row first, with the version 2 footer.
QByteArray tga(const QImage &image)
{
    // 18-byte header: image type 2 at byte 2, the low bytes of width and height at 12 and 14, so
    // only images up to 255 pixels fit, 24 bits per pixel at 16, and 0x20 at 17 marking the top
    // row first.
    QByteArray b(18, '\0');
    b[2] = 2;
    b[12] = char(image.width());
    b[14] = char(image.height());
    b[16] = 24;
    b[17] = 0x20;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Pixels are stored blue, green, red.
            b += char(qBlue(c));
            b += char(qGreen(c));
            b += char(qRed(c));
        }
    b += QByteArray(8, '\0');   // the version 2 footer Qt's reader wants
    b += QByteArray("TRUEVISION-XFILE.", 18);
    return b;
}

QImage sample()
{
    // A uniform image with one different pixel at (2, 1), so a loader that mirrors or flips the
    // rows fails the pixel check.
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(10, 20, 30));
    img.setPixel(2, 1, qRgb(200, 100, 50));
    return img;
}

} // namespace

TEST(Pictures, LoadsByExtension)
{
    QTemporaryDir tmp;
    struct Case { const char *name, *format; } cases[] = {
        {"a.png", "png"}, {"b.BMP", "bmp"}, {"c.jpg", "jpeg"}, {"d.tif", "tiff"}, {"e.tga", "tga"},
        {"f.gif", "gif"},   // Qt reads GIF but writes none: a PNG under a GIF name loads by content
    };
    for (const Case &c : cases) {
        const QString path = tmp.filePath(c.name);
        const QByteArray format(c.format);
        writeFileAtomically(path, format == "tga" ? tga(sample()) : encoded(sample(), format == "gif" ? "png" : c.format));
        const QImage img = loadPicture(path);
        ASSERT_EQ(img.size(), QSize(3, 2)) << c.name;
        // JPEG is lossy, so only the size is checked.
        if (format != "jpeg") {
            EXPECT_EQ(img.pixel(2, 1), qRgb(200, 100, 50)) << c.name;
        }
    }
    for (const char *ext : {"bmp", "png", "jpg", "jpeg", "gif", "ico", "pcx", "tif", "tiff", "tga"})
        EXPECT_TRUE(pictureExtensions().contains(QLatin1String(ext))) << ext;
}

TEST(Pictures, ErrorsSayWhatIsWrong)
{
    QTemporaryDir tmp;
    // All three must fail with the unknown-format message whatever their content, including the
    // file without an extension.
    for (const char *name : {"notes.txt", "vector.svgx", "noext"}) {
        const QString path = tmp.filePath(name);
        writeFileAtomically(path, "whatever");
        try {
            loadPicture(path);
            FAIL() << name;
        } catch (const EInvalidGraphic &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Неизвестный формат изображения (."))) << e.message().toStdString();
        }
    }
    try {
        loadPicture(tmp.filePath("notes.txt"));
    } catch (const EInvalidGraphic &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Неизвестный формат изображения (.txt)"));
    }
    EXPECT_THROW(loadPicture(tmp.filePath("missing.png")), EFOpenError);
    // A real PNG signature followed by garbage fails while decoding rather than on the extension.
    writeFileAtomically(tmp.filePath("broken.png"), QByteArray("\x89PNG\r\n\x1a\n broken", 16));
    EXPECT_THROW(loadPicture(tmp.filePath("broken.png")), EInvalidGraphic);
}
