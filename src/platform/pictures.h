#pragma once
// Picture files: every format Qt's readers know (BMP, PNG, JPEG, GIF, ICO, TIFF, TGA, ...)
// plus our own PCX reader, which is registered as a Qt image plugin so that every loader of
// the programs reads PCX, and Windows metafiles (WMF, EMF) drawn by the metafile reader.
#include "text/exceptions.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace vrl {

VRL_DECLARE_EXCEPTION(EInvalidGraphic, Exception)

// Lower-case extensions (without dot) that loadPicture accepts.
QStringList pictureExtensions();

// Loads the file as the format its extension names (falling back to the content when the
// extension lies). EInvalidGraphic "Неизвестный формат изображения (.ext)" for an extension
// no reader knows, EInvalidGraphic naming the file for a damaged picture, EFOpenError when the
// file cannot be read. A metafile comes back at 96 dots per inch, transparent where it does not
// draw.
QImage loadPicture(const QString &fileName);

} // namespace vrl
