// Metafiles on the picture object: as its resource file and in its folder slideshow (the
// album), drawn over the form where the metafile draws nothing.
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "metafiles.h"
#include "objects/vlnimage.h"
#include "objects_fixture.h"
#include "screenshot_fixture.h"

using namespace vrl;
using vrl::test::renderWidget;

namespace {

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An ASSERT in a helper leaves only the helper; the test goes on and fails later on the
    // missing file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

} // namespace

TEST(MetafilePicture, ResourceFileShowsTheDrawing)
{
    const QString folder = test::scratchFolder(QStringLiteral("metafile-resfile"));
    put(folder + "/red.wmf", test::redRectangleWmf());
    TVLNImage image;   // 60 x 60, stretched
    image.setProperty("ResFile", folder + "/red.wmf");
    // The picture keeps its own size of 100 x 60 while the 60 x 60 object draws it stretched.
    EXPECT_EQ(image.getPicture().size(), QSize(100, 60));
    const QImage shot = renderWidget(image, Qt::white);
    shot.save(test::screenshotFolder() + "/metafile-resfile.png");
    EXPECT_EQ(shot.pixel(30, 30), qRgb(255, 0, 0)) << "the rectangle, stretched";
    // The metafile draws nothing in the corners, so the white background shows there.
    EXPECT_EQ(shot.pixel(3, 3), qRgb(255, 255, 255)) << "the form shows where the metafile draws nothing";
    EXPECT_EQ(shot.pixel(56, 56), qRgb(255, 255, 255));
}

TEST(MetafilePicture, AlbumShowsMetafilesOfTheFolder)
{
    const QString folder = test::scratchFolder(QStringLiteral("metafile-album"));
    test::EmfRectangle square;
    square.picture = QSize(40, 40);
    square.bounds = QRect(0, 0, 40, 40);
    // The red rectangle spans 10 to 30 in the 40 x 40 picture; stretched onto 60 x 60 by 1.5 it
    // covers 15 to 45, so pixel 30, 30 is red.
    square.rect = QRect(10, 10, 20, 20);
    put(folder + "/a.emf", test::redRectangleEmf(square));
    put(folder + "/b.wmf", test::redRectangleWmf());
    TVLNImage image;
    // The folder's files are listed by name, so a.emf comes first and is shown first.
    image.putPicPath(folder);
    EXPECT_EQ(image.folderFiles().size(), 2);
    EXPECT_EQ(image.getFileIndex(), 0);
    EXPECT_EQ(image.getPicture().size(), QSize(40, 40));
    EXPECT_EQ(renderWidget(image, Qt::white).pixel(30, 30), qRgb(255, 0, 0));
    // b.wmf is next; its own size of 100 x 60 replaces that of the EMF.
    image.NextImage();
    EXPECT_EQ(image.getFileIndex(), 1);
    EXPECT_EQ(image.getPicture().size(), QSize(100, 60));
    EXPECT_EQ(renderWidget(image, Qt::white).pixel(30, 30), qRgb(255, 0, 0));
}
