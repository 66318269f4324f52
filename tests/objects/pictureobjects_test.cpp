// The picture object's folder slideshow and the skin button's strip cutting.
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "objects/vlnimage.h"
#include "objects/vlnskinbtn.h"
#include "objects_fixture.h"
#include "text/exceptions.h"

using namespace vrl;

namespace {

// The ASSERT in this void helper only returns from the helper, so the calling test goes on after a
// failed save.
void savePicture(const QString &path, QSize size, QColor color)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    ASSERT_TRUE(img.save(path)) << path.toStdString();
}

} // namespace

TEST(ImageObject, FolderSlideshow)
{
    const QString folder = test::scratchFolder("slideshow");
    // The pictures differ in width (10, 20 and 30) so the checks can tell which one is shown.
    // Their extensions mix upper and lower case.
    savePicture(folder + "/a.bmp", {10, 10}, Qt::red);
    savePicture(folder + "/b.JPEG", {20, 10}, Qt::green);
    savePicture(folder + "/d.png", {30, 10}, Qt::blue);
    // The temporary QFile creates an empty text file, which the folder scan must leave out of the
    // list.
    QFile(folder + "/c.txt").open(QIODevice::WriteOnly);

    TVLNImage image;
    image.NextImage();   // an empty list: nothing happens
    EXPECT_EQ(image.property("FileIndex").toInt(), -1);
    // Setting PicPath scans the folder and shows the first file. Here that yields 3 pictures,
    // leaves out c.txt, and sets the index to 0.
    image.setProperty("PicPath", folder);
    EXPECT_EQ(image.folderFiles().size(), 3);
    EXPECT_EQ(image.property("FileIndex").toInt(), 0);
    // The file name joins folder and file with a backslash, even though the folder was given with
    // forward slashes.
    EXPECT_EQ(image.property("FileName").toString(), folder + "\\a.bmp");
    EXPECT_EQ(image.property("Picture").value<QPixmap>().width(), 10);
    image.NextImage();
    EXPECT_EQ(image.property("Picture").value<QPixmap>().width(), 20);
    // The index wraps in both directions: with 3 files, next from 2 gives 0 and back from 0 gives
    // 2.
    image.LastImage();
    EXPECT_EQ(image.property("FileIndex").toInt(), 2);
    image.NextImage();
    EXPECT_EQ(image.property("FileIndex").toInt(), 0) << "wraps after the last";
    image.BackImage();
    EXPECT_EQ(image.property("FileIndex").toInt(), 2) << "wraps before the first";
    // An index of 7 is out of range for 3 files, and the index stays at 2.
    image.setProperty("FileIndex", 7);
    EXPECT_EQ(image.property("FileIndex").toInt(), 2);
    // The call goes through the meta-object system, so this checks that RandomImage is invokable.
    // The random pick itself is not compared.
    EXPECT_TRUE(QMetaObject::invokeMethod(&image, "RandomImage"));

    // An ImageDir that names a missing folder leaves both PicPath and the scanned list unchanged.
    image.setProperty("ImageDir", folder + "/missing");
    EXPECT_EQ(image.property("PicPath").toString(), folder);
    EXPECT_EQ(image.folderFiles().size(), 3);

    const QString one = test::scratchFolder("slideshow-one");
    savePicture(one + "/only.png", {5, 5}, Qt::black);
    image.setProperty("PicPath", one);
    // With a single file, next and back both wrap to index 0.
    image.NextImage();
    image.BackImage();
    EXPECT_EQ(image.property("FileIndex").toInt(), 0);
}

TEST(SkinButtonObject, StripCutting)
{
    const QString folder = test::scratchFolder("skin");
    // A 60x120 strip of four 30-pixel bands. Read top to bottom, they become the normal, disabled,
    // focused and pressed pictures.
    QImage vertical(60, 120, QImage::Format_RGB32);
    const QColor rows[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int k = 0; k < 4; ++k)
        for (int y = 30 * k; y < 30 * k + 30; ++y)
            for (int x = 0; x < 60; ++x)
                vertical.setPixelColor(x, y, rows[k]);
    vertical.setPixelColor(0, 29, Qt::white);   // the normal frame's transparent colour
    ASSERT_TRUE(vertical.save(folder + "/v.png"));

    TVLNSkinBtn button;
    button.setProperty("SkinImageNum", 4);
    // The doubled backslash is stored as a single one, as the next check shows.
    button.setProperty("ResFile", folder + "\\\\v.png");
    EXPECT_EQ(button.property("ResFile").toString(), folder + "\\v.png");
    // After loading through ResFile, PicFile holds this fixed name. LoadFromFile below keeps the
    // file's own name instead.
    EXPECT_EQ(button.property("PicFile").toString(), "DKSJHKJHSD8976876.Bmp");
    const QImage normal = button.property("PictureNormal").value<QPixmap>().toImage();
    EXPECT_EQ(normal.size(), QSize(60, 30));
    EXPECT_EQ(normal.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(normal.pixelColor(0, 29).alpha(), 0);
    EXPECT_EQ(button.property("PictureDisabled").value<QPixmap>().toImage().pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(button.property("PictureFocused").value<QPixmap>().toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(button.property("PicturePressed").value<QPixmap>().toImage().pixelColor(5, 5), QColor(Qt::yellow));

    // Three frames side by side with a grey disabled copy.
    QImage horizontal(90, 30, QImage::Format_RGB32);
    horizontal.fill(QColor(0, 255, 0));
    ASSERT_TRUE(horizontal.save(folder + "/h.bmp", "BMP"));   // the strip loader reads bitmaps
    button.setProperty("SkinImageNum", 3);
    button.setProperty("SkinImageType", "sitHorizontal");
    button.LoadFromFile(folder + "/h.bmp");
    EXPECT_EQ(button.property("PicFile").toString(), "h.bmp");
    EXPECT_EQ(button.property("PicturePressed").value<QPixmap>().size(), QSize(30, 30));
    // Pure green becomes grey 150, the same value GreyCopy expects.
    EXPECT_EQ(button.property("PictureDisabled").value<QPixmap>().toImage().pixelColor(3, 3), QColor(150, 150, 150));

    // Four frames were accepted above, but five throw and leave the earlier count of 3.
    EXPECT_THROW(button.setProperty("SkinImageNum", 5), Exception);
    EXPECT_EQ(button.property("SkinImageNum").toInt(), 3);

    // A missing file leaves the button with a null normal picture.
    button.setProperty("ResFile", folder + "/missing.png");
    EXPECT_TRUE(button.property("PictureNormal").value<QPixmap>().isNull());
}

TEST(SkinButtonObject, GreyCopy)
{
    QImage img(3, 1, QImage::Format_RGB32);
    img.setPixelColor(0, 0, QColor(0, 255, 0));
    img.setPixelColor(1, 0, QColor(0, 0, 255));
    img.setPixelColor(2, 0, QColor(255, 255, 255));
    // Each channel has its own weight: pure green gives 150, pure blue 28, and white stays at 255.
    const QImage grey = greyCopy(img);
    EXPECT_EQ(grey.pixelColor(0, 0), QColor(150, 150, 150));
    EXPECT_EQ(grey.pixelColor(1, 0), QColor(28, 28, 28));
    EXPECT_EQ(grey.pixelColor(2, 0), QColor(255, 255, 255));
}
