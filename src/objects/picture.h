#pragma once
// Loading a picture file for a design object: the format comes from the file's content and
// name as Qt's image readers know them.
#include <QImage>
#include <QString>

#include "text/exceptions.h"

namespace vrl {

VRL_DECLARE_EXCEPTION(EInvalidGraphic, Exception)

// Throws EInvalidGraphic when the file is no readable picture.
QImage loadPicture(const QString &path);

} // namespace vrl
