/*
 * Draws the seventeen 16×16 object-kind icons once, on the first call to ObjectKindImages, and
 * maps class names and type keys to indexes in that list through kObjectKinds. Each icon is
 * painted by a lambda onto a transparent, antialiased pixmap with a one-pixel dark pen already
 * set, using the box, lines and letters helpers. SetNodeImage puts an icon in a tree node's first
 * column and ignores a null node or an index out of range, such as the -1 the lookups return for
 * unknown names.
 */
#include "scripteditors/objectkindimages.h"

#include <QPainter>
#include <QPixmap>
#include <QTreeWidgetItem>

#include <functional>

namespace vrl {

namespace {

constexpr int kSize = 16;
const QColor kInk(60, 60, 60);

// The pen is set before each lambda runs, so a lambda that changes the pen or brush affects only
// its own icon.
QIcon draw(const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1));
    paint(p);
    return QIcon(pixmap);
}

// The brush stays set after the rectangle is drawn, so later shapes in the same lambda are filled
// with it unless they set another brush.
void box(QPainter &p, const QRectF &r, const QColor &fill)
{
    p.setBrush(fill);
    p.drawRect(r);
}

// Draws count horizontal strokes 3 pixels apart. For example, top 4.5 and count 3 give lines at
// 4.5, 7.5 and 10.5.
void lines(QPainter &p, qreal left, qreal right, qreal top, int count)
{
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * 3), QPointF(right, top + i * 3));
}

// Centres bold Verdana text of the given pixel size in r; the label icon uses size 10.
void letters(QPainter &p, const QRectF &r, const QString &text, int pixelSize = 9)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.drawText(r, Qt::AlignCenter, text);
}

