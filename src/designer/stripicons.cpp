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
    for (const int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        draw(p);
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

} // namespace vrl
