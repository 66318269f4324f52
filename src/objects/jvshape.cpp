/*
 * Builds and paints the shape control. shapeBox turns the control's size and pen width into a
 * drawing box. shapeParts turns the shape kind and that box into filled paths, holes and inner
 * edge lines, which paintEvent draws with the pen and brush, first filling the shape's area with a
 * stepped gradient when one is set. A caption follows through a white-keyed image, unless byUser
 * hands that drawing to onUserDraw.
 */
#include "objects/jvshape.h"

#include <QImage>
#include <QMetaEnum>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <cmath>
#include <cstdint>

namespace vrl {

// Multiplies and then divides in 64 bits, rounding halves away from zero: MulDiv(1, 3, 2) is 2 and
// MulDiv(-1, 3, 2) is -2. A zero denominator, or a result beyond ±INT32_MAX, gives -1.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    int64_t a = number, d = denominator;
    // A negative denominator moves its sign onto the number, so the rounding below need only look
    // at the product's sign.
    if (d < 0) {
        a = -a;
        d = -d;
    }
    const int64_t product = a * numerator;
    const int64_t result = product >= 0 ? (product + d / 2) / d : (product - d / 2) / d;
    if (result > INT32_MAX || result < -INT32_MAX)
        return -1;
    return int(result);
}

namespace {

using vcl::TjvFillDirection;
using vcl::TjvShapeType;

// A rectangle given as the platform's drawing calls take it: right and bottom excluded.
QRectF boxRect(int left, int top, int right, int bottom)
{
    // (0, 0, 65, 65) gives QRectF(0, 0, 64, 64), whose outline runs along 0 and 64, the last
    // column before the excluded 65.
    return QRectF(left, top, right - left - 1, bottom - top - 1);
}

QPainterPath polygonPath(std::initializer_list<QPoint> points)
{
    QPainterPath path;
    // Closing the subpath makes the outline also draw the last side back to the first point.
    path.addPolygon(QPolygonF(QPolygon(QList<QPoint>(points))));
    path.closeSubpath();
    return path;
}

QPainterPath rectPath(int l, int t, int r, int b)
{
    QPainterPath path;
    path.addRect(boxRect(l, t, r, b));
    return path;
}

QPainterPath ellipsePath(int l, int t, int r, int b)
{
    QPainterPath path;
    path.addEllipse(boxRect(l, t, r, b));
    return path;
}

QPainterPath roundRectPath(int l, int t, int r, int b, int cw, int ch)
{
    QPainterPath path;
    // cw and ch are the full corner ellipse's sizes, so their halves are the radii addRoundedRect
    // takes.
    path.addRoundedRect(boxRect(l, t, r, b), cw / 2.0, ch / 2.0);
    return path;
}

// Half of an ellipse closed through its centre; angles in degrees, counter-clockwise from 3 o'clock.
QPainterPath halfEllipsePath(int l, int t, int r, int b, double startAngle)
{
    const QRectF rect = boxRect(l, t, r, b);
    QPainterPath path;
    // Starting at the centre and closing the subpath draws the diameter. Start 90 sweeps from 12
    // o'clock through 9 to 6 and gives the left half.
    path.moveTo(rect.center());
    path.arcTo(rect, startAngle, 180);
    path.closeSubpath();
    return path;
}

QColor blend(QColor start, QColor end, int i, int n)
{
    // Each channel moves i/n of the way from start to end, rounded by MulDiv: from 0 towards 255,
    // i 128 with n 255 gives 128. i 0 gives the start colour and i n the end colour.
    auto channel = [&](int s, int e) { return qBound(0, s + MulDiv(i, e - s, n), 255); };
    return QColor(channel(start.red(), end.red()), channel(start.green(), end.green()),
                  channel(start.blue(), end.blue()));
}

// A filled rectangle or ellipse without outline, right and bottom excluded.
void fillBox(QPainter &p, double l, double t, double r, double b, QColor color)
{
    // Coordinates are truncated to whole pixels. An empty or inverted box draws nothing, which
    // happens once the nested gradient steps shrink past their centre.
    const int L = int(l), T = int(t), R = int(r), B = int(b);
    if (R <= L || B <= T)
        return;
    p.fillRect(QRect(L, T, R - L, B - T), color);
}

void fillEllipse(QPainter &p, double l, double t, double r, double b, QColor color)
{
    const int L = int(l), T = int(t), R = int(r), B = int(b);
    if (R <= L || B <= T)
        return;
    // The painter's pen is left as it is; paintGradient sets it to none before calling.
    p.setBrush(color);
    p.drawEllipse(QRectF(L, T, R - L, B - T));
}

void fillRoundRect(QPainter &p, int l, int t, int r, int b, int cw, int ch, QColor color)
{
    if (r <= l || b <= t)
        return;
    p.setBrush(color);
    p.drawRoundedRect(QRectF(l, t, r - l, b - t), cw / 2.0, ch / 2.0);
}

} // namespace

QPainterPath ShapeParts::area() const
{
    QPainterPath area;
    // Parts are united first and holes cut out afterwards, so a hole removes area from every part
    // it overlaps.
    for (const QPainterPath &part : parts)
        area = area.united(part);
    for (const QPainterPath &hole : holes)
        area = area.subtracted(hole);
    return area;
}