// The position of each icon in this list is the index that kObjectKinds and SetNodeImage use, so
// new icons must be added at the end to keep existing indexes valid.
QList<QIcon> drawImages()
{
    QList<QIcon> images;
    // 0 form: a window with its title bar.
    images << draw([](QPainter &p) {
        // Rectangles start on half pixels so that the one-pixel pen covers whole pixels rather
        // than blurring across two.
        box(p, QRectF(1.5, 2.5, 13, 11), Qt::white);
        p.fillRect(QRectF(2, 3, 12, 3), QColor(40, 90, 190));
    });
    // 1 speed button: a flat button with a glyph.
    images << draw([](QPainter &p) {
        box(p, QRectF(1.5, 3.5, 13, 9), QColor(225, 225, 225));
        p.setBrush(QColor(0, 150, 0));
        p.drawEllipse(QRectF(4, 5.5, 5, 5));
    });
    // 2 push button: a raised button with a caption.
    images << draw([](QPainter &p) {
        box(p, QRectF(1.5, 3.5, 13, 9), QColor(235, 235, 235));
        p.setPen(QPen(QColor(130, 130, 130), 1));
        p.drawLine(QPointF(2, 12), QPointF(14, 12));
        p.setPen(QPen(kInk, 1));
        lines(p, 5, 11, 8, 1);
    });
    images << draw([](QPainter &p) { letters(p, QRectF(0, 0, kSize, kSize), QStringLiteral("Ab"), 10); });   // 3 label
    // 4 picture: hills and a sun.
    images << draw([](QPainter &p) {
        box(p, QRectF(1.5, 2.5, 13, 11), QColor(200, 230, 255));
        p.setBrush(QColor(60, 160, 60));
        p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(7, 7), QPointF(10, 10), QPointF(14, 6), QPointF(14, 13)}));
        p.setBrush(QColor(255, 200, 0));
        p.drawEllipse(QRectF(3, 4, 3, 3));
    });
    // 5 shape.
    images << draw([](QPainter &p) {
        p.setBrush(QColor(250, 150, 60));
        p.drawEllipse(QRectF(1.5, 3.5, 9, 9));
        p.setBrush(QColor(90, 140, 230));
        p.drawRect(QRectF(7.5, 6.5, 7, 7));
    });
    // 6 edit: a field with a caret.
    images << draw([](QPainter &p) {
        box(p, QRectF(1.5, 4.5, 13, 7), Qt::white);
        p.drawLine(QPointF(5, 6), QPointF(5, 10));
    });
    // 7 memo: a page of lines.
    images << draw([](QPainter &p) {
        box(p, QRectF(2.5, 1.5, 11, 13), Qt::white);
        lines(p, 4.5, 11.5, 4.5, 3);
    });
    // 8 combo box: a field with its arrow.
    images << draw([](QPainter &p) {
        box(p, QRectF(1.5, 4.5, 13, 7), Qt::white);
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF({QPointF(9.5, 7), QPointF(13, 7), QPointF(11.25, 9.5)}));
    });
    // 9 list box: rows with one selected.
    images << draw([](QPainter &p) {
        box(p, QRectF(1.5, 1.5, 13, 13), Qt::white);
        p.fillRect(QRectF(2, 6, 12, 3), QColor(40, 90, 190));
        lines(p, 3.5, 12.5, 4, 1);
        lines(p, 3.5, 12.5, 11, 2);
    });
    // 10 panel.
    images << draw([](QPainter &p) { box(p, QRectF(1.5, 3.5, 13, 9), QColor(210, 210, 200)); });
    // 11 progress bar.
    images << draw([](QPainter &p) {
        box(p, QRectF(1.5, 5.5, 13, 5), Qt::white);
        p.fillRect(QRectF(2, 6, 7, 4), QColor(0, 170, 0));
    });
    // 12 web browser: a globe.
    images << draw([](QPainter &p) {
        p.setBrush(QColor(120, 180, 240));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        // The inner ellipse and the horizontal line form the globe's meridian and equator.
        p.drawEllipse(QRectF(5.5, 1.5, 5, 13));
        p.drawLine(QPointF(2, 8), QPointF(14, 8));
    });
    // 13 timer: a clock.
    images << draw([](QPainter &p) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 9));
    });
    // 14 check box.
    images << draw([](QPainter &p) {
        box(p, QRectF(3.5, 3.5, 9, 9), Qt::white);
        p.setPen(QPen(QColor(0, 130, 0), 1.5));
        p.drawPolyline(QPolygonF({QPointF(5, 8), QPointF(7, 10.5), QPointF(11, 5)}));
    });
    // 15 skin button: a rounded, shaded button.
    images << draw([](QPainter &p) {
        QLinearGradient shade(0, 3, 0, 13);
        shade.setColorAt(0, QColor(250, 220, 120));
        shade.setColorAt(1, QColor(210, 120, 20));
        p.setBrush(shade);
        p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 4, 4);
    });
    // 16 video: a film frame with a play mark.
    images << draw([](QPainter &p) {
        box(p, QRectF(1.5, 2.5, 13, 11), QColor(40, 40, 40));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(6, 5), QPointF(11, 8), QPointF(6, 11)}));
    });
    return images;
}

} // namespace

const QList<QIcon> &ObjectKindImages()
{
    // The static local is built on the first call only, and every later call returns the same
    // list.
    static const QList<QIcon> images = drawImages();
    return images;
}

int ObjectImageForClass(const QString &className)
{
    // The comparison is exact and case-sensitive, and the first kind with that class name decides
    // the result.
    for (const ObjectKind &k : kObjectKinds)
        if (className == QLatin1String(k.className))
            return k.classImage;
    return -1;
}

int ObjectImageForTypeKey(const QString &typeKey)
{
    // Kinds without a type key are skipped.
    for (const ObjectKind &k : kObjectKinds)
        if (k.typeKey && typeKey == QLatin1String(k.typeKey))
            return k.keyImage;
    return -1;
}

void SetNodeImage(QTreeWidgetItem *node, int index)
{
    const QList<QIcon> &images = ObjectKindImages();
    // The bounds check makes the -1 returned by the lookups leave the node's icon unchanged.
    if (node && index >= 0 && index < images.size())
        node->setIcon(0, images.at(index));
}

} // namespace vrl
