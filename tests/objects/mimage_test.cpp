// The picture painter (placement, tiling, key-colour and alpha transparency, reference
// screenshots) and the picture object's folder slideshow on pictures made here.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>

#include "objects/mimage.h"
#include "objects/vlnimage.h"
#include "platform/pictures.h"
#include "objects_fixture.h"
#include "screenshot_fixture.h"

using namespace vrl;
using vrl::test::matchesReference;
using vrl::test::renderWidget;

namespace {

QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    // RGB32 has no alpha, so every picture made here is opaque.
    image.fill(color);
    return image;
}

// A 40 x 30 picture: magenta background (its bottom-left pixel, so the key colour), a blue
// disc, a red top edge and a green left edge.
QImage samplePicture()
{
    // The red and green edges and the disc all end above row 29, so the bottom-left pixel stays
    // magenta.
    QImage image = filled(QSize(40, 30), Qt::magenta);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::blue);
    p.drawEllipse(QRect(8, 4, 24, 22));
    p.fillRect(QRect(0, 0, 40, 3), Qt::red);
    p.fillRect(QRect(0, 3, 3, 20), Qt::darkGreen);
    return image;
}

// Half-transparent green on the left, opaque yellow on the right, fully transparent bottom row.
QImage alphaPicture()
{
    QImage image(QSize(40, 30), QImage::Format_ARGB32);
    image.fill(QColor(255, 255, 0));
    QPainter p(&image);
    // Source mode writes the colours with their alpha instead of blending them onto the yellow.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(0, 0, 20, 29), QColor(0, 255, 0, 128));
    // Only the bottom row is fully transparent, so any pixel of it shows whatever lies behind.
    p.fillRect(QRect(0, 29, 40, 1), QColor(0, 0, 0, 0));
    return image;
}

} // namespace

TEST(PicturePainter, DestinationRectangleByMode)
{
    struct Case {
        const char *what;
        QSize picture;
        bool stretch, proportional, center;
        QRect expected;
    };
    // Each row is what is drawn, the picture size, the three modes and the rectangle expected in
    // the 100 x 100 control: centring 50 x 40 gives (100 - 50) / 2 = 25 and (100 - 40) / 2 = 30;
    // 200 x 100 shrinks by half to 100 x 50; 40 x 80 stretched in proportion scales by 1.25 to 50
    // x 100; 300 x 70 scales to 100 by 70 / 3 = 23.3, cut to 23.
    const Case cases[] = {
        {"plain", {50, 40}, false, false, false, {0, 0, 50, 40}},
        {"centred", {50, 40}, false, false, true, {25, 30, 50, 40}},
        {"stretched", {50, 40}, true, false, false, {0, 0, 100, 100}},
        {"small proportional keeps its size", {50, 40}, false, true, false, {0, 0, 50, 40}},
        {"large proportional shrinks", {200, 100}, false, true, false, {0, 0, 100, 50}},
        {"large proportional centred", {200, 100}, false, true, true, {0, 25, 100, 50}},
        {"tall proportional stretched", {40, 80}, true, true, false, {0, 0, 50, 100}},
        {"wide truncates", {300, 70}, false, true, false, {0, 0, 100, 23}},
    };
    for (const Case &c : cases) {
        TMImage image;
        image.resize(100, 100);
        image.putStretch(c.stretch);
        image.putProportional(c.proportional);
        image.putCenter(c.center);
        image.setPicture(filled(c.picture, Qt::blue));
        EXPECT_EQ(image.destRect(), c.expected) << c.what;
    }
}

TEST(PicturePainter, MosaicTilesUnscaledAndCutsAtTheEdge)
{
    // One red pixel in each tile's top-left corner: a 100 x 50 control holds 4 x 3 tiles of 30 x 20.
    QImage tile = filled(QSize(30, 20), Qt::blue);
    // The red corner marks where each tile starts.
    tile.setPixel(0, 0, qRgb(255, 0, 0));
    TMImage image;
    image.resize(100, 50);
    image.putMosaic(true);
    image.setPicture(tile);
    const QImage shot = renderWidget(image);
    int corners = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == qRgb(255, 0, 0)) {
                EXPECT_EQ(x % 30, 0);
                EXPECT_EQ(y % 20, 0);
                ++corners;
            }
    // Tiles start at x 0, 30, 60 and 90 and at y 0, 20 and 40: 4 columns and 3 rows make 12
    // corners.
    EXPECT_EQ(corners, 4 * 3);
    // 99 % 30 = 9 and 49 % 20 = 9, so the last pixel lies inside a cut tile, away from its red
    // corner.
    EXPECT_EQ(shot.pixel(99, 49), qRgb(0, 0, 255));
}

