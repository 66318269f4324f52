/*
 * Opens a URL or a file with the program the desktop chose for it, or passes the target to the
 * hook when one is set.
 */
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace vrl {

bool openWithDesktop(const QString &target)
{
    if (desktopOpenHook)
        return desktopOpenHook(target);
    const QUrl url = QDir::isAbsolutePath(target) ? QUrl::fromLocalFile(target) : QUrl(target, QUrl::TolerantMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace vrl
