/*
 * Clamps a window's top-left corner into a screen's available area, using the screen under its
 * centre.
 */
#include "common/screenplace.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace vrl {

QPoint placeInsideArea(const QRect &frame, const QRect &area)
{
    // The max is applied last and wins: area 0–1000, a frame 1200 wide at x 50 gives min(50, −200)
    // = −200, then 0.
    const int x = std::max(area.left(), std::min(frame.x(), area.x() + area.width() - frame.width()));
    const int y = std::max(area.top(), std::min(frame.y(), area.y() + area.height() - frame.height()));
    return {x, y};
}

QPoint placeOnScreen(const QRect &frame)
{
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? placeInsideArea(frame, screen->availableGeometry()) : frame.topLeft();
}

} // namespace vrl