TEST(PicturePainter, TransparencyUsesTheBottomLeftPixelUnlessThePictureHasAlpha)
{
    TMImage image;
    image.resize(40, 30);
    image.setPicture(samplePicture());
    // Without Transparent the key colour is drawn like any other.
    EXPECT_EQ(renderWidget(image, Qt::white).pixel(39, 29), qRgb(255, 0, 255)) << "opaque by default";
    EXPECT_FALSE(image.pictureIsTransparent());

    image.putTransparent(true);
    QImage shot = renderWidget(image, Qt::white);
    EXPECT_EQ(shot.pixel(39, 29), qRgb(255, 255, 255)) << "key colour lets the background through";
    // Only the key colour is cleared; the blue disc and the red edge still draw.
    EXPECT_EQ(shot.pixel(20, 15), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(20, 1), qRgb(255, 0, 0));
    EXPECT_TRUE(image.pictureIsTransparent());

    // An alpha picture keeps its alpha whatever Transparent says; its bottom-left colour is no key.
    for (bool transparent : {false, true}) {
        TMImage alpha;
        alpha.resize(40, 30);
        alpha.putTransparent(transparent);
        alpha.setPicture(alphaPicture());
        shot = renderWidget(alpha, Qt::white);
        // The opaque yellow half covers the white background.
        EXPECT_EQ(shot.pixel(30, 10), qRgb(255, 255, 0)) << transparent;
        EXPECT_EQ(shot.pixel(30, 29), qRgb(255, 255, 255)) << transparent;
        const QColor half = shot.pixelColor(5, 10);
        // Green at alpha 128 over white keeps green at 255 and brings red down to about 127.
        EXPECT_NEAR(half.red(), 127, 3) << transparent;
        EXPECT_EQ(half.green(), 255) << transparent;
        // A picture with alpha counts as transparent whatever the Transparent setting says.
        EXPECT_TRUE(alpha.pictureIsTransparent());
    }
}