TjvShape::TjvShape(QWidget *parent)
    : QWidget(parent)
{
    resize(65, 65);
}

void TjvShape::putShape(vcl::TjvShapeType v)
{
    if (v != m_shape) {
        m_shape = v;
        update();
    }
}

void TjvShape::gradientChanged()
{
    // repaint draws at once instead of queuing, and the parent is asked to redraw the rectangle
    // the control covers.
    repaint();
    if (parentWidget())
        parentWidget()->update(geometry());
}

void TjvShape::putGradient(bool v)
{
    if (v != m_gradient) {
        m_gradient = v;
        gradientChanged();
    }
}

void TjvShape::putGradientColor(int v)
{
    if (v != m_gradientColor) {
        m_gradientColor = v;
        gradientChanged();
    }
}

void TjvShape::putFillDirection(vcl::TjvFillDirection v)
{
    if (v != m_fillDirection) {
        m_fillDirection = v;
        gradientChanged();
    }
}

// Each generated setter takes the member's own type through decltype and repaints only when the
// value changes.
#define VRL_SHAPE_SETTER(Name, member)                                                            \
    void TjvShape::put##Name(decltype(member) v)                                                  \
    {                                                                                             \
        if (v != member) {                                                                        \
            member = v;                                                                           \
            update();                                                                             \
        }                                                                                         \
    }

void TjvShape::putCaption(const QString &v)
{
    if (v != m_caption) {
        m_caption = v;
        update();
    }
}
VRL_SHAPE_SETTER(CaptionX, m_captionX)
VRL_SHAPE_SETTER(CaptionY, m_captionY)
VRL_SHAPE_SETTER(CaptionCentered, m_captionCentered)
VRL_SHAPE_SETTER(CaptionAngle, m_captionAngle)
VRL_SHAPE_SETTER(byUser, m_byUser)
#undef VRL_SHAPE_SETTER

void TjvShape::setPen(const ShapePen &pen)
{
    m_pen = pen;
    // Unlike the value setters, the pen and brush setters repaint without comparing with the old
    // value.
    StyleChanged(this);
}

void TjvShape::setBrush(const ShapeBrush &brush)
{
    m_brush = brush;
    StyleChanged(this);
}

void TjvShape::StyleChanged(QObject *)
{
    update();
}

ShapeBox TjvShape::shapeBox() const
{
    return shapeBox(width(), height(), m_pen.width, m_shape);
}

ShapeBox TjvShape::shapeBox(int width, int height, int penWidth, vcl::TjvShapeType kind)
{
    ShapeBox b;
    // Half the pen width is the inset: width 65 with pen 3 gives x0 1 and w 63. Pen 0 gives x0 0
    // and w 65, one less than the +1 alone would give.
    b.x0 = b.y0 = penWidth / 2;
    b.w = width - penWidth + 1;
    b.h = height - penWidth + 1;
    if (penWidth == 0) {
        --b.w;
        --b.h;
    }
    // Square kinds take the shorter side and centre it: a 100 x 60 box with pen 1 becomes 60 x 60
    // at x0 20.
    if (kind == vcl::jstSquare || kind == vcl::jstRoundSquare || kind == vcl::jstCircle) {
        const int s = qMin(b.w, b.h);
        b.x0 += (b.w - s) / 2;
        b.y0 += (b.h - s) / 2;
        b.w = b.h = s;
    }
    return b;
}

