/*
 * Shows a picture in a widget. Each change of the picture or of an option rebuilds the drawn copy
 * in pictureChanged. paintEvent then draws that copy either tiled or in the rectangle that
 * destRect works out from the stretch, proportional and center options. When transparent is on and
 * no pixel has an alpha below 255, the drawn copy makes every pixel of the bottom-left pixel's
 * colour fully transparent.
 */
#include "objects/mimage.h"

#include <QPaintEvent>
#include <QPainter>

namespace vrl {

bool usesAlpha(const QImage &picture)
{
    // A picture without an alpha channel is fully opaque; otherwise the scan stops at the first
    // pixel whose alpha is below 255.
    if (!picture.hasAlphaChannel())
        return false;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) < 255)
                return true;
    }
    return false;
}

QImage withKeyColorTransparent(const QImage &picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    // Both sides get full alpha, so only the RGB values are compared, and matching pixels become
    // 0, which is fully transparent.
    const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return out;
}

TMImage::TMImage(QWidget *parent)
    : QWidget(parent)
{
    resize(105, 105);
}

void TMImage::setOption(bool &field, bool v)
{
    // Rebuilds and repaints only on a real change.
    if (field != v) {
        field = v;
        pictureChanged();
    }
}

void TMImage::putAutoSize(bool v)
{
    // Resizes at once but neither rebuilds nor repaints; a null picture leaves the size as it is.
    m_autoSize = v;
    if (v && !m_picture.isNull())
        resize(m_picture.size());
}

void TMImage::putCenter(bool v) { setOption(m_center, v); }
void TMImage::putStretch(bool v) { setOption(m_stretch, v); }
void TMImage::putProportional(bool v) { setOption(m_proportional, v); }
void TMImage::putTransparent(bool v) { setOption(m_transparent, v); }

void TMImage::putMosaic(bool v)
{
    m_mosaic = v;
    update();
}

void TMImage::setPicture(const QImage &picture)
{
    m_picture = picture;
    pictureChanged();
}

bool TMImage::pictureIsTransparent() const
{
    return !m_picture.isNull() && (m_transparent || usesAlpha(m_picture));
}

void TMImage::pictureChanged()
{
    if (m_autoSize && m_picture.width() > 0 && m_picture.height() > 0)
        resize(m_picture.size());
    if (m_picture.isNull()) {
        m_drawn = QImage();
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    } else {
        // Pictures with an alpha channel of their own keep it; others may use a key colour.
        const bool alpha = usesAlpha(m_picture);
        m_drawn = (m_transparent && !alpha) ? withKeyColorTransparent(m_picture) : m_picture;
        // Opaque only when nothing is transparent and the picture covers the whole widget, as
        // stretching without keeping proportions does, so Qt need not paint what lies behind it.
        setAttribute(Qt::WA_OpaquePaintEvent, !m_transparent && !alpha && m_stretch && !m_proportional);
    }
    // No repaint is requested while paintEvent is drawing.
    if (!m_drawing)
        update();
}

QRect TMImage::destRect() const
{
    int w = m_picture.width(), h = m_picture.height();
    const int cw = width(), ch = height();
    // Scales when stretching, or when proportional and the picture is larger than the widget. For
    // example, a proportional 200x100 picture in a 100x100 widget gives r = 2, w = 100 and h = 50,
    // which fits; centred, it moves down by 25.
    if (m_stretch || (m_proportional && (w > cw || h > ch))) {
        if (m_proportional && w > 0 && h > 0) {
            const double r = double(w) / h;
            if (w > h) {
                w = cw;
                h = int(cw / r);
                if (h > ch) {
                    h = ch;
                    w = int(ch * r);
                }
            } else {
                h = ch;
                w = int(ch * r);
                if (w > cw) {
                    w = cw;
                    h = int(cw / r);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    QRect r(0, 0, w, h);
    if (m_center)
        r.translate((cw - w) / 2, (ch - h) / 2);
    return r;
}

void TMImage::paintEvent(QPaintEvent *event)
{
    // The previous flag is restored at the end rather than cleared.
    const bool wasDrawing = m_drawing;
    m_drawing = true;
    QPainter p(this);
    if (m_drawn.isNull()) {
        // An empty picture shows a dashed frame so that it can be found on the form.
        p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    } else if (m_mosaic) {
        // The tiles start at the object's corner. One fill of the part being painted: a small
        // picture drawn once per tile over a large object would be drawn millions of times.
        p.fillRect(event->rect() & rect(), QBrush(m_drawn));
    } else {
        p.drawImage(destRect(), m_drawn);
    }
    m_drawing = wasDrawing;
}

} // namespace vrl
