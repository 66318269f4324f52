#pragma once
// The face a style paints for a control (a button's bevel, a combo box's frame and arrow). The
// style makes a face whole, as one picture of the control's size, before it draws any part of
// it; a face wider than a screen's worth is therefore made at a bounded width and stretched
// across, its left and right edges kept, so a wide object costs what a narrow one does.
#include <QPainter>
#include <QRect>

#include <functional>

namespace vrl {

// Faces up to this width are made whole; of one made narrower, a frame of this width is kept.
inline constexpr int kWholeFaceWidth = 256;
inline constexpr int kFaceEdge = 8;

// Draws into `full` what `draw` paints for a face of a given rectangle. Of a face made narrower,
// `keepLeft` and `keepRight` pixels stay as made (the frame, a combo box's arrow) and the middle
// is stretched.
void drawStyleFace(QPainter &p, const QRect &full, int keepLeft, int keepRight,
                   const std::function<void(QPainter &, const QRect &)> &draw);

} // namespace vrl
