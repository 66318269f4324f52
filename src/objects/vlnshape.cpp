#include "objects/vlnshape.h"

#include <QPainter>

namespace vrl {

TVLNShape::TVLNShape(QWidget *parent)
    : QWidget(parent), DesignObject(this)
{
    setGeometry(20, 20, 60, 60);
    putColor(clWhite);
}

void TVLNShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int pw = m_penWidth;
    p.setPen(pw > 0 ? QPen(toQColor(m_penColor), pw) : QPen(Qt::NoPen));
    if (m_gradient) {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, toQColor(getColor()));
        g.setColorAt(1, toQColor(m_gradientColor));
        p.setBrush(g);
    } else {
        p.setBrush(toQColor(getColor()));
    }
    const int x0 = pw / 2, y0 = pw / 2;
    int w = width() - pw + (pw == 0 ? 0 : 1) - 1, h = height() - pw + (pw == 0 ? 0 : 1) - 1;
    QRect box(x0, y0, w, h);
    if (m_shape == vcl::jstSquare || m_shape == vcl::jstRoundSquare || m_shape == vcl::jstCircle) {
        const int s = qMin(w, h);
        box = QRect(x0 + (w - s) / 2, y0 + (h - s) / 2, s, s);
    }
    const int corner = qMin(box.width(), box.height()) / 4;
    switch (m_shape) {
    case vcl::jstRoundRect:
    case vcl::jstRoundSquare: p.drawRoundedRect(box, corner / 2.0, corner / 2.0); break;
    case vcl::jstEllipse:
    case vcl::jstCircle: p.drawEllipse(box); break;
    default: p.drawRect(box); break;
    }
    if (!m_byUser && !m_caption.isEmpty()) {
        p.setFont(font());
        p.setPen(toQColor(fontColor()));
        if (m_captionCentered)
            p.drawText(rect(), Qt::AlignCenter, m_caption);
        else
            p.drawText(QPoint(m_captionX, m_captionY + p.fontMetrics().ascent()), m_caption);
    }
}

} // namespace vrl
