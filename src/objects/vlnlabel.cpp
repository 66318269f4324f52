#include "objects/vlnlabel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace vrl {

TVLNLabel::TVLNLabel(QWidget *parent)
    : QWidget(parent), DesignObject(this)
{
    setGeometry(20, 20, 65, 17);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(8);
    putFont(f);
    setFontColor(clBlack);
}

TColor TVLNLabel::getColor() const
{
    const QWidget *parent = parentWidget();
    if (m_colorSet || !parent)
        return DesignObject::getColor();
    if (const auto *d = dynamic_cast<const DesignObject *>(parent))
        return d->getColor();
    // The design surface keeps its colour, system colours included, in its "Color" property.
    const QVariant color = parent->property("Color");
    return color.isValid() ? color.toInt() : fromQColor(parent->palette().color(QPalette::Window));
}

void TVLNLabel::putColor(TColor v)
{
    m_colorSet = true;
    DesignObject::putColor(v);
}

void TVLNLabel::writeExtraState(QDataStream &out) const
{
    out << m_colorSet;
}

void TVLNLabel::readExtraState(QDataStream &in)
{
    bool colorSet = true;
    in >> colorSet;
    if (in.status() == QDataStream::Ok)
        m_colorSet = colorSet;
}

QFont TVLNLabel::displayedFont() const
{
    QFont f = font();
    if (m_hot && m_urlStyle)
        f.setUnderline(true);
    if (m_hot && m_boldStyle)
        f.setBold(true);
    return f;
}

QColor TVLNLabel::displayedTextColor() const
{
    TColor c = fontColor();
    if (m_hot && m_hotColor != clNone)
        c = m_hotColor;
    if (m_down && m_downColor != clNone)
        c = m_downColor;
    return toQColor(c);
}

int TVLNLabel::textFlags() const
{
    int flags = m_alignment == vcl::taCenter         ? Qt::AlignHCenter
                : m_alignment == vcl::taRightJustify ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    flags |= m_layout == vcl::tlCenter ? Qt::AlignVCenter : m_layout == vcl::tlBottom ? Qt::AlignBottom : Qt::AlignTop;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

void TVLNLabel::adjustAutoSize()
{
    if (!m_autoSize)
        return;
    const QFontMetrics fm(font());
    const QRect bounds = fm.boundingRect(QRect(0, 0, m_wordWrap ? width() : 100000, 100000),
                                         textFlags() & ~(Qt::AlignVertical_Mask | Qt::AlignHorizontal_Mask),
                                         m_caption.isEmpty() ? QStringLiteral(" ") : m_caption);
    const int extra = m_shadowOn ? qAbs(m_shadowDistance) : 0;
    resize(m_wordWrap ? width() : bounds.width() + extra, bounds.height() + extra);
}

QImage boxBlurred(const QImage &source, int passes)
{
    QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    QImage tmp(img.size(), img.format());
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto *out = reinterpret_cast<QRgb *>(tmp.scanLine(y));
            for (int x = 0; x < w; ++x) {
                int a = 0, r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    const int yy = y + dy;
                    if (yy < 0 || yy >= h)
                        continue;
                    const auto *in = reinterpret_cast<const QRgb *>(img.constScanLine(yy));
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx;
                        if (xx < 0 || xx >= w)
                            continue;
                        const QRgb px = in[xx];
                        a += qAlpha(px); r += qRed(px); g += qGreen(px); b += qBlue(px);
                        ++n;
                    }
                }
                out[x] = qRgba(r / n, g / n, b / n, a / n);
            }
        }
        std::swap(img, tmp);
    }
    return img;
}

void TVLNLabel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (!m_transparent && m_colorSet)
        p.fillRect(rect(), toQColor(getColor()));
    const QFont shown = displayedFont();
    const int flags = textFlags();
    // A shadow without offset and blur lies wholly under the text: drawn, it only darkens the
    // text's smoothed edges.
    if (m_shadowOn && (m_shadowDistance != 0 || m_shadowBlur > 0)) {
        // Only the part being painted is made, with the margin each blur pass draws from: a
        // label far larger than its window costs what the window shows of it.
        const QRect area = event->rect().adjusted(-m_shadowBlur, -m_shadowBlur, m_shadowBlur, m_shadowBlur) & rect();
        if (!area.isEmpty()) {
            QImage shadow(area.size(), QImage::Format_ARGB32_Premultiplied);
            shadow.fill(Qt::transparent);
            {
                QPainter sp(&shadow);
                sp.translate(-area.topLeft());
                sp.setFont(shown);
                sp.setPen(toQColor(m_shadowColor));
                sp.drawText(rect().translated(m_shadowDistance, m_shadowDistance), flags, m_caption);
            }
            p.drawImage(area.topLeft(), m_shadowBlur > 0 ? boxBlurred(shadow, m_shadowBlur) : shadow);
        }
    }
    p.setFont(shown);
    p.setPen(isEnabled() ? displayedTextColor() : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(rect(), flags, m_caption);
    // The skin kind of text colour follows the font.
    m_kindColor = fontColor();
}

void TVLNLabel::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hot = true;
    update();
}

void TVLNLabel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hot = false;
    update();
}

void TVLNLabel::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        event->accept();
        m_down = true;
        update();
    }
}

void TVLNLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_down = false;
        update();
    }
}

} // namespace vrl
