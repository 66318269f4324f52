// The shape painter: geometry, every shape kind and gradient pattern against reference images,
// captions and the name lists.
#include <QImage>
#include <QMetaEnum>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "objects/jvshape.h"
#include "objects/vlnshape.h"
#include "objects_fixture.h"
#include "screenshot_fixture.h"

using namespace vrl;
using vrl::test::matchesReference;
using vrl::test::renderWidget;

namespace {

// The number of shape kinds and of fill directions; the sheets and name lists below are checked
// against these counts.
constexpr int ShapeKinds = 69, FillDirections = 26;

// Every value of an enumeration drawn into one sheet of cells, left to right, top to bottom.
QImage contactSheet(int count, QSize cell, int columns, const std::function<void(TjvShape &, int)> &setUp)
{
    // Rounds up: 69 kinds in 10 columns need 7 rows.
    const int rows = (count + columns - 1) / columns;
    // Each cell takes 4 extra pixels, 2 on each side, so neighbouring shapes never touch.
    QImage sheet(columns * (cell.width() + 4), rows * (cell.height() + 4), QImage::Format_ARGB32);
    sheet.fill(QColor(220, 220, 220));
    QPainter p(&sheet);
    for (int i = 0; i < count; ++i) {
        // A fresh shape for each cell, so setUp starts from the defaults every time.
        TjvShape shape;
        shape.resize(cell);
        setUp(shape, i);
        const QImage one = renderWidget(shape);
        p.drawImage((i % columns) * (cell.width() + 4) + 2, (i / columns) * (cell.height() + 4) + 2, one);
    }
    return sheet;
}

// Lengths of the runs of non-white pixels along one row.
QList<int> runsInRow(const QImage &image, int y)
{
    QList<int> runs;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        // Any pixel that is not pure white counts, so anti-aliased edges lengthen a run.
        if (image.pixel(x, y) != qRgb(255, 255, 255)) {
            ++run;
        } else if (run > 0) {
            runs << run;
            run = 0;
        }
    }
    // A run reaching the right edge is never closed by a white pixel, so it is added here.
    if (run > 0)
        runs << run;
    return runs;
}

// Pen and brush share one colour, so the outline cannot be told from the fill; the pointer lets a
// call be chained on.
TjvShape *solid(TjvShape &shape, QColor color)
{
    shape.setPen({fromQColor(color), 1, Qt::SolidLine});
    shape.setBrush({fromQColor(color), Qt::SolidPattern});
    return &shape;
}

} // namespace