TEST(PicturePainter, OpaqueOnlyWhenStretchedWithoutProportionOrTransparency)
{
    TMImage image;
    image.setPicture(samplePicture());
    EXPECT_FALSE(image.testAttribute(Qt::WA_OpaquePaintEvent));
    image.putStretch(true);
    // Only a picture stretched over the whole control, without proportion or transparency, covers
    // every pixel, so only then may the widget skip painting its background.
    EXPECT_TRUE(image.testAttribute(Qt::WA_OpaquePaintEvent));
    image.putProportional(true);
    EXPECT_FALSE(image.testAttribute(Qt::WA_OpaquePaintEvent));
    image.putProportional(false);
    image.putTransparent(true);
    EXPECT_FALSE(image.testAttribute(Qt::WA_OpaquePaintEvent));
    image.putTransparent(false);
    // With no picture there is nothing to cover the control, so the attribute goes off again.
    image.setPicture(QImage());
    EXPECT_FALSE(image.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(PicturePainter, AutoSizeTakesThePictureSize)
{
    TMImage image;
    // The default size is 105 x 105, and a picture alone does not change it.
    EXPECT_EQ(image.size(), QSize(105, 105));
    image.setPicture(samplePicture());
    EXPECT_EQ(image.size(), QSize(105, 105));
    image.putAutoSize(true);
    // AutoSize takes the current picture's size at once, and each later picture's size as it is
    // set.
    EXPECT_EQ(image.size(), QSize(40, 30));
    image.setPicture(filled(QSize(12, 7), Qt::red));
    EXPECT_EQ(image.size(), QSize(12, 7));
}

TEST(PicturePainter, ScreenshotOfEveryMode)
{
    struct Mode {
        bool stretch, proportional, center, mosaic, transparent;
        QImage picture;
    };
    // A wide picture larger than the 80 x 60 cell, to be shrunk, and a tall one smaller than it.
    const QImage wide = samplePicture().scaled(160, 60), tall = samplePicture().scaled(30, 40);
    const Mode modes[] = {
        {false, false, false, false, false, samplePicture()}, // plain, top left
        {false, false, true, false, false, samplePicture()},  // centred
        {true, false, false, false, false, samplePicture()},  // stretched
        {true, true, false, false, false, tall},              // stretched in proportion
        {false, true, true, false, false, wide},              // large picture shrunk, centred
        {false, false, false, true, false, samplePicture()},  // mosaic
        {false, false, true, false, true, samplePicture()},   // transparent key colour
        {true, false, false, false, false, alphaPicture()},   // alpha picture stretched
    };
    const int n = int(std::size(modes));
    // One row of cells, 80 x 60 each plus a 4-pixel gutter.
    QImage sheet(n * 84, 64, QImage::Format_ARGB32);
    sheet.fill(QColor(220, 220, 220));
    QPainter p(&sheet);
    for (int i = 0; i < n; ++i) {
        TMImage image;
        image.resize(80, 60);
        image.putStretch(modes[i].stretch);
        image.putProportional(modes[i].proportional);
        image.putCenter(modes[i].center);
        image.putMosaic(modes[i].mosaic);
        image.putTransparent(modes[i].transparent);
        image.setPicture(modes[i].picture);
        p.drawImage(i * 84 + 2, 2, renderWidget(image, QColor(255, 255, 255)));
    }
    // The painter is ended before the sheet is compared, so all drawing is on it.
    p.end();
    EXPECT_TRUE(matchesReference(sheet, QStringLiteral("image-modes")));
}

TEST(PictureObject, DrawsWithThePictureModes)
{
    TVLNImage image;
    // The picture object is stretched by default, at 60 x 60.
    EXPECT_TRUE(image.getStretch());
    image.setPicture(samplePicture());
    image.setProperty("Transparent", true);
    QImage shot = renderWidget(image, Qt::white);
    EXPECT_EQ(shot.size(), QSize(60, 60));
    EXPECT_EQ(shot.pixel(59, 59), qRgb(255, 255, 255)) << "stretched, key colour transparent";
    EXPECT_EQ(shot.pixel(30, 30), qRgb(0, 0, 255));
    image.setProperty("Transparent", false);
    image.setProperty("Stretch", false);
    image.setProperty("Mosaic", true);
    shot = renderWidget(image, Qt::white);
    // Unstretched tiles are 40 pixels wide, so x 40 starts the second tile and row 2 falls in its
    // red top edge.
    EXPECT_EQ(shot.pixel(40, 2), qRgb(255, 0, 0)) << "second tile's red top edge";
}

// Slideshow of the picture object -----------------------------------------------------------

namespace {

void writePicture(const QString &path, QSize size)
{
    QImage image = filled(size, Qt::darkCyan);
    const QString suffix = QFileInfo(path).suffix().toUpper();
    // The suffix names the save format; JPEG is given to the writer as JPG.
    const QByteArray format = suffix == "JPEG" ? "JPG" : suffix.toLatin1();
    if (!image.save(path, format.constData())) {
        // If the writer cannot save in the suffix's format, the file is written as PNG under its
        // own name.
        ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
    }
}

struct SlideFolder {
    QString path;
    explicit SlideFolder(const QString &name, const QList<QPair<QString, int>> &pictures)
        : path(test::scratchFolder(name))
    {
        // Each picture is a square of the given side, so its width tells which file is shown.
        for (const auto &[file, side] : pictures)
            writePicture(path + u'/' + file, QSize(side, side));
    }
};

} // namespace

TEST(PictureSlideshow, ListsPictureFilesOnlySortedAndShowsTheFirst)
{
    // The files are written out of name order, so the listing must sort them.
    SlideFolder folder(QStringLiteral("slides-list"), {{"d.tiff", 14}, {"b.JPEG", 12}, {"a.bmp", 10}});
    QFile(folder.path + "/c.txt").open(QIODevice::WriteOnly);
    // A folder with a picture suffix must not be listed.
    QDir(folder.path).mkdir(QStringLiteral("e.png")); // a folder, not a picture
    TVLNImage image;
    image.putPicPath(folder.path);
    // Listed names join the folder and the file with a backslash; the upper-case JPEG suffix still
    // counts as a picture, and the text file does not.
    const QStringList expected = {folder.path + "\\a.bmp", folder.path + "\\b.JPEG", folder.path + "\\d.tiff"};
    EXPECT_EQ(image.folderFiles(), expected);
    EXPECT_EQ(image.getFileIndex(), 0);
    EXPECT_EQ(image.getFileName(), folder.path + "\\a.bmp");
    EXPECT_EQ(image.getPicture().size(), QSize(10, 10));
    // ImageDir gives back the folder as it was set, without the backslash form.
    EXPECT_EQ(image.property("ImageDir").toString(), folder.path);

    image.NextImage();
    EXPECT_EQ(image.getFileIndex(), 1);
    EXPECT_EQ(image.getPicture().size(), QSize(12, 12));
}

TEST(PictureSlideshow, StepsWrapAroundAtBothEnds)
{
    SlideFolder folder(QStringLiteral("slides-wrap"), {{"1.png", 10}, {"2.png", 11}, {"3.png", 12}});
    TVLNImage image;
    image.putPicPath(folder.path);
    // Stepping back from the first picture wraps to the last, index 2.
    image.BackImage();
    EXPECT_EQ(image.getFileIndex(), 2);
    EXPECT_EQ(image.getPicture().width(), 12);
    // Stepping on from the last wraps to the first.
    image.NextImage();
    EXPECT_EQ(image.getFileIndex(), 0);
    image.LastImage();
    EXPECT_EQ(image.getFileIndex(), 2);
    image.FirstImage();
    EXPECT_EQ(image.getFileIndex(), 0);
    image.putFileIndex(1);
    EXPECT_EQ(image.getPicture().width(), 11);
    image.putFileIndex(3);
    // Both 3 and -1 lie outside the three-entry list and are ignored.
    image.putFileIndex(-1);
    EXPECT_EQ(image.getFileIndex(), 1) << "an index outside the list changes nothing";

    std::set<int> seen;
    // Each random pick must be a valid index; over 100 picks missing one of the three is very
    // unlikely, about 3 * (2/3)^100.
    for (int i = 0; i < 100; ++i) {
        image.RandomImage();
        ASSERT_GE(image.getFileIndex(), 0);
        ASSERT_LT(image.getFileIndex(), 3);
        seen.insert(image.getFileIndex());
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(PictureSlideshow, OnePictureAndNoFolder)
{
    TVLNImage fresh;
    // With no folder the index is -1 and the name empty, and every step below changes nothing.
    EXPECT_EQ(fresh.getFileIndex(), -1);
    EXPECT_EQ(fresh.getFileName(), QString());
    fresh.FirstImage();
    fresh.LastImage();
    fresh.NextImage();
    fresh.BackImage();
    fresh.RandomImage();
    EXPECT_EQ(fresh.getFileIndex(), -1);
    EXPECT_TRUE(fresh.getPicture().isNull());

    SlideFolder folder(QStringLiteral("slides-one"), {{"only.png", 9}});
    TVLNImage image;
    image.putPicPath(folder.path);
    // With one picture every step wraps onto index 0 again.
    image.NextImage();
    image.BackImage();
    EXPECT_EQ(image.getFileIndex(), 0);
    image.LastImage();
    EXPECT_EQ(image.getFileIndex(), 0);
    EXPECT_EQ(image.getPicture().size(), QSize(9, 9));

    // A missing folder keeps the folder, the list and the picture.
    image.putPicPath(folder.path + "/missing");
    // An empty path is ignored as well.
    image.putPicPath(QString());
    EXPECT_EQ(image.getPicPath(), folder.path);
    EXPECT_EQ(image.folderFiles().size(), 1);
    EXPECT_EQ(image.getPicture().size(), QSize(9, 9));
}

TEST(PictureSlideshow, UnreadableEntryRaisesAndKeepsThePicture)
{
    SlideFolder folder(QStringLiteral("slides-broken"), {{"a.png", 10}, {"b.png", 12}});
    TVLNImage image;
    image.putPicPath(folder.path);
    QFile broken(folder.path + "/b.png");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file keeps its place in the list but can no longer be read as a picture.
    broken.write("not a picture");
    broken.close();
    // The failed load raises, and the index and picture stay as they were.
    EXPECT_ANY_THROW(image.NextImage());
    EXPECT_EQ(image.getFileIndex(), 0);
    EXPECT_EQ(image.getPicture().size(), QSize(10, 10));
    QFile::remove(folder.path + "/b.png");
    // b.png is still in the list though the file is gone, so showing the last entry raises again.
    EXPECT_ANY_THROW(image.LastImage());
    EXPECT_EQ(image.getFileIndex(), 0);
}

TEST(PictureSlideshow, MetafilesAreListedButReportedAsAnUnknownFormat)
{
    SlideFolder folder(QStringLiteral("slides-metafile"), {{"b.png", 10}});
    QFile wmf(folder.path + "/a.wmf");
    ASSERT_TRUE(wmf.open(QIODevice::WriteOnly));
    // Four header bytes and forty zero bytes, given a .wmf suffix.
    wmf.write(QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(40, '\0'));
    wmf.close();
    TVLNImage image;
    // a.wmf sorts first, so setting the folder tries to show it and raises EInvalidGraphic.
    EXPECT_THROW(image.putPicPath(folder.path), EInvalidGraphic);
    // The metafile stays listed although it could not be shown, and no index is chosen.
    EXPECT_EQ(image.folderFiles().size(), 2);
    EXPECT_EQ(image.getFileIndex(), -1);
    // Index 1 is b.png, which loads normally.
    image.putFileIndex(1);
    EXPECT_EQ(image.getFileIndex(), 1);
    EXPECT_EQ(image.getPicture().size(), QSize(10, 10));
}