ShapeParts TjvShape::shapeParts(vcl::TjvShapeType kind, const ShapeBox &box)
{
    const int x0 = box.x0, y0 = box.y0, w = box.w, h = box.h;
    // The fractions are integer divisions, so small boxes round them down: with w 7, w8 and w16
    // are 0 and w4 is 1.
    const int w2 = w / 2, w3 = w / 3, w4 = w / 4, w8 = w / 8, w16 = w / 16;
    const int h2 = h / 2, h3 = h / 3, h4 = h / 4, h8 = h / 8, h16 = h / 16;
    // x1 and y1 are the box's last pixel column and row; cx and cy are its centre.
    const int x1 = x0 + w - 1, y1 = y0 + h - 1, cx = x0 + w2, cy = y0 + h2, s = qMin(w, h);
    ShapeParts r;
    // poly adds one closed polygon as another filled part.
    auto poly = [&](std::initializer_list<QPoint> points) { r.parts << polygonPath(points); };
    // A box drawing: the outline polygon, then inner edges from one point.
    auto box3d = [&](std::initializer_list<QPoint> outline, QPoint from, std::initializer_list<QPoint> to) {
        poly(outline);
        for (const QPoint &end : to)
            r.innerEdges << QLine(from, end);
    };
    using P = QPoint;
    switch (kind) {
    case vcl::jstRectangle:
    // Whole-box kinds pass the excluded far edge x0 + w, while most polygon and compound kinds
    // below use the inclusive x1 and y1.
    case vcl::jstSquare: r.parts << rectPath(x0, y0, x0 + w, y0 + h); break;
    case vcl::jstRoundRect:
    // The corner ellipse is a quarter of the shorter side, for example 16 for a 65 x 65 box.
    case vcl::jstRoundSquare: r.parts << roundRectPath(x0, y0, x0 + w, y0 + h, s / 4, s / 4); break;
    case vcl::jstEllipse:
    case vcl::jstCircle: r.parts << ellipsePath(x0, y0, x0 + w, y0 + h); break;
    // The valve's points cross, giving two triangles on the left and right that meet at the
    // centre; jstValveUp gives them top and bottom.
    case vcl::jstValve: poly({P(x0, y0), P(x1, y1), P(x1, y0), P(x0, y1)}); break;
    case vcl::jstValveUp: poly({P(x0, y0), P(x1, y0), P(x0, y1), P(x1, y1)}); break;
    case vcl::jstHouse: poly({P(cx, y0), P(x1, cy), P(x1, y1), P(x0, y1), P(x0, cy)}); break;
    case vcl::jstTriangleRight: poly({P(x0, y0), P(x1, cy), P(x0, y1)}); break;
    case vcl::jstTriangleUp: poly({P(cx, y0), P(x1, y1), P(x0, y1)}); break;
    case vcl::jstTriangleLeft: poly({P(x1, y0), P(x1, y1), P(x0, cy)}); break;
    case vcl::jstTriangleDown: poly({P(x0, y0), P(x1, y0), P(cx, y1)}); break;
    case vcl::jstArrowRight:
        poly({P(x0, cy - h16), P(x1 - w4, cy - h16), P(x1 - w4, y0), P(x1, cy), P(x1 - w4, y1),
              P(x1 - w4, cy + h16), P(x0, cy + h16)});
        break;
    case vcl::jstArrowUp:
        poly({P(cx - w16, y1), P(cx - w16, y0 + h4), P(x0, y0 + h4), P(cx, y0), P(x1, y0 + h4),
              P(cx + w16, y0 + h4), P(cx + w16, y1)});
        break;
    case vcl::jstArrowLeft:
        poly({P(x1, cy - h16), P(x0 + w4, cy - h16), P(x0 + w4, y0), P(x0, cy), P(x0 + w4, y1),
              P(x0 + w4, cy + h16), P(x1, cy + h16)});
        break;
    case vcl::jstArrowDown:
        poly({P(cx - w16, y0), P(cx - w16, y1 - h4), P(x0, y1 - h4), P(cx, y1), P(x1, y1 - h4),
              P(cx + w16, y1 - h4), P(cx + w16, y0)});
        break;
    case vcl::jstDiamond: poly({P(cx, y0), P(x1, cy), P(cx, y1), P(x0, cy)}); break;
    case vcl::jstOctagon:
        poly({P(x0 + w3, y0), P(x1 - w3, y0), P(x1, y0 + h3), P(x1, y1 - h3), P(x1 - w3, y1),
              P(x0 + w3, y1), P(x0, y1 - h3), P(x0, y0 + h3)});
        break;
    case vcl::jstHexagon:
        poly({P(cx, y0), P(x1, y0 + h4), P(x1, y1 - h4), P(cx, y1), P(x0, y1 - h4), P(x0, y0 + h4)});
        break;
    case vcl::jstHexagonFlat:
        poly({P(x0 + w4, y0), P(x1 - w4, y0), P(x1, cy), P(x1 - w4, y1), P(x0 + w4, y1), P(x0, cy)});
        break;
    case vcl::jstUBarUp:
        poly({P(x0, y0), P(x0, y1), P(x1, y1), P(x1, y0), P(x1 - w4, y0), P(x1 - w4, y1 - h4),
              P(x0 + w4, y1 - h4), P(x0 + w4, y0)});
        break;
    case vcl::jstUBarLeft:
        poly({P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1), P(x0, y1 - h4), P(x1 - w4, y1 - h4),
              P(x1 - w4, y0 + h4), P(x0, y0 + h4)});
        break;
    case vcl::jstUBarDown:
        poly({P(x0, y0), P(x0, y1), P(x0 + w4, y1), P(x0 + w4, y0 + h4), P(x1 - w4, y0 + h4),
              P(x1 - w4, y1), P(x1, y1), P(x1, y0)});
        break;
    case vcl::jstUBarRight:
        poly({P(x0, y0), P(x0, y1), P(x1, y1), P(x1, y1 - h4), P(x0 + w4, y1 - h4),
              P(x0 + w4, y0 + h4), P(x1, y0 + h4), P(x1, y0)});
        break;
    case vcl::jstChairLeft:
        poly({P(x1, y0), P(x1 - w4, y0), P(x1 - w4, cy), P(x0, cy), P(x0, y1), P(x0 + w4, y1),
              P(x0 + w4, y1 - h4), P(x1 - w4, y1 - h4), P(x1 - w4, y1), P(x1, y1)});
        break;
    case vcl::jstChairRight:
        poly({P(x0, y0), P(x0 + w4, y0), P(x0 + w4, cy), P(x1, cy), P(x1, y1), P(x1 - w4, y1),
              P(x1 - w4, y1 - h4), P(x0 + w4, y1 - h4), P(x0 + w4, y1), P(x0, y1)});
        break;
    // Start angles run counter-clockwise from 3 o'clock: 90 keeps the left half, -90 the right,
    // 180 the lower and 0 the upper.
    case vcl::jstBowlLeft: r.parts << halfEllipsePath(x0, y0, x0 + w, y0 + h, 90); break;
    case vcl::jstBowlRight: r.parts << halfEllipsePath(x0, y0, x0 + w, y0 + h, -90); break;
    case vcl::jstBowlDown: r.parts << halfEllipsePath(x0, y0, x0 + w, y0 + h, 180); break;
    case vcl::jstBowlUp: r.parts << halfEllipsePath(x0, y0, x0 + w, y0 + h, 0); break;
    case vcl::jstIBar:
        poly({P(x0, y0), P(x1, y0), P(x1, y0 + h4), P(x1 - w4, y0 + h4), P(x1 - w4, y1 - h4),
              P(x1, y1 - h4), P(x1, y1), P(x0, y1), P(x0, y1 - h4), P(x0 + w4, y1 - h4),
              P(x0 + w4, y0 + h4), P(x0, y0 + h4)});
        break;
    case vcl::jstHBar:
        poly({P(x0, y0), P(x0 + w4, y0), P(x0 + w4, y0 + h4), P(x1 - w4, y0 + h4), P(x1 - w4, y0),
              P(x1, y0), P(x1, y1), P(x1 - w4, y1), P(x1 - w4, y1 - h4), P(x0 + w4, y1 - h4),
              P(x0 + w4, y1), P(x0, y1)});
        break;
    case vcl::jst4Point:
        poly({P(x0, y0), P(cx, y0 + h4), P(x1, y0), P(x1 - w4, cy), P(x1, y1), P(cx, y1 - h4),
              P(x0, y1), P(x0 + w4, cy)});
        break;
    case vcl::jstWaggle:
        poly({P(x0, y0), P(x0 + w4, y0 + h8), P(cx, y0), P(x1 - w4, y0 + h8), P(x1, y0),
              P(x1 - w8, y0 + h4), P(x1, cy), P(x1 - w8, y1 - h4), P(x1, y1), P(x1 - w4, y1 - h8),
              P(cx, y1), P(x0 + w4, y1 - h8), P(x0, y1), P(x0 + w8, y1 - h4), P(x0, cy),
              P(x0 + w8, y0 + h4)});
        break;
    case vcl::jstCloudLeft:
        // The two ellipses are separate parts drawn one after the other, so the later fill covers
        // the earlier outline where they overlap, and the later outline shows whole.
        r.parts << ellipsePath(x0, y0, x1 - w4, y1 - h4) << ellipsePath(x0 + w4, y0 + h4, x1, y1);
        break;
    case vcl::jstCloudRight:
        r.parts << ellipsePath(x0 + w4, y0, x1, y1 - h4) << ellipsePath(x0, y0 + h4, x1 - w4, y1);
        break;
    case vcl::jstDoubleOval:
        r.parts << ellipsePath(x0, y0, x0 + w2, y1) << ellipsePath(x0 + w2, y0, x1, y1);
        break;
    case vcl::jstDoubleOvalV:
        r.parts << ellipsePath(x0, y0, x1, y0 + h2) << ellipsePath(x0, y0 + h2, x1, y1);
        break;
    case vcl::jstTorus:
        r.parts << ellipsePath(x0, y0, x1, y1);
        // A hole makes paintEvent draw every path as one odd-even path, so the inner ellipse stays
        // empty and gets an outline of its own.
        r.holes << ellipsePath(x0 + w4, y0 + h4, x1 - w4, y1 - h4);
        break;
    case vcl::jstFrame:
        r.parts << rectPath(x0, y0, x1, y1);
        r.holes << rectPath(x0 + w4, y0 + h4, x1 - w4, y1 - h4);
        break;
    case vcl::jstFrameNarrow:
        r.parts << rectPath(x0, y0, x1, y1);
        r.holes << rectPath(x0 + w8, y0 + h8, x1 - w8, y1 - h8);
        break;
    case vcl::jstLBarUpLeft:
        poly({P(x0, y0), P(x1, y0), P(x1, y0 + h4), P(x0 + w4, y0 + h4), P(x0 + w4, y1), P(x0, y1)});
        break;
    case vcl::jstLBarUpRight:
        poly({P(x0, y0), P(x1, y0), P(x1, y1), P(x1 - w4, y1), P(x1 - w4, y0 + h4), P(x0, y0 + h4)});
        break;
    case vcl::jstLBarLeft:
        poly({P(x0, y0), P(x0, y1), P(x1, y1), P(x1, y1 - h4), P(x0 + w4, y1 - h4), P(x0 + w4, y0)});
        break;
    case vcl::jstLBarRight:
        poly({P(x1, y0), P(x1, y1), P(x0, y1), P(x0, y1 - h4), P(x1 - w4, y1 - h4), P(x1 - w4, y0)});
        break;
    case vcl::jst2HoleHoriz:
        r.parts << ellipsePath(x0, y0, x1, y1);
        r.holes << ellipsePath(x0 + w8, y0 + h4, x0 + w2 - w8, y1 - h4)
                << ellipsePath(x0 + w2 + w8, y0 + h4, x1 - w8, y1 - h4);
        break;
    case vcl::jst2HoleVert:
        r.parts << ellipsePath(x0, y0, x1, y1);
        r.holes << ellipsePath(x0 + w4, y0 + h8, x1 - w4, y0 + h2 - h8)
                << ellipsePath(x0 + w4, y0 + h2 + h8, x1 - w4, y1 - h8);
        break;
    case vcl::jstCubeUpRight:
        // Cube kinds draw a six-sided outline, then three lines from an inner corner to three
        // outer points, which mark the edges of the faces.
        box3d({P(x0, y1), P(x1 - w3, y1), P(x1, y1 - h3), P(x1, y0), P(x0 + w3, y0), P(x0, y0 + h3)},
              P(x1 - w3, y0 + h3), {P(x0, y0 + h3), P(x1 - w3, y1), P(x1, y0)});
        break;
    case vcl::jstCubeUpLeft:
        box3d({P(x0, y0), P(x0, y1 - h3), P(x0 + w3, y1), P(x1, y1), P(x1, y0 + h3), P(x1 - w3, y0)},
              P(x0 + w3, y0 + h3), {P(x1, y0 + h3), P(x0 + w3, y1), P(x0, y0)});
        break;
    case vcl::jstCubeDownRight:
        box3d({P(x0, y0), P(x0, y1 - h3), P(x0 + w3, y1), P(x1, y1), P(x1, y0 + h3), P(x1 - w3, y0)},
              P(x1 - w3, y1 - h3), {P(x0, y1 - h3), P(x1 - w3, y0), P(x1, y1)});
        break;
    case vcl::jstCubeDownLeft:
        box3d({P(x0, y1), P(x1 - w3, y1), P(x1, y1 - h3), P(x1, y0), P(x0 + w3, y0), P(x0, y0 + h3)},
              P(x0 + w3, y1 - h3), {P(x1, y1 - h3), P(x0 + w3, y0), P(x0, y1)});
        break;
    case vcl::jstCubeHalf:
        box3d({P(x0, y1), P(x1 - w3, y1), P(x1, y1 - h3), P(x1, y1 - 2 * h3), P(x0 + w3, y1 - 2 * h3),
               P(x0, y1 - h3)},
              P(x1 - w3, y1 - h3), {P(x0, y1 - h3), P(x1 - w3, y1), P(x1, y1 - 2 * h3)});
        break;
    case vcl::jstRoofRight:
        box3d({P(x0, y1), P(x1 - w3, y1), P(x1, y1 - h3), P(x1, y0), P(x1 - w3, y0 + h3)},
              P(x1 - w3, y1), {P(x1 - w3, y0 + h3)});
        break;
    case vcl::jstRoofLeft:
        box3d({P(x0, y0 + h3), P(x0, y1), P(x1 - w3, y1), P(x1, y1 - h3), P(x0 + w3, y0)},
              P(x0, y0 + h3), {P(x1 - w3, y1)});
        break;
    case vcl::jstRoofFront:
        box3d({P(x0, y1), P(x1 - w3, y1), P(x1, y1 - h3), P(x1, y0), P(x0 + w3, y0)},
              P(x1 - w3, y1), {P(x1, y0)});
        break;
    case vcl::jstRoofBack:
        box3d({P(x0, y1), P(x1 - w3, y1), P(x1, y1 - h3), P(x1 - w3, y0), P(x0, y0)},
              P(x1 - w3, y1), {P(x1 - w3, y0)});
        break;
    case vcl::jstPyramid:
        // The pyramid's inner edge starts at its apex, which is also a point of its outline.
        box3d({P(x0, y1), P(x1 - w3, y1), P(x1, y1 - h3), P(cx, y0)}, P(cx, y0), {P(x1 - w3, y1)});
        break;
    case vcl::jstMoret:
        poly({P(x0, y0), P(x0, y0 + h4), P(x0 + w8, y0 + h4), P(x0 + w8, y1 - h4), P(x0, y1 - h4),
              P(x0, y1), P(x0 + w4, y1), P(x0 + w4, y1 - h8), P(x1 - w4, y1 - h8), P(x1 - w4, y1),
              P(x1, y1), P(x1, y1 - h4), P(x1 - w8, y1 - h4), P(x1 - w8, y0 + h4), P(x1, y0 + h4),
              P(x1, y0), P(x1 - w4, y0), P(x1 - w4, y0 + h8), P(x0 + w4, y0 + h8), P(x0 + w4, y0)});
        break;
    case vcl::jstZ:
        poly({P(x0, y0), P(x0, y0 + h4), P(x1 - w3, y0 + h4), P(x0, y1 - h4), P(x0, y1), P(x1, y1),
              P(x1, y1 - h4), P(x0 + w3, y1 - h4), P(x1, y0 + h4), P(x1, y0)});
        break;
    case vcl::jstN:
        poly({P(x0, y0), P(x0, y1), P(x0 + w4, y1), P(x0 + w4, y0 + h3), P(x1 - w4, y1), P(x1, y1),
              P(x1, y0), P(x1 - w4, y0), P(x1 - w4, y1 - h3), P(x0 + w4, y0)});
        break;
    case vcl::jstMatta:
        // The outline touches the centre four times, so the figure is four corner arms that meet
        // at one point.
        poly({P(x0, y0), P(x0, y0 + h4), P(cx, cy), P(x0, y1 - h4), P(x0, y1), P(x0 + w4, y1),
              P(cx, cy), P(x1 - w4, y1), P(x1, y1), P(x1, y1 - h4), P(cx, cy), P(x1, y0 + h4),
              P(x1, y0), P(x1 - w4, y0), P(cx, cy), P(x0 + w4, y0)});
        break;
    case vcl::jstPistacheTop:
        // The rectangle squares off one half of the ellipse; for jstPistacheTop it covers the
        // lower half, leaving the top round.
        r.parts << ellipsePath(x0, y0, x1, y1) << rectPath(x0, cy, x1, y1);
        break;
    case vcl::jstPistacheBottom:
        r.parts << ellipsePath(x0, y0, x1, y1) << rectPath(x0, y0, x1, cy);
        break;
    case vcl::jstPistacheLeft:
        r.parts << ellipsePath(x0, y0, x1, y1) << rectPath(cx, y0, x1, y1);
        break;
    case vcl::jstPistacheRight:
        r.parts << ellipsePath(x0, y0, x1, y1) << rectPath(x0, y0, cx, y1);
        break;
    case vcl::jst1Hole:
        r.parts << rectPath(x0, y0, x1, y1);
        r.holes << ellipsePath(x0 + w4, y0 + h4, x1 - w4, y1 - h4);
        break;
    case vcl::jst1HoleBig:
        r.parts << rectPath(x0, y0, x1, y1);
        r.holes << ellipsePath(x0 + w8, y0 + h8, x1 - w8, y1 - h8);
        break;
    case vcl::jstflower:
        r.parts << ellipsePath(x0, y0 + h3, x0 + w2, y1 - h3) << ellipsePath(x0 + w3, y0, x1 - w3, y0 + h2)
                << ellipsePath(x0 + w2, y0 + h3, x1, y1 - h3) << ellipsePath(x0 + w3, y0 + h2, x1 - w3, y1);
        break;
    }
    return r;
}