TEST(ShapeMulDiv, RoundsHalvesAwayFromZeroAndGivesMinusOneForZeroDivisor)
{
    struct Case { int a, b, c, expected; };
    // MulDiv is expected to give a * b / c rounded half away from zero: 10 * 3 / 4 = 7.5 gives 8,
    // 5 * 2 / -4 = -2.5 gives -3, 7 * 10 / 3 gives 23; a zero divisor gives -1, as does 0x7FFFFFFF
    // * 4 / 2, whose result does not fit an int; 100000 * 100000 / 100000 gives 100000 though the
    // product needs more than 32 bits.
    const Case cases[] = {
        {10, 3, 4, 8},    {-10, 3, 4, -8},  {5, 1, 2, 3},   {-5, 1, 2, -3}, {5, 2, -4, -3},
        {7, 10, 3, 23},   {128, 100, 256, 50}, {1, 1, 0, -1}, {0, 5, 0, -1},
        {0x7FFFFFFF, 4, 2, -1}, {100000, 100000, 100000, 100000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(ShapeGeometry, SquareIsCentredAndPenWidthZeroDrawsAsWideAsOne)
{
    // Pen width 2 insets the box by 1 on each side; the square's side of 49 follows the 50-pixel
    // height, and (100 - 50) / 2 = 25 centres it across the width.
    const ShapeBox square = TjvShape::shapeBox(100, 50, 2, vcl::jstSquare);
    EXPECT_EQ(square.x0, 1 + 25);
    EXPECT_EQ(square.y0, 1);
    EXPECT_EQ(square.w, 49);
    EXPECT_EQ(square.h, 49);

    // Pen width 0 must give the same box as width 1, here the full 60 pixels wide.
    const ShapeBox none = TjvShape::shapeBox(60, 40, 0, vcl::jstRectangle);
    const ShapeBox one = TjvShape::shapeBox(60, 40, 1, vcl::jstRectangle);
    EXPECT_EQ(none.w, one.w);
    EXPECT_EQ(none.h, one.h);
    EXPECT_EQ(one.w, 60);
}

TEST(ShapeGeometry, RightBarsAreAsWideAsLeftBars)
{
    // Twice as wide as high: a quarter of the width is not a quarter of the height.
    struct Case { vcl::TjvShapeType kind; int row; };
    // Each row is sampled where the bar's vertical part crosses it; for the H bar the two uprights
    // must be equally wide.
    const Case cases[] = {{vcl::jstHBar, 10}, {vcl::jstLBarUpRight, 80}, {vcl::jstLBarRight, 20},
                          {vcl::jstLBarUpLeft, 80}, {vcl::jstLBarLeft, 20}};
    QList<int> widths;
    for (const Case &c : cases) {
        TjvShape shape;
        shape.resize(200, 100);
        solid(shape, Qt::black)->putShape(c.kind);
        const QList<int> runs = runsInRow(renderWidget(shape), c.row);
        ASSERT_FALSE(runs.isEmpty()) << int(c.kind);
        // The last run in the row is the bar's vertical part on every kind.
        widths << runs.constLast();
        if (c.kind == vcl::jstHBar) {
            ASSERT_EQ(runs.size(), 2);
            EXPECT_EQ(runs.first(), runs.last());
        }
    }
    for (int w : widths)
        EXPECT_NEAR(w, 200 / 4, 2);
}

TEST(ShapeGradient, DirectionsAndSwappedColoursAtTheEdges)
{
    struct Case { vcl::TjvFillDirection dir; QPoint a; QRgb atA; QPoint b; QRgb atB; };
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    // The brush colour, white, and the gradient colour, black, are the two ends; each row names a
    // point and the colour expected there, for example jgdDown runs black at the top to white at
    // the bottom.
    const Case cases[] = {
        {vcl::jgdDown, {40, 1}, black, {40, 78}, white},
        {vcl::jgdUp, {40, 1}, white, {40, 78}, black},
        {vcl::jgdLeft, {1, 40}, white, {78, 40}, black},
        {vcl::jgdRight, {1, 40}, black, {78, 40}, white},
        {vcl::jgdHorizCenter, {0, 40}, white, {40, 40}, black},
        {vcl::jgdVertCenter, {40, 78}, white, {40, 40}, black},
        {vcl::jgdRectIn, {0, 0}, white, {40, 40}, black},
        {vcl::jgdRectOut, {0, 0}, black, {40, 40}, white},
        {vcl::jgdNWSE, {0, 0}, white, {78, 78}, black},
        {vcl::jgdSENW, {0, 0}, black, {78, 78}, white},
    };
    for (const Case &c : cases) {
        TjvShape shape;
        shape.resize(80, 80);
        shape.setPen({clBlack, 1, Qt::NoPen});
        shape.setBrush({clWhite, Qt::SolidPattern});
        shape.putGradientColor(clBlack);
        shape.putGradient(true);
        shape.putFillDirection(c.dir);
        // Without a pen the filled area ends one pixel before the right and bottom edges.
        const QImage image = renderWidget(shape, Qt::red);
        const auto name = QMetaEnum::fromType<vcl::TjvFillDirection>().valueToKey(c.dir);
        // Grey levels are compared within 6, since a point one pixel in from an edge is not quite
        // the end colour.
        EXPECT_NEAR(qGray(image.pixel(c.a)), qGray(c.atA), 6) << name;
        EXPECT_NEAR(qGray(image.pixel(c.b)), qGray(c.atB), 6) << name;
    }
}

TEST(ShapeGradient, IsClippedToTheShapeAndItsHoles)
{
    TjvShape shape;
    shape.resize(80, 80);
    shape.setBrush({clRed, Qt::SolidPattern});
    shape.putGradientColor(clBlue);
    shape.putGradient(true);
    shape.putShape(vcl::jstTorus);
    // The green background shows wherever the shape paints nothing.
    const QImage image = renderWidget(shape, Qt::green);
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 255, 0)) << "outside the ring";
    EXPECT_EQ(image.pixel(40, 40), qRgb(0, 255, 0)) << "in the hole";
    // Row 8 on the centre column lies on the ring, so the gradient must cover it.
    EXPECT_NE(image.pixel(40, 8), qRgb(0, 255, 0)) << "on the ring";
}

TEST(ShapeScreenshots, EveryShapeKind)
{
    const QImage plain = contactSheet(ShapeKinds, QSize(64, 48), 10, [](TjvShape &s, int i) {
        s.setPen({clNavy, 2, Qt::SolidLine});
        s.setBrush({clYellow, Qt::SolidPattern});
        // Each index 0 to 68 is cast to the shape enumeration.
        s.putShape(vcl::TjvShapeType(i));
    });
    // matchesReference compares the sheet with the stored reference image of that name.
    EXPECT_TRUE(matchesReference(plain, QStringLiteral("shapes-plain")));
    const QImage graded = contactSheet(ShapeKinds, QSize(64, 48), 10, [](TjvShape &s, int i) {
        s.setPen({clBlack, 1, Qt::SolidLine});
        s.setBrush({clWhite, Qt::SolidPattern});
        s.putGradientColor(clBlue);
        s.putGradient(true);
        s.putFillDirection(vcl::jgdLeft);
        s.putShape(vcl::TjvShapeType(i));
    });
    EXPECT_TRUE(matchesReference(graded, QStringLiteral("shapes-gradient")));
}

TEST(ShapeScreenshots, EveryGradientDirection)
{
    // 26 directions in 6 columns make 5 rows of 80 x 60 cells.
    const QImage sheet = contactSheet(FillDirections, QSize(80, 60), 6, [](TjvShape &s, int i) {
        s.setPen({clBlack, 1, Qt::SolidLine});
        s.setBrush({clYellow, Qt::SolidPattern});
        s.putGradientColor(clMaroon);
        s.putGradient(true);
        s.putFillDirection(vcl::TjvFillDirection(i));
    });
    EXPECT_TRUE(matchesReference(sheet, QStringLiteral("shapes-fill-directions")));
}

TEST(ShapeCaption, CentredRotatedAndDrawnOnlyWithoutUserDrawing)
{
    auto make = [](TjvShape &s, int angle, bool centred) {
        s.resize(90, 90);
        s.setFont(test::testFont(11));
        s.putCaption(QStringLiteral("Shape"));
        s.putCaptionAngle(angle);
        s.putCaptionCentered(centred);
        s.putCaptionX(10);
        s.putCaptionY(60);
        s.setBrush({clSilver, Qt::SolidPattern});
    };
    // Three cells of 90 pixels plus a 4-pixel gutter each, in one row.
    QImage sheet(3 * 94, 94, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    {
        QPainter p(&sheet);
        const struct { int angle; bool centred; } cases[] = {{0, true}, {45, false}, {90, false}};
        for (int i = 0; i < 3; ++i) {
            TjvShape s;
            make(s, cases[i].angle, cases[i].centred);
            p.drawImage(i * 94 + 2, 2, renderWidget(s));
        }
    }
    EXPECT_TRUE(matchesReference(sheet, QStringLiteral("shapes-captions")));

    // The caption is drawn in the font's colour; white text does not show.
    auto darkPixels = [](const QImage &img) {
        int n = 0;
        // A 5-pixel margin is left out on every side, and only grey levels below 60 count as dark.
        for (int y = 5; y < img.height() - 5; ++y)
            for (int x = 5; x < img.width() - 5; ++x)
                n += qGray(img.pixel(x, y)) < 60 ? 1 : 0;
        return n;
    };
    TjvShape shown;
    make(shown, 0, true);
    // More than 20 dark pixels shows the caption was drawn.
    EXPECT_GT(darkPixels(renderWidget(shown)), 20);

    TjvShape byUser;
    make(byUser, 0, true);
    byUser.putbyUser(true);
    // The spy is attached before rendering, so the signal from that paint is counted.
    QSignalSpy userDraw(&byUser, &TjvShape::onUserDraw);
    // With byUser on, the shape leaves the caption to the handler and draws no dark pixel itself.
    EXPECT_EQ(darkPixels(renderWidget(byUser)), 0);
    EXPECT_GE(userDraw.count(), 1);
}

TEST(ShapeNames, ListsUseTheEnumerationNames)
{
    QStringList names{QStringLiteral("old")};
    // The list's previous contents are replaced; -1 asks for every name, 69 of them.
    ListShapeNames(names, -1);
    ASSERT_EQ(names.size(), ShapeKinds);
    EXPECT_EQ(names.first(), QStringLiteral("jstRectangle"));
    EXPECT_EQ(names.at(33), QStringLiteral("jst4Point"));
    EXPECT_EQ(names.last(), QStringLiteral("jstflower"));
    // A count of 3 lists only the first three names.
    ListShapeNames(names, 3);
    EXPECT_EQ(names, (QStringList{"jstRectangle", "jstSquare", "jstRoundRect"}));

    // The same list is reused and replaced again, now with the 26 fill direction names.
    ListFillDirectionNames(names, -1);
    ASSERT_EQ(names.size(), FillDirections);
    EXPECT_EQ(names.first(), QStringLiteral("jgdUp"));
    EXPECT_EQ(names.at(14), QStringLiteral("jgdUright"));
    EXPECT_EQ(names.last(), QStringLiteral("jgdLeftRight"));
}

// The shape object ---------------------------------------------------------------------------

TEST(ShapeObject, ColorAndOutlineDriveTheBrushAndThePen)
{
    TVLNShape shape;
    EXPECT_EQ(shape.size(), QSize(60, 60));
    // The constructor gives the object a 2-pixel pen and turns byUser on.
    EXPECT_EQ(shape.pen().width, 2);
    EXPECT_TRUE(shape.getbyUser());
    EXPECT_EQ(shape.property("Color").toInt(), clWhite);

    shape.setProperty("Color", clRed);
    shape.setProperty("OutlineColor", clBlue);
    EXPECT_EQ(shape.brush().color, clRed);
    EXPECT_EQ(shape.pen().color, clBlue);
    QImage shot = renderWidget(shape, Qt::green);
    // The centre shows the brush colour and the left edge, inside the 2-pixel outline, the pen
    // colour.
    EXPECT_EQ(shot.pixel(30, 30), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(1, 30), qRgb(0, 0, 255));

    // Width 0 clears the pen: no outline, and the box is as wide as with width 1.
    shape.setProperty("OutlineWidth", 0);
    EXPECT_EQ(shape.pen().style, Qt::NoPen);
    // With width 0 the box is measured as with a 1-pixel pen.
    EXPECT_EQ(shape.shapeBox().w, TjvShape::shapeBox(60, 60, 1, vcl::jstRectangle).w);
    shot = renderWidget(shape, Qt::green);
    // colorBox returns an empty rectangle when no pixel of that colour is found, so no blue
    // outline remains.
    EXPECT_EQ(test::colorBox(shot, qRgb(0, 0, 255)), QRect());
    shape.setProperty("OutlineWidth", 3);
    EXPECT_EQ(shape.pen().style, Qt::SolidLine);
    EXPECT_EQ(shape.property("OutlineWidth").toInt(), 3);
}

TEST(ShapeObject, CaptionIsLeftToTheUserUnlessByUserIsOff)
{
    TVLNShape shape;
    shape.resize(90, 60);
    shape.putFont(test::testFont(11));
    shape.setFontColor(clRed);
    shape.setProperty("Caption", "Text");
    // byUser is on by default, so no red caption is drawn.
    EXPECT_EQ(test::colorBox(renderWidget(shape), qRgb(255, 0, 0)), QRect()) << "byUser is on";
    shape.setProperty("byUser", false);
    EXPECT_FALSE(test::colorBox(renderWidget(shape), qRgb(255, 0, 0)).isEmpty()) << "in the font's colour";
    shape.setFontColor(clWhite);
    shape.setProperty("Color", clBlack);
    // White text on the black fill cannot be told from any other white pixel, so no white box is
    // found.
    EXPECT_EQ(test::colorBox(renderWidget(shape), qRgb(255, 255, 255)), QRect()) << "white text does not show";
}
