#pragma once
// Window positions kept from an earlier run can lie off the screen (another screen setup, or a
// window manager that started after the program and moved the frame off the top edge). A
// restored window is put back inside the available area of a screen.
#include <QPoint>
#include <QRect>

namespace vrl {

// The top-left point that puts `frame` inside `area`; a window wider or taller than the area
// gets the area's left or top edge, so that its caption and menu stay reachable.
QPoint placeInsideArea(const QRect &frame, const QRect &area);

// The same for the screen under the frame's centre (the primary screen when none is there).
QPoint placeOnScreen(const QRect &frame);

} // namespace vrl
