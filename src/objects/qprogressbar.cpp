/*
 * Draws a progress bar pixel by pixel from precomputed tables. Spans derive from the widget's size
 * and border; a setting change or a resize rebuilds the block map (which bar indices belong to
 * which block) and one colour line per bar index, each line giving the colour of every pixel
 * across the bar. setPosition turns the position into a bar length in pixels; paintEvent then
 * copies table lines into an image, column by column or row by row, and draws the caption over it.
 * The integer HLS conversions here let the cylinder kind change a colour's lightness while keeping
 * its hue and saturation.
 */
#include "objects/qprogressbar.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

#include "objects/designobject.h"
#include "text/numbers.h"

namespace vrl {

namespace {

// Hue, lightness and saturation all run 0..240; a grey has no hue and gets 160.
constexpr int HlsMax = 240, RgbMax = 255, UndefinedHue = HlsMax * 2 / 3;

// Wraps the hue once into 0..240, then ramps from n1 up to n2 over the first sixth, holds n2 up to
// half, ramps back down until two thirds and gives n1 beyond; adding HlsMax/12 rounds the
// division.
int hueToRgb(int n1, int n2, int hue)
{
    if (hue < 0)
        hue += HlsMax;
    if (hue > HlsMax)
        hue -= HlsMax;
    if (hue < HlsMax / 6)
        return n1 + (((n2 - n1) * hue + HlsMax / 12) / (HlsMax / 6));
    if (hue < HlsMax / 2)
        return n2;
    if (hue < HlsMax * 2 / 3)
        return n1 + (((n2 - n1) * (HlsMax * 2 / 3 - hue) + HlsMax / 12) / (HlsMax / 6));
    return n1;
}

// The cylinder's lightness profile across the bar, x in [0, 1).
double profile(double x)
{
    return -4342.9 * std::pow(x, 5) + 10543 * std::pow(x, 4) - 8216 * std::pow(x, 3)
           + 2018.1 * x * x + 11.096 * x + 164.6;
}

QRgb rgbOf(TColor color)
{
    return toQColor(color).rgb();
}

} // namespace

// Integer conversion that rounds each division by adding half the divisor. Pure red (255,0,0)
// gives lightness (255*240+255)/510 = 120, saturation 240, and equal rounded deltas of 40 for
// green and blue, so hue 0.
Hls rgbToHls(QRgb rgb)
{
    const int r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    const int cMax = qMax(r, qMax(g, b)), cMin = qMin(r, qMin(g, b));
    Hls out;
    out.lightness = ((cMax + cMin) * HlsMax + RgbMax) / (2 * RgbMax);
    // A grey has no hue; saturation 0 makes hlsToRgb ignore the hue anyway.
    if (cMax == cMin) {
        out.saturation = 0;
        out.hue = UndefinedHue;
        return out;
    }
    if (out.lightness <= HlsMax / 2)
        out.saturation = ((cMax - cMin) * HlsMax + (cMax + cMin) / 2) / (cMax + cMin);
    else
        out.saturation = ((cMax - cMin) * HlsMax + (2 * RgbMax - cMax - cMin) / 2) / (2 * RgbMax - cMax - cMin);
    const int d = cMax - cMin;
    const int rDelta = ((cMax - r) * (HlsMax / 6) + d / 2) / d;
    const int gDelta = ((cMax - g) * (HlsMax / 6) + d / 2) / d;
    const int bDelta = ((cMax - b) * (HlsMax / 6) + d / 2) / d;
    if (r == cMax)
        out.hue = bDelta - gDelta;
    else if (g == cMax)
        out.hue = HlsMax / 3 + rDelta - bDelta;
    else
        out.hue = 2 * HlsMax / 3 + gDelta - rDelta;
    if (out.hue < 0)
        out.hue += HlsMax;
    if (out.hue > HlsMax)
        out.hue -= HlsMax;
    return out;
}

// A saturation of 0 gives a grey scaled from 0..240 to 0..255; otherwise magic1 and magic2 bound
// the channel values that hueToRgb ramps between.
QRgb hlsToRgb(const Hls &hls)
{
    const int lum = hls.lightness, sat = hls.saturation, hue = hls.hue;
    if (sat == 0) {
        const int v = qBound(0, lum * RgbMax / HlsMax, 255);
        return qRgb(v, v, v);
    }
    const int magic2 = lum <= HlsMax / 2 ? (lum * (HlsMax + sat) + HlsMax / 2) / HlsMax
                                         : lum + sat - (lum * sat + HlsMax / 2) / HlsMax;
    const int magic1 = 2 * lum - magic2;
    auto channel = [&](int h) {
        return qBound(0, (hueToRgb(magic1, magic2, h) * RgbMax + HlsMax / 2) / HlsMax, 255);
    };
    // Red and blue read the hue shifted by a third of the circle (80) either way, green reads it
    // unshifted.
    return qRgb(channel(hue + HlsMax / 3), channel(hue), channel(hue - HlsMax / 3));
}

// With 64x16 and the default border of 2, the spans come out as the field defaults: margin 4, span
// 60, shortest visible bar 5.
TQProgressBar::TQProgressBar(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(64, 16);
    recomputeSpans();
    rebuildColorTables();
}

// Each call derives the spans from the current size and border: a width of 64 with border 2 gives
// margin 4 and span 60, and any shown bar is at least margin + 1 = 5 long.
void TQProgressBar::recomputeSpans()
{
    m_margin = 2 * m_border;
    m_barSpan = alongLength() - m_margin;
    m_minBarLength = m_margin + 1;
}

// Does nothing while setOrientation holds the lock, which calls it itself once the size and border
// are settled.
void TQProgressBar::settingsChanged()
{
    if (m_locked)
        return;
    if (blocksOn())
        rebuildBlockMap();
    rebuildColorTables();
    update();
}

// The map has one slot per bar index 0..span, all -1 (gap) at first. Horizontal blocks start at 3
// and step by block + space; each index of a block maps to its last index: block 4 and space 2
// mark 3..6 as 6 and 9..12 as 12, leaving 7 and 8 at -1. Vertical blocks run down from span - 3,
// and each index maps to its block's top.
void TQProgressBar::rebuildBlockMap()
{
    m_blockMap = QList<int>(qMax(0, m_barSpan + 1), -1);
    if (!blocksOn())
        return;
    const int step = m_blockSize + m_spaceSize;
    if (horizontal()) {
        for (int start = 3; start <= m_barSpan; start += step) {
            const int end = qMin(start + m_blockSize - 1, m_barSpan);
            for (int i = start; i <= end; ++i)
                m_blockMap[i] = end;
        }
    } else {
        for (int start = m_barSpan - 3; start >= m_margin; start -= step) {
            const int top = qMax(start - m_blockSize + 1, m_margin);
            for (int i = start; i >= top; --i)
                m_blockMap[i] = top;
        }
    }
}

// Each channel moves from the start colour toward the final one in proportion to i / span,
// truncating toward the start: a channel going 0 to 255 over a span of 60 gives 127 at i = 30.
QRgb TQProgressBar::gradientColor(int i) const
{
    const QRgb s = rgbOf(m_start), f = rgbOf(m_final);
    if (m_start == m_final || i <= 0)
        return s;
    if (i >= m_barSpan)
        return f;
    const double t = double(i) / m_barSpan;
    auto mix = [t](int a, int b) {
        return b > a ? a + int(std::trunc((b - a) * t)) : a - int(std::trunc((a - b) * t));
    };
    return qRgb(mix(qRed(s), qRed(f)), mix(qGreen(s), qGreen(f)), mix(qBlue(s), qBlue(f)));
}

// A flat bar repeats the colour. The cylinder kind keeps hue and saturation and sets each pixel's
// lightness from the profile: glass takes the profile value rounded, metal shifts it by the base
// colour's lightness less 212, clamped to 0..240.
QList<QRgb> TQProgressBar::lineFor(QRgb color, int thickness) const
{
    thickness = qMax(1, thickness);
    if (m_kind == vcl::bkFlat)
        return QList<QRgb>(thickness, color);
    QList<QRgb> line(thickness);
    const Hls base = rgbToHls(color);
    for (int k = 0; k < thickness; ++k) {
        const double p = profile(double(k) / thickness);
        Hls h = base;
        h.lightness = m_look == vcl::blGlass ? roundHalfEven(p)
                                             : qBound(0, int(std::trunc(p)) + base.lightness - 212, HlsMax);
        line[k] = hlsToRgb(h);
    }
    return line;
}

void TQProgressBar::rebuildColorTables()
{
    const int thickness = acrossLength() - m_margin + 1;
    m_colorLines.clear();
    const int lines = m_barSpan <= 0 ? 1 : m_barSpan + 1;
    for (int i = 0; i < lines; ++i) {
        // A bar of one colour (no gradient) repeats its line: computed once.
        const QRgb color = gradientColor(i);
        // Consecutive equal colours reuse the previous line instead of computing the profile
        // again.
        if (i > 0 && color == gradientColor(i - 1))
            m_colorLines.append(m_colorLines.constLast());
        else
            m_colorLines.append(lineFor(color, thickness));
    }
    // Falls back to one pixel across when the bar has no inner thickness left.
    m_inactiveLine = lineFor(rgbOf(m_inactiveColor), acrossLength() - m_margin <= 0 ? 1 : thickness);
    if (m_kind == vcl::bkCylinder && m_invertInactive)
        for (QRgb &c : m_inactiveLine) {
            // Inverting mirrors the lightness (0 becomes 240), only for the cylinder kind.
            Hls h = rgbToHls(c);
            h.lightness = HlsMax - h.lightness;
            c = hlsToRgb(h);
        }
}

// Start and final become the same colour, so the gradient collapses to one line colour.
void TQProgressBar::setBarColor(int v)
{
    m_start = m_final = v;
    settingsChanged();
}

// The sign is dropped and a size longer than the bar's inner length (64 - 4 = 60 by default) is
// refused, leaving the old size.
void TQProgressBar::setBlockSize(int v)
{
    v = std::abs(v);
    if (v > alongLength() - 2 * m_border)
        return;
    m_blockSize = v;
    settingsChanged();
}

void TQProgressBar::setSpaceSize(int v)
{
    v = std::abs(v);
    if (v > alongLength() - 2 * m_border)
        return;
    m_spaceSize = v;
    settingsChanged();
}

// A negative maximum becomes 0; the bar length is not recomputed here, only on the next
// setPosition.
void TQProgressBar::setMaximum(int v)
{
    m_maximum = qMax(v, 0);
    update();
}

// The position is stored even when the maximum is 0, but the bar is then left as it was. With
// maximum 100 and span 60, position 1 gives 1 % and a length of 0.6, raised to the minimum 5;
// position 50 gives 30; position 150 is clipped to 100 and gives the whole span 60.
void TQProgressBar::setPosition(int v)
{
    m_position = v;
    if (m_maximum == 0)
        return;
    const int clipped = qMin(v, m_maximum);
    if (v <= 0) {
        m_barLength = 0;
        m_percent = 0;   // an empty bar never shows the last percentage
    } else {
        m_percent = clipped * 100.0 / m_maximum;
        const double len = m_barSpan * m_percent / 100.0;
        if (len > 0 && len < m_minBarLength)
            m_barLength = m_minBarLength;
        else if (len > m_barSpan)
            m_barLength = m_barSpan;
        else
            m_barLength = roundHalfEven(len);
        if (m_autoHint)
            setToolTip(m_showPosAsPct ? floatToStr(m_percent) + QStringLiteral(" %") : QString::number(m_position));
    }
    update();
    // Hides the bar 100 ms after it reaches the maximum, a position beyond it included.
    if (m_hideOnTerminate && clipped == m_maximum)
        QTimer::singleShot(100, this, &QWidget::hide);
}

void TQProgressBar::setCaption(const QString &v)
{
    m_caption = v;
    placeCaption();
    update();
}

// An empty caption leaves the old place as it was. A centred caption 20 pixels wide on a bar 64
// wide starts at x 22; the caption is centred vertically on the font height.
void TQProgressBar::placeCaption()
{
    if (m_caption.isEmpty())
        return;
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(m_caption);
    m_captionY = (height() - fm.height()) / 2;
    m_captionX = m_captionAlign == vcl::taCenter         ? (width() - textWidth) / 2
                 : m_captionAlign == vcl::taRightJustify ? width() - textWidth - 1
                                                         : 0;
}

// The lock keeps the resize below from rebuilding tables with the old border; settingsChanged runs
// once at the end.
void TQProgressBar::setOrientation(vcl::TQBarOrientation v)
{
    m_locked = true;
    m_orientation = v;
    // Swaps width and height when the shape does not suit the orientation, so a 64x16 bar turned
    // vertical becomes 16x64.
    if ((horizontal() && height() > width()) || (!horizontal() && width() > height()))
        resize(height(), width());
    // A bar more than 9 pixels across gets a 2 pixel border, a thinner one 1 pixel.
    m_border = acrossLength() > 9 ? 2 : 1;
    recomputeSpans();
    m_locked = false;
    settingsChanged();
}

void TQProgressBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applySize();
}