void TjvShape::paintGradient(QPainter &p, int W, int H, QColor brushColor, QColor gradientColor,
                             vcl::TjvFillDirection direction)
{
    using namespace vcl;
    QColor start = brushColor, end = gradientColor;
    // For jgdDown, jgdRight, jgdRectOut and jgdCircOut the colours trade places, so step 0 takes
    // the gradient colour and the last step the brush colour.
    if (direction == jgdDown || direction == jgdRight || direction == jgdRectOut || direction == jgdCircOut)
        std::swap(start, end);
    // Steps blend over 255 by default, so step 0 gives the start colour and step 255 the end
    // colour.
    auto color = [&](int i, int n = 255) { return blend(start, end, i, n); };
    p.save();
    p.setPen(Qt::NoPen);
    // With antialiasing off, each band fills whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (direction) {
    case jgdUp:
    case jgdDown:
        // Band i covers rows MulDiv(i, H, 256) up to MulDiv(i + 1, H, 256). With H 100, band 0 is
        // empty (both bounds 0), and band 1 covers row 0 alone.
        for (int i = 0; i < 256; ++i)
            fillBox(p, 0, MulDiv(i, H, 256), W, MulDiv(i + 1, H, 256), color(i));
        break;
    case jgdLeft:
    case jgdRight:
        for (int i = 0; i < 256; ++i)
            fillBox(p, MulDiv(i, W, 256), 0, MulDiv(i + 1, W, 256), H, color(i));
        break;
    case jgdRectOut:
    case jgdRectIn:
    case jgdCircOut:
    case jgdCircIn: {
        const bool ellipses = direction == jgdCircOut || direction == jgdCircIn;
        const double dx = W / 2.0 / 255, dy = H / 2.0 / 255;
        // Each step shrinks the box by dx and dy on every side before filling, and later fills
        // cover earlier ones. The first colour is left in the outer ring and the last at the
        // centre; the box starts 2 pixels past the far edges.
        double l = 0, t = 0, r = W + 2, b = H + 2;
        for (int i = 0; i < 256; ++i) {
            l += dx;
            t += dy;
            r -= dx;
            b -= dy;
            if (ellipses)
                fillEllipse(p, l, t, r, b, color(i));
            else
                fillBox(p, l, t, r, b, color(i));
        }
        break;
    }
    case jgdHorizCenter: {
        // Column i and its mirror W - 1 - i take step i of n = W / 2. Both outer columns get the
        // start colour and the middle columns, painted last, the end colour.
        const int n = W / 2;
        for (int i = 0; i <= n; ++i) {
            p.fillRect(QRect(i, 0, 1, H), color(i, n));
            p.fillRect(QRect(W - 1 - i, 0, 1, H), color(i, n));
        }
        break;
    }
    case jgdVertCenter: {
        const int n = H / 2;
        for (int i = 0; i <= n; ++i) {
            p.fillRect(QRect(0, i, W, 1), color(i, n));
            p.fillRect(QRect(0, H - 1 - i, W, 1), color(i, n));
        }
        break;
    }
    case jgdNWSE:
    case jgdNESW:
    case jgdSENW:
    case jgdSWNE: {
        // Bands between the lines x + y = i d and (i + 1) d, mirrored to start at the named corner.
        p.setClipRect(QRect(0, 0, W, H), Qt::IntersectClip);
        const bool flipX = direction == jgdNESW || direction == jgdSENW;
        const bool flipY = direction == jgdSENW || direction == jgdSWNE;
        // d spaces the 255 bands so that the last line, x + y = 255 d, reaches the far corner at W
        // + H. Band points past the control fall outside the clip.
        const double d = (W + H) / 255.0;
        auto at = [&](double x, double y) {
            return QPointF(flipX ? W - x : x, flipY ? H - y : y);
        };
        for (int i = 0; i < 255; ++i) {
            const double c0 = i * d, c1 = (i + 1) * d;
            p.setBrush(color(i));
            // The four points are where the two lines meet the top and left edges, mapped through
            // the flips.
            const QPointF band[] = {at(c0, 0), at(c1, 0), at(0, c1), at(0, c0)};
            p.drawPolygon(band, 4);
        }
        break;
    }
    case jgdUright:
    case jgdULeft:
    case jgdUUp:
    case jgdUDown: {
        // Each rectangle covers the next: the uncovered rest of step i is its U-shaped band.
        const bool sideways = direction == jgdUright || direction == jgdULeft;
        // Sideways kinds step across the whole width and half the height; the others across half
        // the width and the whole height.
        const double q = sideways ? W / 255.0 : W / 2.0 / 255, pp = sideways ? H / 2.0 / 255 : H / 255.0;
        for (int i = 0; i < 256; ++i) {
            double l = i * q, t = i * pp, r = W - i * q, b = H - i * pp;
            // One side stays on the control's edge: the right for jgdUright, the left for
            // jgdULeft, the top for jgdUUp, the bottom otherwise. For jgdUUp with W 510 and H 255,
            // step 1 fills 1 to 509 across and 0 to 254 down.
            switch (direction) {
            case jgdUright: r = W; break;
            case jgdULeft: l = 0, r = W - i * q; break;
            case jgdUUp: t = 0; break;
            default: b = H; break;
            }
            fillBox(p, l, t, r, b, color(i));
        }
        break;
    }
    case jgdRCMix:
    case jgdRCModulo: {
        const double a = W / 2.0 / 255, b = H / 2.0 / 255;
        for (int i = 0; i < 256; ++i) {
            const int l = int(i * a), t = int(i * b), r = int(W - i * a), bt = int(H - 1 - i * b);
            // jgdRCMix draws rounded rectangles for steps 0 to 62 and ellipses after them.
            // jgdRCModulo switches every ten steps: rounded for 0 to 9, ellipses for 10 to 19, and
            // so on.
            const bool rounded = direction == jgdRCMix ? i <= 62 : (i / 10) % 2 == 0;
            if (rounded) {
                // Corners are a quarter of the current box's size, and none at step 0, so the
                // outermost fill has square corners.
                const int cw = i == 0 ? 0 : int(W - 2 * i * a) / 4, ch = i == 0 ? 0 : int(H - 2 * i * b) / 4;
                fillRoundRect(p, l, t, r, bt, cw, ch, color(i));
            } else {
                fillEllipse(p, l, t, r, bt, color(i));
            }
        }
        break;
    }
    case jgdQuatro:
    case jgdDuo: {
        const bool four = direction == jgdQuatro;
        // Each cell shrinks by dx and dy a side per step, so by the last step every cell has
        // shrunk to nothing at its centre.
        const double dx = W / 4.0 / 255, dy = four ? H / 4.0 / 255 : H / 2.0 / 255;
        QList<QRectF> cells;
        if (four)
            cells << QRectF(0, 0, W / 2, H / 2) << QRectF(W / 2, 0, W - W / 2, H / 2)
                  << QRectF(0, H / 2, W / 2, H - H / 2) << QRectF(W / 2, H / 2, W - W / 2, H - H / 2);
        else
            cells << QRectF(0, 0, W / 2, H) << QRectF(W / 2, 0, W - W / 2, H);
        for (int i = 0; i < 256; ++i)
            for (const QRectF &c : cells)
                fillBox(p, c.left() + i * dx, c.top() + i * dy, c.right() - i * dx, c.bottom() - i * dy, color(i));
        break;
    }
    case jgdLNE:
    case jgdLNW: {
        // Each rectangle covers the next, leaving L-shaped bands whose corner moves inward.
        const double q = W / 255.0, pp = H / 255.0;
        for (int i = 0; i < 256; ++i) {
            // jgdLNE keeps each box on the top right corner and jgdLNW on the top left; both
            // shrink from the bottom and from the free side.
            if (direction == jgdLNE)
                fillBox(p, i * q, 0, W, H - i * pp, color(i));
            else
                fillBox(p, 0, 0, W - i * q, H - i * pp, color(i));
        }
        break;
    }
    case jgdUpDown: {
        const double step = H / 255.0;
        const int half = W / 2;
        for (int i = 0; i < 256; ++i) {
            // The left half fills downward from the top and the right half upward from the bottom,
            // with the same colour at each step.
            fillBox(p, 0, i * step, half, (i + 1) * step, color(i));
            fillBox(p, half, H - (i + 1) * step, W, H - i * step, color(i));
        }
        break;
    }
    case jgdLeftRight: {
        const double step = W / 255.0;
        const int half = H / 2;
        for (int i = 0; i < 256; ++i) {
            // The upper half fills left to right and the lower half right to left, with the same
            // colour at each step.
            fillBox(p, i * step, 0, (i + 1) * step, half, color(i));
            fillBox(p, W - (i + 1) * step, half, W - i * step, H, color(i));
        }
        break;
    }
    }
    p.restore();
}

