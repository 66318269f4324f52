/*
 * Lists the picture extensions that are accepted and loads a picture file into a QImage.
 * loadPicture first decodes by extension, through the metafile reader or the Qt reader
 * readerFormat names. When that fails, it retries using the format the content itself shows.
 * pictureExtensions is rebuilt from Qt's supported formats on every call, including each call of
 * loadPicture.
 */
#include "platform/pictures.h"

#include "platform/files.h"
#include "platform/metafile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace vrl {

namespace {

// Extensions whose reader goes by another name.
QByteArray readerFormat(const QString &ext)
{
    // Any extension not mapped here is used as the format name itself.
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpe") || ext == QLatin1String("jfif"))
        return "jpeg";
    if (ext == QLatin1String("dib"))
        return "bmp";
    if (ext == QLatin1String("tif"))
        return "tiff";
    return ext.toLatin1();
}

bool isMetafileExtension(const QString &ext)
{
    return ext == QLatin1String("wmf") || ext == QLatin1String("emf");
}

// Qt's reader of the given format, or the one the content names when `format` is empty.
QImage readWithQt(QByteArray &bytes, const QByteArray &format, QString *error)
{
    // QBuffer needs a non-const array, hence the reference.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // With a named format, content of some other format fails instead of being decoded.
    reader.setDecideFormatFromContent(format.isEmpty());
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

} // namespace

QStringList pictureExtensions()
{
    QStringList exts;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &f : formats) {
        const QString ext = QString::fromLatin1(f).toLower();
        if (!exts.contains(ext))
            exts << ext;
    }
    // An alias is offered only when Qt has the reader it maps to.
    for (const char *alias : {"jpg", "jpe", "jfif", "dib", "tif"})
        if (formats.contains(readerFormat(QLatin1String(alias))) && !exts.contains(QLatin1String(alias)))
            exts << QLatin1String(alias);
    // Metafile extensions are always listed because the metafile reader handles them.
    for (const char *metafile : {"wmf", "emf"})
        if (!exts.contains(QLatin1String(metafile)))
            exts << QLatin1String(metafile);
    exts.sort();
    return exts;
}

QImage loadPicture(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (!pictureExtensions().contains(ext))
        throw EInvalidGraphic(QStringLiteral("Неизвестный формат изображения (.%1)").arg(ext));
    QByteArray bytes = readFileBytes(fileName);
    const bool metafileName = isMetafileExtension(ext);
    QString why;
    // `why` keeps the reason from the first attempt; a failed fallback reports that first reason.
    QImage image = metafileName ? readMetafile(bytes, &why) : readWithQt(bytes, readerFormat(ext), &why);
    if (image.isNull()) {
        // A picture whose extension does not match its content still loads when the content
        // is a known format.
        const bool metafileContent = metafileKind(bytes) != MetafileKind::None;
        // A metafile name with metafile content is not retried; a metafile name with other content
        // is retried through Qt by content.
        if (metafileContent && !metafileName)
            image = readMetafile(bytes);
        else if (!metafileContent)
            image = readWithQt(bytes, QByteArray(), nullptr);
        if (image.isNull())
            throw EInvalidGraphic(QStringLiteral("Не удается прочитать изображение \"%1\": %2").arg(fileName, why));
    }
    return image;
}

} // namespace vrl
