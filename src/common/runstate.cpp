/*
 * Appends a time-stamped line to the in-memory session log.
 */
#include "common/runstate.h"

#include <QTime>

namespace vrl {

void LogLine(const QString &message)
{
    SessionLog << QTime::currentTime().toString(QStringLiteral("H:mm:ss")) + QStringLiteral(": ") + message;
}

} // namespace vrl