void TjvShape::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const ShapeBox box = shapeBox();
    const ShapeParts parts = shapeParts(m_shape, box);
    QPen pen(Qt::NoPen);
    // A pen wider than 0 is a geometric pen with round caps and joins. Width 0 with a style
    // becomes a one-pixel cosmetic pen, and the none style leaves no outline.
    if (m_pen.style != Qt::NoPen && m_pen.width > 0) {
        pen = QPen(toQColor(m_pen.color), m_pen.width, m_pen.style, Qt::RoundCap, Qt::RoundJoin);
    } else if (m_pen.style != Qt::NoPen) {
        pen = QPen(toQColor(m_pen.color), 1, m_pen.style);
        pen.setCosmetic(true);
    }
    QBrush brush(toQColor(m_brush.color), m_brush.style);
    if (m_gradient) {
        p.save();
        // The gradient is clipped to the shape's area, parts minus holes, but spans the whole
        // control, not just the shape box.
        p.setClipPath(parts.area());
        paintGradient(p, width(), height(), toQColor(m_brush.color), toQColor(m_gradientColor), m_fillDirection);
        p.restore();
        // After a gradient the paths are drawn with no brush, so only their outlines go over it.
        brush = Qt::NoBrush;
    }
    p.setPen(pen);
    p.setBrush(brush);
    if (parts.holes.isEmpty()) {
        for (const QPainterPath &part : parts.parts)
            p.drawPath(part);
    } else {
        QPainterPath withHoles;
        // Odd-even filling leaves each hole that lies inside a part unfilled, and the hole's edge
        // gets the outline as well.
        withHoles.setFillRule(Qt::OddEvenFill);
        for (const QPainterPath &part : parts.parts)
            withHoles.addPath(part);
        for (const QPainterPath &hole : parts.holes)
            withHoles.addPath(hole);
        p.drawPath(withHoles);
    }
    if (!parts.innerEdges.isEmpty()) {
        p.setBrush(Qt::NoBrush);
        p.drawLines(parts.innerEdges);
    }
    // With byUser the caption is skipped, and onUserDraw is emitted after the shape is painted.
    // Otherwise a non-empty caption is drawn, limited to the part of the control being repainted.
    if (m_byUser)
        emit onUserDraw(this);
    else if (!m_caption.isEmpty())
        paintCaption(p, box, event->rect() & rect());
}

