// The custom progress bar: bar length, blocks, colour tables and hiding at the end.

#include <gtest/gtest.h>

#include "objects/qprogressbar.h"
#include "waits.h"

using namespace vrl;

TEST(QProgressBar, ColourModelOfTheColourDialog)
{
    // The integer model loses a little: grey 128 comes back as 127.
    struct Case { QRgb rgb; int h, l, s; QRgb back; };
    const Case cases[] = {{qRgb(255, 0, 0), 0, 120, 240, qRgb(255, 0, 0)},
                          {qRgb(0, 255, 0), 80, 120, 240, qRgb(0, 255, 0)},
                          {qRgb(0, 0, 255), 160, 120, 240, qRgb(0, 0, 255)},
                          {qRgb(128, 128, 128), 160, 120, 0, qRgb(127, 127, 127)},
                          {qRgb(255, 255, 255), 160, 240, 0, qRgb(255, 255, 255)},
                          {qRgb(0, 60, 116), 139, 55, 240, qRgb(0, 62, 117)}};
    // Colours without saturation (grey and white) report hue 160.
    for (const Case &c : cases) {
        const Hls h = rgbToHls(c.rgb);
        EXPECT_EQ(h.hue, c.h);
        EXPECT_EQ(h.lightness, c.l);
        EXPECT_EQ(h.saturation, c.s);
        EXPECT_EQ(QColor(hlsToRgb(h)), QColor(c.back));
    }
}

TEST(QProgressBar, CreationDefaults)
{
    TQProgressBar bar;
    // barSpan is the size along the bar less 4: a 64-pixel width gives 60, and width 104 below
    // gives 100.
    EXPECT_EQ(bar.size(), QSize(64, 16));
    EXPECT_EQ(bar.barSpan(), 60);
    EXPECT_EQ(bar.property("maximum").toInt(), 100);
    EXPECT_EQ(bar.property("position").toInt(), 0);
    EXPECT_EQ(bar.property("barColor").toInt(), 65280);
    EXPECT_EQ(bar.property("shapeColor").toInt(), 116 * 65536 + 60 * 256);
    EXPECT_TRUE(bar.property("roundCorner").toBool());
    EXPECT_EQ(bar.property("width").toInt(), 64);
    EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);
}

TEST(QProgressBar, BarLengthFollowsThePosition)
{
    TQProgressBar bar;
    bar.setProperty("position", 1);
    // Position 1 of 100 over 60 pixels is 0.6, yet any non-zero position gets at least 5 pixels;
    // position 0 gives 0.
    EXPECT_EQ(bar.barLength(), 5) << "0.6 pixels is below the shortest bar";
    bar.setProperty("position", 50);
    EXPECT_EQ(bar.barLength(), 30);
    // Past the maximum, the length stops at the full span of 60, but the position keeps 150.
    bar.setProperty("position", 150);
    EXPECT_EQ(bar.barLength(), 60);
    EXPECT_EQ(bar.property("position").toInt(), 150);
    bar.setProperty("AutoCaption", true);
    // The caption is checked only after grab, which paints the bar.
    bar.grab();
    EXPECT_EQ(bar.property("caption").toString(), "150");
    bar.setProperty("ShowPosAsPct", true);
    bar.setProperty("position", 25);
    bar.grab();
    EXPECT_EQ(bar.property("caption").toString(), "25%");
    bar.setProperty("position", 0);
    EXPECT_EQ(bar.barLength(), 0);

    // Position 40 gives 40 * 60 / 100 = 24 pixels. Once the maximum is 0, setting 90 changes only
    // the stored position, so the length stays 24.
    bar.setProperty("position", 40);
    bar.setProperty("maximum", 0);
    bar.setProperty("position", 90);
    EXPECT_EQ(bar.barLength(), 24) << "with maximum 0 the position is only stored";
    EXPECT_EQ(bar.property("position").toInt(), 90);
    // A negative maximum is stored as 0.
    bar.setProperty("maximum", -5);
    EXPECT_EQ(bar.property("maximum").toInt(), 0);

    bar.setProperty("width", 104);
    bar.setProperty("maximum", 100);
    // With a span of 100, position 50 of 100 gives a 50-pixel bar.
    bar.setProperty("position", 50);
    EXPECT_EQ(bar.barLength(), 50);
}

