// The icons the file-type entries of the registry name (ProgramDir + "Doc.ico" for packed
// projects, "DocPr.ico" for project lists) are in the program folder the build assembles, and
// each is an icon file that both Qt and the project's own icon reader take, at the sizes a
// file manager shows.
#include "platform/pe/icons.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString kDist = QStringLiteral(VRL_BUILD_DIR "/dist/");

TEST(FileTypeIcons, TheProgramFolderHoldsBothAsIconsOfSeveralSizes)
{
    for (const char *name : {"Doc.ico", "DocPr.ico"}) {
        SCOPED_TRACE(name);
        const QString path = kDist + QLatin1String(name);
        ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString();

        const vrl::pe::IconFile icon = vrl::pe::loadIco(path);
        QSet<int> sizes;
        for (const vrl::pe::IconImage &image : icon.images) {
            EXPECT_EQ(image.bitCount, 32);
            sizes << (image.width == 0 ? 256 : image.width);
        }
        EXPECT_EQ(sizes, (QSet<int>{16, 32, 48}));

        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("ico"));
        ASSERT_EQ(reader.imageCount(), 3);
        for (int i = 0; i < reader.imageCount(); ++i) {
            ASSERT_TRUE(reader.jumpToImage(i));
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
            SCOPED_TRACE(image.width());
            EXPECT_EQ(image.width(), image.height());
            // A drawing on a clear ground: the corner beside the page is clear, the page and
            // its mark are not.
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
            EXPECT_EQ(qAlpha(image.pixel(image.width() * 3 / 4, image.height() * 3 / 4)), 255);
        }
    }
}

} // namespace