void TjvShape::paintCaption(QPainter &p, const ShapeBox &box, const QRect &painted)
{
    // The text goes onto a white sheet that is then laid over the control with white as its
    // key colour, so white text does not show.
    QFont f = font();
    f.setStrikeOut(false);
    // Without antialiasing, glyph pixels are not blended with the sheet's white.
    f.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics fm(f);
    const int tw = fm.horizontalAdvance(m_caption), th = fm.height();
    const int x1 = box.x0 + box.w - 1, y1 = box.y0 + box.h - 1;
    int x = m_captionX, y = m_captionY;
    if (m_captionCentered) {
        // Centring uses the whole control, but only on an axis where the shape box's last column
        // or row reaches the text's size; otherwise that axis falls back to 5.
        x = x1 >= tw ? (width() - tw) / 2 : 5;
        y = y1 >= th ? (height() - th) / 2 : 5;
    }
    // The sheet covers only the turned text's box (with room for glyphs that reach out of it)
    // within the part being painted: a large shape costs what its caption shows.
    const QRect area = painted & QTransform().translate(x, y).rotate(-m_captionAngle).mapRect(QRect(0, 0, tw, th))
                                     .adjusted(-th, -th, th, th);
    // Nothing is painted when the turned text box lies outside the part being repainted.
    if (area.isEmpty())
        return;
    QImage sheet(area.size(), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    {
        QPainter s(&sheet);
        s.setFont(f);
        s.setPen(toQColor(captionColor()));
        // Maps control coordinates onto the sheet, whose top left is the area's top left, then
        // turns them about the caption's origin.
        s.translate(x - area.x(), y - area.y());
        s.rotate(-m_captionAngle);
        // The baseline sits at the ascent, so (x, y) is the text's top left before the turn.
        s.drawText(QPoint(0, fm.ascent()), m_caption);
    }
    const QRgb white = qRgb(255, 255, 255);
    // Each pixel whose colour is white, alpha aside, becomes 0, which is fully transparent, so
    // only the text shows when the sheet is laid over the control.
    for (int yy = 0; yy < sheet.height(); ++yy) {
        auto *line = reinterpret_cast<QRgb *>(sheet.scanLine(yy));
        for (int xx = 0; xx < sheet.width(); ++xx)
            if ((line[xx] & 0xFFFFFF) == (white & 0xFFFFFF))
                line[xx] = 0;
    }
    p.drawImage(area.topLeft(), sheet);
}

namespace {

void listEnumNames(QStringList &list, int count, const QMetaEnum &e)
{
    list.clear();
    // A negative count lists every key, any other count at most that many. Keys are looked up by
    // the values 0, 1, ..., n - 1.
    const int n = count < 0 ? e.keyCount() : qMin(count, e.keyCount());
    for (int i = 0; i < n; ++i)
        list << QString::fromLatin1(e.valueToKey(i));
}

} // namespace

void ListShapeNames(QStringList &list, int count)
{
    // Fills the list with the shape kind names through Qt's meta-enum, from value 0 on.
    listEnumNames(list, count, QMetaEnum::fromType<vcl::TjvShapeType>());
}

void ListFillDirectionNames(QStringList &list, int count)
{
    listEnumNames(list, count, QMetaEnum::fromType<vcl::TjvFillDirection>());
}

} // namespace vrl
