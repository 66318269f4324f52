#pragma once
// PCX pictures: 1, 2, 4 and 8 bits per pixel in one plane, 1 bit in up to four planes
// (16 colours), 8 bits in three planes (true colour) or four (with alpha); run-length coded or
// plain. The reader checks the header against the data and never reads past the buffer.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace vrl {

// Whether the first bytes look like a PCX header we can read.
bool isPcxHeader(const QByteArray &head);

// The picture, or a null image with the reason in `error`. Images larger than Qt's allocation
// limit (QImageReader::allocationLimit) are refused.
QImage readPcx(const QByteArray &data, QString *error = nullptr);

} // namespace vrl
