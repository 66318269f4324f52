#pragma once
// Windows metafiles (.wmf, placeable or not) and enhanced metafiles (.emf) as pictures. libwmf
// and libemf2svg turn the drawing into SVG, QtSvg paints it on a transparent picture of the
// metafile's own size at 96 dots per inch. The libraries read the file in a child process, so
// a file that makes them crash, loop or eat memory costs an error message, not the program.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace vrl {

enum class MetafileKind { None, Wmf, Emf };

// What the first bytes are: a Windows metafile (with or without the placeable header), an
// enhanced metafile, or neither.
MetafileKind metafileKind(const QByteArray &data);

// The picture, or a null image with the reason (in the interface's Russian) in `error`: the
// file is no metafile or is damaged, its picture is larger than Qt's allocation limit
// (QImageReader::allocationLimit), or the libraries failed on it. Needs a QGuiApplication
// (the drawing may hold text).
QImage readMetafile(const QByteArray &data, QString *error = nullptr);

} // namespace vrl
