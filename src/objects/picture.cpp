/*
 * Reads a picture with the format taken from its content; throws EInvalidGraphic naming the
 * extension when no reader handles it, and with the reader's message for any other failure.
 */
#include "objects/picture.h"

#include <QFileInfo>
#include <QImageReader>

namespace vrl {

QImage loadPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        const QString ext = QFileInfo(path).suffix();
        if (reader.error() == QImageReader::UnsupportedFormatError)
            throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(ext));
        throw EInvalidGraphic(QStringLiteral("Invalid picture %1: %2").arg(path, reader.errorString()));
    }
    return image;
}

} // namespace vrl
