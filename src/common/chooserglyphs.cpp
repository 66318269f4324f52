/*
 * Paints the chooser buttons' 16 x 16 glyphs with QPainter. Each public function hands a drawing
 * routine to draw, which makes a transparent, antialiased pixmap, runs the routine on it and
 * returns the result. Nothing is cached, so every call paints anew. page is a shared helper for
 * the sheet shapes of copy, paste and clear. paintOpen and paintSave are the routines of open and
 * save, and are public so that a painter of another size can reuse them.
 */
#include "common/chooserglyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace vrl::glyphs {
namespace {

constexpr int kSize = 16;

// The painter lives only inside draw, so painting has ended before the pixmap is returned.
QPixmap draw(const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pixmap;
}

// Draws an outlined white sheet with grey text lines every 2.5 units, starting 3 below the top and
// stopping before the bottom edge. For copy's first sheet (top 1.5, bottom 11.5) this gives lines
// at 4.5, 7 and 9.5.
void page(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (qreal y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

} // namespace

QPixmap palette()
{
    return draw([](QPainter &p) {
        const QColor colors[] = {Qt::red, QColor(255, 200, 0), QColor(0, 170, 0), Qt::blue};
        for (int i = 0; i < 4; ++i) {
            p.setPen(QPen(QColor(60, 60, 60), 0.8));
            p.setBrush(colors[i]);
            // i % 2 picks the column and i / 2 the row, making a 2 x 2 grid of 6-unit squares 7
            // apart: red top left, yellow top right, green bottom left, blue bottom right.
            p.drawRect(QRectF(1.5 + (i % 2) * 7, 1.5 + (i / 2) * 7, 6, 6));
        }
    });
}

QPixmap pipette()
{
    return draw([](QPainter &p) {
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        p.setBrush(QColor(90, 90, 90));
        // The bulb sits at the top right, and the tube runs from under it diagonally to the
        // bottom-left tip.
        p.drawEllipse(QRectF(10, 1, 5, 5));
        p.setBrush(QColor(200, 230, 255));
        QPainterPath tube;
        tube.moveTo(11, 6);
        tube.lineTo(3, 14);
        tube.lineTo(2, 15);
        tube.lineTo(2, 13);
        tube.lineTo(10, 5);
        tube.closeSubpath();
        p.drawPath(tube);
    });
}

void paintOpen(QPainter &p)
{
    p.setPen(QPen(QColor(120, 90, 20), 1));
    p.setBrush(QColor(240, 200, 90));
    // The folder body is drawn first, and the slanted lid is painted over its lower part.
    p.drawRect(QRectF(1.5, 4.5, 12, 9));
    p.setBrush(QColor(255, 225, 130));
    QPainterPath lid;
    lid.moveTo(3.5, 7.5);
    lid.lineTo(15.5, 7.5);
    lid.lineTo(13.5, 13.5);
    lid.lineTo(1.5, 13.5);
    lid.closeSubpath();
    p.drawPath(lid);
}

void paintSave(QPainter &p)
{
    p.setPen(QPen(QColor(30, 40, 90), 1));
    p.setBrush(QColor(60, 90, 170));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    // The white shutter sits at the top edge and the grey label at the bottom.
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

QPixmap open()
{
    return draw(paintOpen);
}

QPixmap save()
{
    return draw(paintSave);
}

QPixmap cut()
{
    return draw([](QPainter &p) {
        p.setPen(QPen(QColor(60, 60, 60), 1.3));
        p.drawLine(QPointF(4, 1), QPointF(10.5, 11));
        p.drawLine(QPointF(12, 1), QPointF(5.5, 11));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(180, 30, 30), 1.5));
        p.drawEllipse(QRectF(1.5, 10.5, 4.5, 4.5));
        p.drawEllipse(QRectF(10, 10.5, 4.5, 4.5));
    });
}

QPixmap copy()
{
    return draw([](QPainter &p) {
        // The second sheet is drawn later and offset, so it covers part of the first.
        page(p, QRectF(1.5, 1.5, 8, 10));
        page(p, QRectF(6.5, 4.5, 8, 10));
    });
}

QPixmap paste()
{
    return draw([](QPainter &p) {
        p.setPen(QPen(QColor(100, 70, 20), 1));
        p.setBrush(QColor(200, 150, 70));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(4.5, 1.5, 4, 2.5));
        page(p, QRectF(6.5, 6.5, 8, 8.5));
    });
}

QPixmap clear()
{
    return draw([](QPainter &p) {
        page(p, QRectF(2.5, 1.5, 10, 13));
        p.setPen(QPen(QColor(200, 30, 30), 2));
        // The red cross covers the sheet's lower-right part.
        p.drawLine(QPointF(7, 7), QPointF(14, 14));
        p.drawLine(QPointF(14, 7), QPointF(7, 14));
    });
}

QPixmap undo()
{
    return draw([](QPainter &p) {
        p.setPen(QPen(QColor(30, 70, 150), 1.8));
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(4, 7);
        // The curve is stroked with no fill, and the arrow head at its left end is filled with no
        // outline.
        arc.cubicTo(8, 3, 15, 5, 13, 12);
        p.drawPath(arc);
        p.setBrush(QColor(30, 70, 150));
        p.setPen(Qt::NoPen);
        QPainterPath head;
        head.moveTo(1, 8);
        head.lineTo(7, 3.5);
        head.lineTo(7.5, 10);
        head.closeSubpath();
        p.drawPath(head);
    });
}

} // namespace vrl::glyphs
