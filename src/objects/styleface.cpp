#include "objects/styleface.h"

#include <QImage>
#include <QPaintDevice>

#include <algorithm>

namespace vrl {

void drawStyleFace(QPainter &p, const QRect &full, int keepLeft, int keepRight,
                   const std::function<void(QPainter &, const QRect &)> &draw)
{
    keepLeft = std::max(keepLeft, 0);
    keepRight = std::max(keepRight, 0);
    if (full.width() <= kWholeFaceWidth || keepLeft + keepRight >= kWholeFaceWidth) {
        draw(p, full);
        return;
    }
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize made(kWholeFaceWidth, full.height());
    QImage face((QSizeF(made) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    face.setDevicePixelRatio(ratio);
    face.fill(Qt::transparent);
    {
        QPainter fp(&face);
        fp.setFont(p.font());
        fp.setPen(p.pen());
        draw(fp, QRect(QPoint(0, 0), made));
    }
    // Three pieces: the kept edges as made, the middle stretched between them, each of its
    // columns repeated as it is (the middle of a face is the same from column to column).
    // Source rectangles are in the picture's own pixels.
    const int middle = made.width() - keepLeft - keepRight;
    const auto source = [&](int x, int width) {
        return QRectF(x * ratio, 0, width * ratio, made.height() * ratio);
    };
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRectF(full.left(), full.top(), keepLeft, full.height()), face, source(0, keepLeft));
    p.drawImage(QRectF(full.left() + keepLeft, full.top(), full.width() - keepLeft - keepRight, full.height()), face,
                source(keepLeft, middle));
    p.drawImage(QRectF(full.right() + 1 - keepRight, full.top(), keepRight, full.height()), face,
                source(made.width() - keepRight, keepRight));
    p.restore();
}

} // namespace vrl
