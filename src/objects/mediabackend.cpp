#include "objects/mediabackend.h"

#include <QByteArray>
#include <QtGlobal>

namespace vrl {

void PreferFfmpegMediaBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("ffmpeg"));
}

} // namespace vrl