TEST(QProgressBar, BlockMap)
{
    TQProgressBar bar;
    bar.setProperty("blockSize", 8);
    bar.setProperty("spaceSize", 2);
    ASSERT_TRUE(bar.blocksOn());
    // blockMark returns the last index of the block that holds an index, or -1 in a gap. With
    // 8-pixel blocks and 2-pixel spaces over 60 pixels, the blocks are 3–10, 13–20 … 53–60, so
    // indices 0–2 and 11–12 fall in gaps.
    const int expected[][2] = {{0, -1}, {2, -1}, {3, 10}, {10, 10}, {11, -1}, {12, -1},
                               {13, 20}, {20, 20}, {23, 30}, {53, 60}, {60, 60}};
    for (const auto &e : expected)
        EXPECT_EQ(bar.blockMark(e[0]), e[1]) << "index " << e[0];
    bar.setProperty("blockSize", 200);   // longer than the bar: ignored
    EXPECT_EQ(bar.property("blockSize").toInt(), 8);
    // A negative space size is stored as its absolute value.
    bar.setProperty("spaceSize", -3);
    EXPECT_EQ(bar.property("spaceSize").toInt(), 3);
    // A space size of 0 turns blocks off.
    bar.setProperty("spaceSize", 0);
    EXPECT_FALSE(bar.blocksOn());
}

TEST(QProgressBar, ColourTables)
{
    TQProgressBar bar;
    // Colour values are given with red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
    bar.setProperty("startColor", 0x0000FF);   // red
    bar.setProperty("finalColor", 0xFF0000);   // blue
    EXPECT_EQ(bar.colorLine(0).first(), qRgb(255, 0, 0));
    EXPECT_EQ(bar.colorLine(60).first(), qRgb(0, 0, 255));
    // Halfway along the 60-pixel bar, red falls from 255 and blue rises from 0 to about 127.5
    // each, which gives 128 and 127.
    EXPECT_EQ(bar.colorLine(30).first(), qRgb(128, 0, 127));
    EXPECT_EQ(bar.colorLine(0).size(), 13);
    // Setting barColor sets both ends of the gradient, so the line becomes uniform green.
    bar.setProperty("barColor", 0x00FF00);
    EXPECT_EQ(bar.property("finalColor").toInt(), 0x00FF00);
    EXPECT_EQ(bar.colorLine(30).first(), qRgb(0, 255, 0));

    // Glass takes the profile's lightness, metal shifts the colour's own.
    bar.setProperty("barKind", "bkCylinder");
    bar.setProperty("barLook", "blGlass");
    bar.setProperty("barColor", 0x008000);     // dark green
    const QList<QRgb> glassDark = bar.colorLine(10);
    bar.setProperty("barColor", 0x80FF80);     // light green
    const QList<QRgb> glassLight = bar.colorLine(10);
    EXPECT_EQ(rgbToHls(glassDark.first()).lightness, rgbToHls(glassLight.first()).lightness);
    EXPECT_EQ(rgbToHls(glassDark.first()).lightness, 165);   // P(0) = 164.6
    bar.setProperty("barLook", "blMetal");
    const int metalLight = rgbToHls(bar.colorLine(10).first()).lightness;
    bar.setProperty("barColor", 0x008000);
    const int metalDark = rgbToHls(bar.colorLine(10).first()).lightness;
    EXPECT_GT(metalLight, metalDark);
    // Metal adds the colour's own lightness to the profile value, less 212. Dark green (0,128,0)
    // has lightness 60, so the result is 164 + 60 - 212 = 12.
    EXPECT_EQ(metalDark, 164 + 60 - 212);

    bar.setProperty("invertInactPos", true);
    const int inactive = rgbToHls(bar.inactiveLine().first()).lightness;
    // The inactive grey (128,128,128) has lightness 120. That gives 164 + 120 - 212 = 72, which
    // inverted is 240 - 72 = 168.
    EXPECT_EQ(inactive, 240 - qBound(0, 164 + 120 - 212, 240));
}

TEST(QProgressBar, HidesWhenTheMaximumIsReached)
{
    QWidget host;
    auto *bar = new TQProgressBar(&host);
    host.show();
    bar->setProperty("hideOnTerminate", true);
    // At 99 the bar stays visible, even after events have run for 150 ms.
    bar->setProperty("position", 99);
    vrl::test::runEventsFor(150);
    EXPECT_TRUE(bar->isVisible());
    bar->setProperty("position", 100);
    // Hiding does not happen inside the setter; the bar is still visible right after reaching 100,
    // and waitUntil polls until it goes.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(vrl::test::waitUntil([bar] { return !bar->isVisible(); }, "the full bar to hide"));
}

