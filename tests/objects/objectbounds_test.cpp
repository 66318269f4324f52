// The size an object can take, whichever way it is sized, and what a large object costs to
// paint: the part shown, never a picture of the whole object.
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "objects/designobject.h"
#include "objects/objectregistry.h"
#include "objects/spritebutton.h"
#include "objects/vlnlabel.h"
#include "objects_fixture.h"
#include "peakmemory.h"

using namespace vrl;

namespace {

QSize boundFor(const QString &className)
{
    return className == QLatin1String("TVLNTimer") ? QSize(25, 25) : QSize(kMaxExtent, kMaxExtent);
}

// The memory one paint of `widget` (shown under its parent) takes beyond what the process held
// (kB); -1 where the system does not tell.
qint64 memoryOfOnePaint(QWidget &shown)
{
    if (!vrl::test::resetPeakMemory())
        return -1;
    const qint64 before = vrl::test::peakMemoryKb();
    const QImage shot = shown.grab().toImage();
    EXPECT_EQ(shot.size(), shown.size());
    return before < 0 ? -1 : vrl::test::peakMemoryKb() - before;
}

} // namespace

// Every way of sizing ends within the bound: the setters, a plain resize, and the objects' own
// auto sizes (a label's long caption, a picture's and a skin's size).
TEST(ObjectBounds, NoWayOfSizingTakesAnObjectBeyondTheBound)
{
    for (const QString &className : designObjectClassNames()) {
        SCOPED_TRACE(className.toStdString());
        const std::unique_ptr<QWidget> o(createDesignObject(className, nullptr));
        ASSERT_TRUE(o);
        o->setProperty("Width", 2147483647);
        o->setProperty("Height", 20000);
        EXPECT_EQ(o->size(), boundFor(className));
        o->resize(10, 10);
        o->resize(20000, 2147483647);
        EXPECT_EQ(o->size(), boundFor(className));
    }

    TVLNLabel label;
    label.setProperty("AutoSize", true);
    QFont huge(QStringLiteral("Verdana"));
    huge.setPointSize(kMaxFontSize);
    label.setProperty("Font", huge);
    label.setProperty("Caption", QString(40, u'W'));
    EXPECT_EQ(label.width(), kMaxExtent);

    const QString folder = test::scratchFolder(QStringLiteral("objectbounds"));
    QImage wide(kMaxExtent + 904, 8, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    ASSERT_TRUE(wide.save(folder + QStringLiteral("/wide.png")));
    const std::unique_ptr<QWidget> picture(createDesignObject(QStringLiteral("TVLNImage"), nullptr));
    picture->setProperty("AutoSize", true);
    picture->setProperty("ResFile", folder + QStringLiteral("/wide.png"));
    EXPECT_EQ(picture->size(), QSize(kMaxExtent, 8));

    const std::unique_ptr<QWidget> skin(createDesignObject(QStringLiteral("TVLNSkinBtn"), nullptr));
    auto *sprite = static_cast<TSpriteButton *>(skin.get());
    sprite->setProperty("SkinImageNum", 1);
    sprite->setProperty("AutoSize", true);
    sprite->LoadSkinBitmap(wide);
    EXPECT_EQ(skin->size(), QSize(kMaxExtent, 8));
}

// The faces a style makes whole (a button's, a speed button's, a combo box's) are made at a
// bounded width for a wider object: a paint of an object at the bound takes a few megabytes
// where it took a picture of the whole object, and a wide face looks as one made whole, its
// edges and its arrow as they are, its middle stretched.
TEST(ObjectBounds, AWideFaceCostsWhatANarrowOneDoesAndLooksTheSame)
{
    for (const char *className : {"TVLNButton", "TVLNBtn", "TVLNCombo"}) {
        SCOPED_TRACE(className);
        QWidget form;
        form.resize(320, 200);
        QWidget *o = createDesignObject(QLatin1String(className), &form);
        ASSERT_TRUE(o);
        o->setGeometry(4, 4, kMaxExtent, kMaxExtent);
        form.show();
        const qint64 used = memoryOfOnePaint(form);
        if (used >= 0) {
            EXPECT_LT(used, 24 * 1024) << "kB for one paint of an object at the bound";
        }

        // Made whole at 200, stretched at 700: the same left edge, middle and right edge.
        o->resize(200, 40);
        const QImage narrow = o->grab().toImage();
        o->resize(700, 40);
        const QImage wide = o->grab().toImage();
        const int kept = 40;   // the frame and a combo box's arrow
        EXPECT_EQ(wide.copy(0, 0, kept, 40), narrow.copy(0, 0, kept, 40));
        EXPECT_EQ(wide.copy(700 - kept, 0, kept, 40), narrow.copy(200 - kept, 0, kept, 40));
        EXPECT_EQ(wide.copy(350, 0, 1, 40), narrow.copy(100, 0, 1, 40));
    }
}

// What paints over the whole of an object (a tiled picture, a shape's caption sheet, a label's
// shadow) is made for the part being painted: a part painted alone is that part of the whole,
// and a paint of an object at the bound costs what its window shows.
TEST(ObjectBounds, PaintsOverTheWholeObjectCostWhatIsShown)
{
    const QString folder = test::scratchFolder(QStringLiteral("objectbounds-paints"));
    QImage tile(7, 5, QImage::Format_RGB32);
    tile.fill(Qt::yellow);
    tile.setPixel(0, 0, qRgb(200, 0, 0));
    tile.setPixel(6, 4, qRgb(0, 0, 200));
    ASSERT_TRUE(tile.save(folder + QStringLiteral("/tile.png")));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(28);
    const struct {
        const char *className;
        std::function<void(QWidget *)> dress;
    } cases[] = {
        {"TVLNImage",
         [&](QWidget *o) {
             o->setProperty("Stretch", false);
             o->setProperty("Mosaic", true);
             o->setProperty("ResFile", folder + QStringLiteral("/tile.png"));
         }},
        {"TVLNShape",
         [&](QWidget *o) {
             o->setProperty("byUser", false);
             o->setProperty("Font", font);
             o->setProperty("Caption", QStringLiteral("Caption"));
             o->setProperty("CaptionAngle", 30);
         }},
        {"TVLNLabel",
         [&](QWidget *o) {
             o->setProperty("Font", font);
             o->setProperty("Caption", QStringLiteral("Shadow"));
             o->setProperty("ShadowStyle", true);
             o->setProperty("ShadowDistance", 5);
             o->setProperty("ShadowBlur", 8);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        QWidget form;
        form.resize(320, 200);
        QWidget *o = createDesignObject(QLatin1String(c.className), &form);
        ASSERT_TRUE(o);
        c.dress(o);
        o->setGeometry(0, 0, 300, 180);
        const QImage whole = o->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QRect part : {QRect(37, 23, 110, 61), QRect(150, 90, 150, 90)})
            EXPECT_EQ(o->grab(part).toImage().convertToFormat(QImage::Format_RGB32), whole.copy(part))
                << part.x() << "," << part.y();

        o->resize(kMaxExtent, kMaxExtent);
        form.show();
        const qint64 used = memoryOfOnePaint(form);
        if (used >= 0) {
            EXPECT_LT(used, 24 * 1024) << "kB for one paint of an object at the bound";
        }
    }
}
