#include "platform/pictures.h"

#include "platform/files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace vrl {

namespace {

// Extensions whose reader goes by another name.
QByteArray readerFormat(const QString &ext)
{
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpe") || ext == QLatin1String("jfif"))
        return "jpeg";
    if (ext == QLatin1String("dib"))
        return "bmp";
    if (ext == QLatin1String("tif"))
        return "tiff";
    return ext.toLatin1();
}

bool isVectorMetafile(const QString &ext)
{
    return ext == QLatin1String("wmf") || ext == QLatin1String("emf");
}

} // namespace

QStringList pictureExtensions()
{
    QStringList exts;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &f : formats) {
        const QString ext = QString::fromLatin1(f).toLower();
        if (!isVectorMetafile(ext) && !exts.contains(ext))
            exts << ext;
    }
    for (const char *alias : {"jpg", "jpe", "jfif", "dib", "tif"})
        if (formats.contains(readerFormat(QLatin1String(alias))) && !exts.contains(QLatin1String(alias)))
            exts << QLatin1String(alias);
    exts.sort();
    return exts;
}

QImage loadPicture(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (!pictureExtensions().contains(ext))
        throw EInvalidGraphic(QStringLiteral("Неизвестный формат изображения (.%1)").arg(ext));
    QByteArray bytes = readFileBytes(fileName);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, readerFormat(ext));
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull()) {
        // A picture whose extension does not match its content still loads when the content
        // is a known format.
        buffer.seek(0);
        QImageReader byContent(&buffer);
        byContent.setDecideFormatFromContent(true);
        image = byContent.read();
        if (image.isNull())
            throw EInvalidGraphic(QStringLiteral("Не удается прочитать изображение \"%1\": %2").arg(fileName, reader.errorString()));
    }
    return image;
}

} // namespace vrl
