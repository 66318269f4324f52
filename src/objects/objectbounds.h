#pragma once
// The bounds of the numbers that decide where an object lies and how much its paint draws,
// kept whatever a form file, the inspector, a script or a paste says, and the helpers every
// entry path shares to keep them.
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace vrl {

// The positions and sizes a surface holds, whatever a file, the inspector, a script or a paste
// says. An object's size stays within kMaxExtent, what a screen shows several times over: a
// control's look is made whole, as one picture of its size (a button's or a combo box's face),
// so every paint of a larger one takes long and much memory. Positions, and a form's size,
// stay within kMaxCoordinate of 0, the coordinates a window system holds, far beyond any
// desktop, so that a position plus a size, and the grips around them, stay inside 32 bits.
inline constexpr int kMaxExtent = 4096;
inline constexpr int kMaxCoordinate = 32767;
// Wider numbers (a script's, a sum of a position and a step) are taken whole, never cut to 32 bits.
inline int clampCoordinate(qint64 v)
{
    return int(std::clamp<qint64>(v, -kMaxCoordinate, kMaxCoordinate));
}
inline int clampExtent(qint64 v)
{
    return int(std::clamp<qint64>(v, 0, kMaxExtent));
}
inline int clampCoordinate(int v)
{
    return clampCoordinate(qint64(v));
}
inline int clampExtent(int v)
{
    return clampExtent(qint64(v));
}
inline int clampFormExtent(qint64 v)
{
    return int(std::clamp<qint64>(v, 0, kMaxCoordinate));
}
// Moves a widget to a position kept in those bounds; places an object at bounds kept in them.
inline void moveWithinSurface(QWidget *widget, QPoint to)
{
    widget->move(clampCoordinate(to.x()), clampCoordinate(to.y()));
}
inline void placeWithinSurface(QWidget *widget, const QRect &bounds)
{
    widget->setGeometry(clampCoordinate(bounds.x()), clampCoordinate(bounds.y()), clampExtent(bounds.width()),
                        clampExtent(bounds.height()));
}
// Other numbers that decide how much a paint draws, kept as sane whatever a file, a script or
// the inspector says: font sizes (points, or pixels for a height) and a label's shadow offset
// (a larger one makes every paint of the object slow and its image huge), and a progress
// range (so that its span and a position within it stay inside 32 bits).
inline constexpr int kMaxFontSize = 1000;
inline constexpr int kMaxShadowDistance = 1000;
inline constexpr int kMaxProgressValue = 1000000000;
QFont boundedFont(QFont font);
inline constexpr int kMaxShadowBlur = 32;   // passes of the label's shadow blur
inline int clampShadowDistance(int v)
{
    return std::clamp(v, -kMaxShadowDistance, kMaxShadowDistance);
}
inline int clampShadowBlur(int v)
{
    return std::clamp(v, 0, kMaxShadowBlur);
}
inline int clampProgressValue(int v)
{
    return std::clamp(v, -kMaxProgressValue, kMaxProgressValue);
}

} // namespace vrl
