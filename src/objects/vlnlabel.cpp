#include "objects/vlnlabel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <vector>

#include "objects/textlines.h"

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
                                         m_caption.isEmpty() ? QStringLiteral(" ") : textAsLines(m_caption));
    const int extra = m_shadowOn ? qAbs(m_shadowDistance) : 0;
    resize(m_wordWrap ? width() : bounds.width() + extra, bounds.height() + extra);
}

namespace {

// The box around the pixels that are not wholly transparent (empty when none is).
QRect visibleBounds(const QImage &img)
{
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// s / n for the sums of n pixels' channels (n of 1, 2, 3, 4, 6 or 9), looked up.
const quint8 *divisionTable(int n)
{
    static const auto tables = [] {
        std::array<std::vector<quint8>, 10> t;
        for (const int k : {1, 2, 3, 4, 6, 9}) {
            t[k].resize(size_t(255 * k + 1));
            for (int sum = 0; sum <= 255 * k; ++sum)
                t[k][size_t(sum)] = quint8(sum / k);
        }
        return t;
    }();
    return tables[size_t(n)].data();
}

} // namespace

QImage boxBlurred(const QImage &source, int passes)
{
    QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    // Premultiplied, a transparent pixel is all 0, and stays so until a pass reaches it: each
    // pass works only on the box around the visible pixels, grown by one.
    QRect box = visibleBounds(img);
    if (box.isEmpty() || passes <= 0)
        return img;
    QImage tmp(img.size(), img.format());
    tmp.fill(Qt::transparent);
    // Each pixel's 3 x 3 sum is the sum of three rows' sums of three: those of the rows above,
    // at and below it are kept, per channel, in a ring of three rows.
    std::vector<quint16> ring(size_t(3) * size_t(w) * 4);
    for (int pass = 0; pass < passes; ++pass) {
        box = box.adjusted(-1, -1, 1, 1) & img.rect();
        const int x0 = box.left(), x1 = box.right();
        const auto sumRow = [&](int y) {
            quint16 *out = &ring[size_t(y % 3) * size_t(w) * 4];
            const auto *in = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = x0; x <= x1; ++x) {
                const QRgb l = x > 0 ? in[x - 1] : 0, c = in[x], r = x + 1 < w ? in[x + 1] : 0;
                quint16 *o = out + 4 * x;
                o[0] = quint16(qAlpha(l) + qAlpha(c) + qAlpha(r));
                o[1] = quint16(qRed(l) + qRed(c) + qRed(r));
                o[2] = quint16(qGreen(l) + qGreen(c) + qGreen(r));
                o[3] = quint16(qBlue(l) + qBlue(c) + qBlue(r));
            }
        };
        if (box.top() > 0)
            sumRow(box.top() - 1);
        sumRow(box.top());
        for (int y = box.top(); y <= box.bottom(); ++y) {
            if (y + 1 < h)
                sumRow(y + 1);
            const quint16 *rows[3];
            int count = 0;
            for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
                rows[count++] = &ring[size_t(yy % 3) * size_t(w) * 4];
            auto *out = reinterpret_cast<QRgb *>(tmp.scanLine(y));
            for (int x = x0; x <= x1; ++x) {
                // The neighbours inside the image share the sum.
                const int across = 1 + (x > 0) + (x + 1 < w);
                const quint8 *div = divisionTable(across * count);
                int a = 0, r = 0, g = 0, b = 0;
                for (int k = 0; k < count; ++k) {
                    const quint16 *v = rows[k] + 4 * x;
                    a += v[0];
                    r += v[1];
                    g += v[2];
                    b += v[3];
                }
                out[x] = qRgba(div[r], div[g], div[b], div[a]);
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
    const QString text = textAsLines(m_caption);
    // A shadow without offset and blur lies wholly under the text: drawn, it only darkens the
    // text's smoothed edges.
    if (m_shadowOn && (m_shadowDistance != 0 || m_shadowBlur > 0)) {
        // Only the part being painted is made, with the margin each blur pass draws from, and of
        // that only what lies around the shadow's text (with room for glyphs that reach out of
        // their box): a large label costs what its text and its window show of it.
        const QRect shadowText = rect().translated(m_shadowDistance, m_shadowDistance);
        const int reach = m_shadowBlur + QFontMetrics(shown).height();
        const QRect around = QFontMetrics(shown).boundingRect(shadowText, flags, text).adjusted(-reach, -reach, reach, reach);
        const QRect area =
            event->rect().adjusted(-m_shadowBlur, -m_shadowBlur, m_shadowBlur, m_shadowBlur) & rect() & around;
        if (!area.isEmpty()) {
            QImage shadow(area.size(), QImage::Format_ARGB32_Premultiplied);
            shadow.fill(Qt::transparent);
            {
                QPainter sp(&shadow);
                sp.translate(-area.topLeft());
                sp.setFont(shown);
                sp.setPen(toQColor(m_shadowColor));
                sp.drawText(rect().translated(m_shadowDistance, m_shadowDistance), flags, text);
            }
            p.drawImage(area.topLeft(), m_shadowBlur > 0 ? boxBlurred(shadow, m_shadowBlur) : shadow);
        }
    }
    p.setFont(shown);
    p.setPen(isEnabled() ? displayedTextColor() : palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(rect(), flags, text);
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
