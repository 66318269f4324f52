/*
 * Makes the tool bar and object strip icons by painting them with QPainter instead of loading
 * image files. drawnIcon runs one drawing function at each pixel size and gathers the results in
 * one QIcon. Each public function supplies a drawing in a 16-unit square, so a single drawing
 * serves every size.
 */
#include "designer/stripicons.h"

#include <QPainter>
#include <QPixmap>

#include <functional>

namespace vrl {

namespace {

// The picture at the sizes a tool button asks for, drawn on a 16-unit square.
QIcon drawnIcon(const std::function<void(QPainter &)> &draw)
{
    QIcon icon;
    // For each size the painter is scaled so that 16 units fill the pixmap; at 24 px the factor is
    // 1.5 and a point at 12.5 lands at 18.75.
    for (const int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        // A transparent fill means only the drawn strokes show on the button.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        draw(p);
        // The painter is ended before the pixmap is added, so the pixmap holds the finished
        // drawing.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon deleteObjectIcon()
{
    return drawnIcon([](QPainter &p) {
        p.setPen(QPen(QColor(0xC6, 0x28, 0x28), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
}

QIcon copyObjectIcon()
{
    return drawnIcon([](QPainter &p) {
        p.setPen(QPen(QColor(0x37, 0x47, 0x4F), 1.2));
        // The back sheet is drawn first and the front one over it. The pen switches to the lighter
        // colour for the text lines and back for the next border. For the first sheet (top 1.5,
        // bottom 11.5) lines fall at y 4.5, 7 and 9.5, because 12 is not below 10.5.
        for (const QRectF &sheet : {QRectF(2.5, 1.5, 8, 10), QRectF(5.5, 4.5, 8, 10)}) {
            p.setBrush(Qt::white);
            p.drawRect(sheet);
            p.setPen(QPen(QColor(0x78, 0x90, 0x9C), 1.0));
            for (double y = sheet.top() + 3; y < sheet.bottom() - 1; y += 2.5)
                p.drawLine(QPointF(sheet.left() + 2, y), QPointF(sheet.right() - 2, y));
            p.setPen(QPen(QColor(0x37, 0x47, 0x4F), 1.2));
        }
    });
}

QIcon projectSettingsIcon()
{
    return drawnIcon([](QPainter &p) {
        // A sheet with a tick: the project's settings.
        p.setPen(QPen(QColor(0x37, 0x47, 0x4F), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 10, 13));
        p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The three points form a short down-stroke and a longer up-stroke of the tick.
        p.drawPolyline(QPolygonF({QPointF(5, 8.5), QPointF(7, 10.5), QPointF(11, 5.5)}));
    });
}

QIcon windowSettingsIcon()
{
    return drawnIcon([](QPainter &p) {
        // A window with its title bar.
        p.setPen(QPen(QColor(0x37, 0x47, 0x4F), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        // The title bar fills the top of the frame inside its border line.
        p.fillRect(QRectF(2, 3, 12, 3), QColor(0x28, 0x5A, 0xBE));
    });
}

QIcon skinsIcon()
{
    return drawnIcon([](QPainter &p) {
        // A palette with three colours.
        p.setPen(QPen(QColor(0x5D, 0x40, 0x37), 1.2));
        p.setBrush(QColor(0xF5, 0xDE, 0xB3));
        p.drawEllipse(QRectF(1.5, 2.5, 13, 11));
        // With no pen, the colour dots have no outline.
        p.setPen(Qt::NoPen);
        const std::pair<QPointF, QColor> dots[] = {{{5, 6}, QColor(0xC6, 0x28, 0x28)},
                                                   {{9, 5.5}, QColor(0x28, 0x5A, 0xBE)},
                                                   {{11, 9}, QColor(0x2E, 0x7D, 0x32)}};
        for (const auto &[at, color] : dots) {
            p.setBrush(color);
            p.drawEllipse(at, 1.6, 1.6);
        }
    });
}

} // namespace vrl
