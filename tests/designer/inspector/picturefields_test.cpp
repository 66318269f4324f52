// The inspector's picture fields through the running designer: read-only, their button opens
// the picture viewer, whose OK gives the selected object the picture as a resource file (a file
// of the same content reused) and the field shows the picture's kind. The other resource
// fields keep their resource menu.
#include "common/klveditfiles.h"
#include "designer/resources/picview.h"
#include "designer/surface/designglobals.h"
#include "designer_fixture.h"
#include "waits.h"
#include "inspector_fixture.h"

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

class PictureFields : public InspectorTest {
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        // The window binds its resource fields at its first tick after start.
        ASSERT_TRUE(waitUntil([] { return Form1->anyForm().BoundProjectDir == ProjectDir; }, "the inspector to bind its fields"));
    }

    // A picture outside the project, as a person downloads one.
    QString picture(const QString &name, QRgb color, QSize size = QSize(30, 24))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString file = path(QStringLiteral("pictures/") + name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }
    TKLVEditFiles *field(const char *name) const { return control<TKLVEditFiles>(QLatin1String(name)); }
    // The field's button pressed; `inViewer` is what the person does in the picture viewer.
    void pressField(const char *name, std::function<void(TfmPicView &)> inViewer)
    {
        answerModal(QStringLiteral("fmPicView"), [inViewer](QDialog &dialog) {
            if (auto *viewer = qobject_cast<TfmPicView *>(&dialog))
                inViewer(*viewer);
        });
        click(field(name)->button());
    }
    QStringList filesInRes() const
    {
        return QDir(ProjectDir + QStringLiteral("Res")).entryList(QDir::Files);
    }
};

struct PictureCase {
    const char *className;
    const char *field;
    const char *shown;   // the object's picture property
};

const PictureCase kPictureCases[] = {
    {"TVLNButton", "btn_ResFile", "Glyph"},
    {"TVLNBtn", "knk_ResFile", "Glyph"},
    {"TVLNSkinBtn", "sbtn_ResFile", "PictureNormal"},
    {"TVLNImage", "img_ResFile", "Picture"},
};

TEST_F(PictureFields, OpenedPictureBecomesTheObjectsResourceAndTheFieldShowsItsKind)
{
    const QString sun = picture(QStringLiteral("sun.png"), qRgb(250, 200, 0));
    fileAnswers[QStringLiteral("OpenPic")] = sun;
    bool shot = false;
    int made = 0;
    for (const PictureCase &c : kPictureCases) {
        SCOPED_TRACE(c.className);
        const QString name = QStringLiteral("Pic%1").arg(++made);
        QWidget *object = make(QLatin1String(c.className), name);
        TKLVEditFiles *edit = field(c.field);
        ASSERT_TRUE(edit->isVisible()) << "the object's panel is in front";
        EXPECT_TRUE(edit->getReadOnly());
        modalWindows.clear();
        pressField(c.field, [&](TfmPicView &viewer) {
            EXPECT_TRUE(viewer.b_Ok->isEnabled());
            QTest::mouseClick(viewer.b_Open, Qt::LeftButton);
            if (!shot) {
                shot = true;
                saveScreenshot(&viewer, QStringLiteral("resources/picview-from-inspector.png"));
            }
            QTest::mouseClick(viewer.b_Ok, Qt::LeftButton);
        });
        EXPECT_EQ(modalWindows, QStringList{QStringLiteral("fmPicView")});
        EXPECT_EQ(edit->menu(), nullptr) << "the resource menu never opens";
        // The first copy is made, every later one finds it by its content.
        EXPECT_EQ(object->property("ResFile").toString(), ProjectDir + QStringLiteral("Res/RFile1.png"));
        EXPECT_EQ(filesInRes(), QStringList{QStringLiteral("RFile1.png")});
        EXPECT_EQ(edit->getText(), QStringLiteral("(PNG Image)"));
        EXPECT_FALSE(object->property(c.shown).value<QPixmap>().isNull());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }
    saveScreenshot(Form1, QStringLiteral("resources/picture-field-in-inspector.png"));
}

TEST_F(PictureFields, CopiedPictureIsPastedIntoAnotherObjectAndClearedFromIt)
{
    const QString moon = picture(QStringLiteral("moon.png"), qRgb(40, 40, 160));
    fileAnswers[QStringLiteral("OpenPic")] = moon;
    QWidget *first = make(QStringLiteral("TVLNImage"), QStringLiteral("First"));
    pressField("img_ResFile", [](TfmPicView &viewer) {
        QTest::mouseClick(viewer.b_Open, Qt::LeftButton);
        QTest::mouseClick(viewer.b_Ok, Qt::LeftButton);
    });
    const QString kept = first->property("ResFile").toString();
    ASSERT_EQ(kept, ProjectDir + QStringLiteral("Res/RFile1.png"));

    // Copied from the first object's viewer, which is then cancelled: nothing changes.
    pressField("img_ResFile", [](TfmPicView &viewer) {
        QTest::mouseClick(viewer.b_Copy, Qt::LeftButton);
        QTest::mouseClick(viewer.b_Cancel, Qt::LeftButton);
    });
    EXPECT_EQ(first->property("ResFile").toString(), kept);

    QWidget *second = make(QStringLiteral("TVLNButton"), QStringLiteral("Second"));
    pressField("btn_ResFile", [](TfmPicView &viewer) {
        EXPECT_TRUE(viewer.Image1->pixmap().isNull()) << "the second object has no picture yet";
        QTest::mouseClick(viewer.b_Paste, Qt::LeftButton);
        EXPECT_FALSE(viewer.Image1->pixmap().isNull());
        QTest::mouseClick(viewer.b_Ok, Qt::LeftButton);
    });
    EXPECT_EQ(second->property("ResFile").toString(), kept);
    EXPECT_EQ(filesInRes(), QStringList{QStringLiteral("RFile1.png")});
    EXPECT_EQ(field("btn_ResFile")->getText(), QStringLiteral("(PNG Image)"));

    // Cleared and confirmed: the button has no picture any more.
    pressField("btn_ResFile", [](TfmPicView &viewer) {
        QTest::mouseClick(viewer.b_Clear, Qt::LeftButton);
        QTest::mouseClick(viewer.b_Ok, Qt::LeftButton);
    });
    EXPECT_TRUE(second->property("Glyph").value<QPixmap>().isNull());
    EXPECT_EQ(field("btn_ResFile")->getText(), QStringLiteral("(None)"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(PictureFields, FieldsOfTextsVideosAndAddressesKeepTheirResourceMenu)
{
    const struct {
        const char *className;
        const char *field;
    } cases[] = {{"TVLNMemo", "mem_ResFile"}, {"TVLNVideo", "vd_ResFile"}, {"TVLNBrowser", "web_Url"}};
    int made = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        make(QLatin1String(c.className), QStringLiteral("Obj%1").arg(++made));
        TKLVEditFiles *edit = field(c.field);
        EXPECT_FALSE(edit->getReadOnly());
        modalWindows.clear();
        click(edit->button());
        EXPECT_TRUE(modalWindows.isEmpty()) << "no picture viewer";
        ASSERT_NE(edit->menu(), nullptr);
        edit->menu()->close();
    }
}

} // namespace