void TQProgressBar::setBarWidth(int v)
{
    resize(v, height());
    applySize();   // a hidden widget gets its resize event only when shown
}

void TQProgressBar::setBarHeight(int v)
{
    resize(width(), v);
    applySize();
}

// The spans are recomputed even while locked; the rest rebuilds the tables, rescales the bar
// length to the new span through setPosition and places the caption again.
void TQProgressBar::applySize()
{
    recomputeSpans();
    if (m_locked)
        return;
    if (blocksOn())
        rebuildBlockMap();
    rebuildColorTables();
    setPosition(m_position);
    placeCaption();
}

// The frame and background are painted into a transparent image first; the bar pixels are then set
// directly into it, and the whole image is drawn at once.
void TQProgressBar::paintEvent(QPaintEvent *)
{
    QImage canvas(size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        if (m_shaped) {
            p.setRenderHint(QPainter::Antialiasing, m_cornerDiameter > 0);
            p.setPen(toQColor(m_shapeColor));
            p.setBrush(toQColor(m_background));
            const double r = m_cornerDiameter / 2.0;
            p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), r, r);
        }
    }
    const int w = width(), h = height();
    // Writes only inside the widget and forces each bar pixel fully opaque.
    auto put = [&](int x, int y, QRgb c) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            canvas.setPixel(x, y, c | 0xFF000000u);
    };
    // A pixel at offset y (or x) across the bar takes entry y of the line, clamped to the line's
    // first or last entry.
    auto entry = [](const QList<QRgb> &line, int i) { return line.at(qBound(0, i, int(line.size()) - 1)); };
    const bool blocks = blocksOn();
    if (horizontal()) {
        auto column = [&](int x, const QList<QRgb> &line) {
            for (int y = m_margin - 1; y <= h - m_margin; ++y)
                put(x, y, entry(line, y));
        };
        // Draws columns from just inside the frame up to the bar length; with blocks on, gaps are
        // skipped.
        for (int x = m_margin - 1; x <= m_barLength; ++x) {
            if (!blocks) {
                column(x, colorLine(x));
            } else if (blockMark(x) >= 0) {
                // With full blocks on, a block is drawn only once the bar reaches its last index;
                // until then it shows as inactive, if inactive positions are shown.
                if (!m_showFullBlock || m_barLength >= blockMark(x))
                    column(x, colorLine(x));
                else if (m_showInactive)
                    column(x, m_inactiveLine);
            }
        }
        // Inactive positions fill the rest of the span, from index 3 when the bar is 2 pixels or
        // shorter.
        if (m_showInactive)
            for (int x = m_barLength <= 2 ? 3 : m_barLength + 1; x <= m_barSpan; ++x)
                if (!blocks || blockMark(x) >= 0)
                    column(x, m_inactiveLine);
    } else {
        auto row = [&](int y, const QList<QRgb> &line) {
            for (int x = m_margin - 1; x <= w - m_margin; ++x)
                put(x, y, entry(line, x));
        };
        // Vertical bars grow upward from the bottom, so the filled rows run from span - 1 up to
        // height minus bar length.
        const int top = h - m_barLength;
        for (int y = m_barSpan - 1; y >= top; --y) {
            if (!blocks) {
                row(y, colorLine(y));
            } else if (blockMark(y) >= 0) {
                if (!m_showFullBlock || blockMark(y) >= top)
                    row(y, colorLine(y));
                else if (m_showInactive)
                    row(y, m_inactiveLine);
            }
        }
        if (m_showInactive)
            for (int y = m_barLength <= 2 ? m_barSpan : top - 1; y >= m_margin; --y)
                if (!blocks || blockMark(y) >= 0)
                    row(y, m_inactiveLine);
    }
    QPainter p(this);
    p.drawImage(0, 0, canvas);
    // An automatic caption is rebuilt from the percentage or the position on every paint,
    // overwriting any set caption.
    if (m_autoCaption) {
        m_caption = m_showPosAsPct ? floatToStr(m_percent) + u'%' : QString::number(m_position);
        placeCaption();
    }
    if (!m_caption.isEmpty()) {
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        // The text rectangle is twice the widget's size, so the placed text is never cut by the
        // rectangle, only by the widget.
        p.drawText(QRect(m_captionX, m_captionY, w * 2, h * 2), Qt::AlignLeft | Qt::AlignTop, m_caption);
    }
}

} // namespace vrl