TEST(QProgressBar, PaintsTheBarFromItsTables)
{
    TQProgressBar bar;
    bar.setProperty("position", 50);
    const QImage img = bar.grab().toImage();
    // At position 50, the bar covers 30 of the 60 pixels, so x 10 lies inside it and x 45 beyond
    // it.
    EXPECT_EQ(img.pixelColor(10, 8), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(45, 8), QColor(255, 255, 255)) << "beyond the bar: background";
    bar.setProperty("showInactivePos", true);
    // With showInactivePos, the part beyond the bar is painted grey instead of background.
    EXPECT_EQ(bar.grab().toImage().pixelColor(45, 8), QColor(128, 128, 128));
}

TEST(QProgressBar, VerticalBarsGrowUpward)
{
    TQProgressBar bar;
    bar.setProperty("orientation", "boVertical");
    // A vertical bar swaps its default size, so the span along the bar is still 60.
    EXPECT_EQ(bar.size(), QSize(16, 64)) << "the longer side goes along the bar";
    EXPECT_EQ(bar.barSpan(), 60);
    bar.setProperty("blockSize", 8);
    bar.setProperty("spaceSize", 2);
    EXPECT_EQ(bar.blockMark(57), 50);   // the first block from the far end: rows 57 to 50
    EXPECT_EQ(bar.blockMark(50), 50);
    EXPECT_EQ(bar.blockMark(49), -1);
    // Blocks count from the bottom, and the mark is a block's top row: rows 48–49 form a gap, and
    // row 47 belongs to the block ending at row 40.
    EXPECT_EQ(bar.blockMark(47), 40);
    bar.setProperty("spaceSize", 0);
    bar.setProperty("position", 50);
    const QImage img = bar.grab().toImage();
    // The bar grows from the bottom, so position 50 fills rows below the middle and leaves row 20
    // empty.
    EXPECT_EQ(img.pixelColor(8, 55), QColor(0, 255, 0)) << "the lower half is filled";
    EXPECT_EQ(img.pixelColor(8, 20), QColor(255, 255, 255));
}

TEST(QProgressBar, FullBlocksLightOnlyWhenCovered)
{
    // The splash's blocks: 3-10, 13-20, ...; at position 25 of 100 the bar is 15 pixels long.
    TQProgressBar bar;
    bar.setProperty("blockSize", 8);
    bar.setProperty("spaceSize", 2);
    bar.setProperty("showInactivePos", true);
    bar.setProperty("position", 25);
    ASSERT_EQ(bar.barLength(), 15);
    struct Case {
        bool fullBlocks;
        int x;
        QColor colour;
    };
    const QColor green(0, 255, 0), grey(128, 128, 128), white(255, 255, 255);
    const Case cases[] = {
        {false, 5, green}, {false, 14, green}, {false, 11, white} /* a gap */, {false, 25, grey},
        {true, 5, green},  {true, 14, grey} /* the block ends at 20, beyond the bar */, {true, 25, grey},
    };
    for (const Case &c : cases) {
        // The same bar is grabbed again for each case, so only showFullBlock changes between
        // pictures.
        bar.setProperty("showFullBlock", c.fullBlocks);
        EXPECT_EQ(bar.grab().toImage().pixelColor(c.x, 8), c.colour) << "full " << c.fullBlocks << " x " << c.x;
    }
}

TEST(QProgressBar, CaptionPlaces)
{
    TQProgressBar bar;
    bar.resize(200, 20);
    bar.setProperty("caption", "50");
    const QFontMetrics fm(bar.font());
    const int textWidth = fm.horizontalAdvance(QStringLiteral("50"));
    const std::pair<const char *, int> cases[] = {
        {"taLeftJustify", 0}, {"taCenter", (200 - textWidth) / 2}, {"taRightJustify", 200 - textWidth - 1}};
    for (const auto &[align, x] : cases) {
        bar.setProperty("captionAlign", align);
        const QImage img = bar.grab().toImage();
        // This stays -1 if no dark ink is found, which then fails the comparison below.
        int first = -1;
        // Inside the frame, whose outline is dark too.
        for (int px = 1; px < img.width() - 1 && first < 0; ++px)
            for (int py = 1; py < img.height() - 1; ++py)
                if (qGray(img.pixel(px, py)) < 100) {
                    first = px;
                    break;
                }
        // The text's ink starts at its place, give or take the glyph's side bearing.
        EXPECT_NEAR(first, x, 3) << align;
    }
}
