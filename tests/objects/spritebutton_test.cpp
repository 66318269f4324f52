// The sprite button: cutting strips into state pictures, the grey copy, key-colour masks, the
// state under the mouse, the caption's colours and styles, and reference screenshots.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "objects/spritebutton.h"
#include "objects/vlnskinbtn.h"
#include "objects_fixture.h"
#include "platform/pictures.h"
#include "screenshot_fixture.h"

using namespace vrl;
using vrl::test::matchesReference;
using vrl::test::renderWidget;
using State = TSpriteButton::State;

namespace {

// One fill per frame index; strip() reads frameColors[k] for each k below the frame count, so a
// strip can have at most four frames, and picture centres are compared against these entries.
const QColor frameColors[] = {QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 200), QColor(200, 200, 0)};

// A strip of `frames` frames of `frame` size, each filled with its own colour, with a magenta
// bottom-left pixel in every frame.
QImage strip(int frames, QSize frame, bool vertical)
{
    // Vertical strips stack frames downward, horizontal ones place them side by side; four 60x30
    // frames stacked give a 60x120 image.
    QImage image(vertical ? QSize(frame.width(), frame.height() * frames) : QSize(frame.width() * frames, frame.height()),
                 QImage::Format_RGB32);
    QPainter p(&image);
    for (int k = 0; k < frames; ++k) {
        const QPoint at = vertical ? QPoint(0, k * frame.height()) : QPoint(k * frame.width(), 0);
        p.fillRect(QRect(at, frame), frameColors[k]);
        // The one-pixel magenta mark in each frame's bottom-left corner is the pixel the
        // key-colour test expects to turn transparent.
        p.fillRect(QRect(at + QPoint(0, frame.height() - 1), QSize(1, 1)), Qt::magenta);
    }
    return image;
}

// Samples the centre of a state's picture, well away from the magenta corner; a state without a
// picture yields an invalid QColor, which matches no expected colour.
QColor pictureColor(const TSpriteButton &b, State s)
{
    const QImage &img = b.statePicture(s).image;
    return img.isNull() ? QColor() : img.pixelColor(img.width() / 2, img.height() / 2);
}

void enter(QWidget *w)
{
    // Local, window and screen positions are all (2, 2), which lies inside every button size used
    // here.
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w, &e);
}

void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    // Presses and moves report the left button as held and a release reports none held; the button
    // argument is only the one that changed.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

TEST(SpriteButton, StripsAreCutIntoStatePictures)
{
    const QColor grey0 = QColor(60, 60, 60); // grey copy of frame 0 (0.3 x 200)
    struct Case {
        const char *what;
        int frames, num;
        bool vertical;
        QSize stripFrame, pictureSize;
        int normal, hover, pressed, disabled; // frame numbers, -1 for the grey copy
    };
    // In the four-frame case the states take frames 0, 2, 3 and 1. With fewer frames the disabled
    // state is the grey copy of frame 0, and missing hover or pressed frames repeat earlier ones.
    const Case cases[] = {
        {"vertical 60 x 120 in four", 4, 4, true, {60, 30}, {60, 30}, 0, 2, 3, 1},
        {"horizontal 90 x 30 in three", 3, 3, false, {30, 30}, {30, 30}, 0, 1, 2, -1},
        {"two frames", 2, 2, true, {40, 20}, {40, 20}, 0, 0, 1, -1},
        {"single horizontal frame", 1, 1, false, {50, 20}, {50, 20}, 0, 0, 0, -1},
        {"single vertical frame", 1, 1, true, {50, 20}, {50, 20}, 0, 0, 0, -1},
    };
    for (const Case &c : cases) {
        TSpriteButton b;
        b.putSkinImageNum(c.num);
        b.putSkinImageType(c.vertical ? vcl::sitVertical : vcl::sitHorizontal);
        b.LoadSkinBitmap(strip(c.frames, c.stripFrame, c.vertical));
        const std::pair<State, int> expected[] = {{State::Normal, c.normal}, {State::Hover, c.hover},
                                                  {State::Pressed, c.pressed}, {State::Disabled, c.disabled}};
        for (const auto &[state, frame] : expected) {
            EXPECT_EQ(b.statePicture(state).image.size(), c.pictureSize) << c.what << " state " << state;
            EXPECT_EQ(pictureColor(b, state), frame < 0 ? grey0 : frameColors[frame]) << c.what << " state " << state;
            // Every cut picture is expected at 24 bits per pixel, although the strip is 32-bit
            // RGB.
            EXPECT_EQ(b.statePicture(state).image.depth(), 24) << c.what;
        }
        EXPECT_TRUE(b.statePicture(State::Normal).transparent) << c.what;
        // The kept skin image is the whole uncut strip, not a single frame.
        EXPECT_EQ(b.getSkinImage().size(), c.vertical ? QSize(c.stripFrame.width(), c.stripFrame.height() * c.frames)
                                                       : QSize(c.stripFrame.width() * c.frames, c.stripFrame.height()));
    }
}

TEST(SpriteButton, ChangingTypeOrNumberRecutsTheKeptStrip)
{
    TSpriteButton b;
    b.putSkinImageNum(4);
    b.LoadSkinBitmap(strip(4, {60, 30}, true));
    // Two pictures from the kept 60x120 strip are 60x60 each. The pressed picture is the second
    // one, and its centre lies on strip row 90, the first row of frame 3 (rows 90..119).
    b.putSkinImageNum(2);
    EXPECT_EQ(b.statePicture(State::Normal).image.size(), QSize(60, 60));
    EXPECT_EQ(pictureColor(b, State::Pressed), frameColors[3]) << "rows 60..119, centre in frame 3";
    b.putSkinImageType(vcl::sitHorizontal);
    // Switching to horizontal splits the 60 columns into two 30-wide pictures of the full 120
    // rows.
    EXPECT_EQ(b.statePicture(State::Normal).image.size(), QSize(30, 120));

    // A count outside 1..4 throws with this exact message.
    try {
        b.putSkinImageNum(5);
        ADD_FAILURE() << "no error for 5";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("SkinImageNum is 1..4 number!"));
    }
    EXPECT_THROW(b.putSkinImageNum(0), Exception);
    // Failed calls leave both the count and the cut pictures as they were.
    EXPECT_EQ(b.getSkinImageNum(), 2);
    EXPECT_EQ(b.statePicture(State::Normal).image.size(), QSize(30, 120));
}

TEST(SpriteButton, GreyCopyWeighsChannelsAndRoundsHalvesToEven)
{
    struct Case { QRgb in; int grey; };
    // The expected greys follow weights of 0.3, 0.59 and 0.11. Full green gives 150.45, rounded to
    // 150, and full blue gives 28.05, rounded to 28. Red 5 gives 1.5 and red 15 gives 4.5, which
    // round to the even values 2 and 4.
    const Case cases[] = {{qRgb(0, 255, 0), 150}, {qRgb(0, 0, 255), 28}, {qRgb(255, 255, 255), 255},
                          {qRgb(0, 0, 0), 0},     {qRgb(5, 0, 0), 2},    {qRgb(15, 0, 0), 4}};
    // One pixel per case in a single row, so index i holds case i.
    QImage img(int(std::size(cases)), 1, QImage::Format_RGB32);
    for (int i = 0; i < int(std::size(cases)); ++i)
        img.setPixel(i, 0, cases[i].in);
    const QImage grey = greyCopy(img);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(grey.pixelColor(i, 0), QColor(cases[i].grey, cases[i].grey, cases[i].grey)) << i;
}

TEST(SpriteButton, StateFollowsTheMouseAndTheEnabledFlag)
{
    TSpriteButton b;
    b.resize(60, 30);
    b.putSkinImageNum(4);
    b.LoadSkinBitmap(strip(4, {60, 30}, true));
    // The spy counts clicked() emissions, so releases that should not click can be checked.
    QSignalSpy clicks(&b, &TSpriteButton::clicked);
    EXPECT_EQ(b.shownState(), State::Normal);
    enter(&b);
    EXPECT_EQ(b.shownState(), State::Hover);
    mouse(&b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(b.shownState(), State::Pressed);
    // While the left button is held, moving outside shows Normal, but isDown stays true, so moving
    // back in shows Pressed again.
    mouse(&b, QEvent::MouseMove, {100, 5}, Qt::NoButton);
    EXPECT_EQ(b.shownState(), State::Normal) << "held and moved out";
    EXPECT_TRUE(b.isDown());
    mouse(&b, QEvent::MouseMove, {10, 10}, Qt::NoButton);
    EXPECT_EQ(b.shownState(), State::Pressed) << "moved back in";
    // Releasing inside returns to Hover, because the mouse is still over the button, and gives
    // exactly one click.
    mouse(&b, QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton);
    EXPECT_EQ(b.shownState(), State::Hover);
    EXPECT_EQ(clicks.count(), 1);

    // Released outside: no click.
    mouse(&b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    // A press followed by a release outside the button leaves the click count at one.
    mouse(&b, QEvent::MouseMove, {100, 5}, Qt::NoButton);
    mouse(&b, QEvent::MouseButtonRelease, {100, 5}, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);

    // Only the left button presses.
    mouse(&b, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    // A right-button press leaves the button up.
    EXPECT_FALSE(b.isDown());

    // Disabling switches the shown state to Disabled even while the mouse is over the button.
    b.setEnabled(false);
    EXPECT_EQ(b.shownState(), State::Disabled);
    mouse(&b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    EXPECT_FALSE(b.isDown()) << "a disabled button ignores the mouse";
    // The check after this paint expects painting a disabled button to clear the hot flag.
    renderWidget(b);
    EXPECT_FALSE(b.isHot()) << "painting a disabled button clears hot";
}

// Only the normal picture is set, so the hover and disabled states are expected to show Normal.
TEST(SpriteButton, MissingStatePicturesFallBackToNormal)
{
    TSpriteButton b;
    b.resize(20, 20);
    QImage normal(20, 20, QImage::Format_RGB32);
    normal.fill(Qt::red);
    b.putPictureNormal(QPixmap::fromImage(normal));
    enter(&b);
    EXPECT_EQ(b.shownState(), State::Normal);
    b.setEnabled(false);
    EXPECT_EQ(b.shownState(), State::Normal);

    // A button with neither pictures nor caption paints nothing, so the green background shows at
    // its centre.
    TSpriteButton empty;
    empty.resize(40, 20);
    EXPECT_EQ(renderWidget(empty, Qt::green).pixel(20, 10), qRgb(0, 255, 0)) << "nothing is drawn";
}

TEST(SpriteButton, KeyColourOfTheBottomLeftPixelWhileTransparent)
{
    TSpriteButton b;
    b.resize(60, 30);
    b.putSkinImageNum(4);
    b.LoadSkinBitmap(strip(4, {60, 30}, true));
    // With transparency on, the magenta bottom-left pixel of the normal picture has alpha 0.
    EXPECT_EQ(b.getPictureNormal().toImage().pixelColor(0, 29).alpha(), 0);
    QImage shot = renderWidget(b, Qt::white);
    // The white background shows through the keyed pixel, while the frame colour fills the rest.
    EXPECT_EQ(shot.pixel(0, 29), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixelColor(30, 10), frameColors[0]);

    // With transparency off, the key colour is painted as plain magenta.
    b.putTransparent(false);
    shot = renderWidget(b, Qt::white);
    EXPECT_EQ(shot.pixel(0, 29), qRgb(255, 0, 255));

    // A picture with an alpha channel keeps it.
    QImage alpha(20, 20, QImage::Format_ARGB32);
    // An ARGB picture keeps its own alpha: the transparent hole at (10, 10) shows white, and its
    // blue bottom-left pixel is not keyed out.
    alpha.fill(QColor(0, 0, 255, 255));
    alpha.setPixelColor(10, 10, QColor(0, 0, 0, 0));
    TSpriteButton a;
    a.resize(20, 20);
    a.putPictureNormal(QPixmap::fromImage(alpha));
    shot = renderWidget(a, Qt::white);
    EXPECT_EQ(shot.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(0, 19), qRgb(0, 0, 255));
}

// Auto-size replaces the 153x30 size with the normal picture size: 120 strip columns divided into
// three give 40x25.
TEST(SpriteButton, AutoSizeTakesTheNormalPictureSize)
{
    TSpriteButton b;
    b.resize(153, 30);
    b.putAutoSize(true);
    b.putSkinImageNum(3);
    b.putSkinImageType(vcl::sitHorizontal);
    b.LoadSkinBitmap(strip(3, {40, 25}, false));
    EXPECT_EQ(b.size(), QSize(40, 25));
}

TEST(SpriteButton, LoadSkinFileReadsBitmapsOnly)
{
    const QString folder = test::scratchFolder(QStringLiteral("sprite-files"));
    const QImage image = strip(3, {30, 20}, true);
    ASSERT_TRUE(image.save(folder + "/skin.bmp", "BMP"));
    ASSERT_TRUE(image.save(folder + "/skin.png", "PNG"));

    TSpriteButton b;
    // A 30x20 normal picture cut from the 30x60 strip means three pictures were cut, so the
    // pressed picture is frame 2.
    b.LoadSkinFile(folder + "/skin.bmp");
    EXPECT_EQ(b.statePicture(State::Normal).image.size(), QSize(30, 20));
    EXPECT_EQ(pictureColor(b, State::Pressed), frameColors[2]);

    // The count is 1 before the failing loads, so the kept strip becomes one 30x60 picture. The
    // last check expects that picture to survive a refused PNG and a missing file.
    b.putSkinImageNum(1);
    EXPECT_THROW(b.LoadSkinFile(folder + "/skin.png"), EInvalidGraphic);
    EXPECT_THROW(b.LoadSkinFile(folder + "/none.bmp"), Exception);
    EXPECT_EQ(b.statePicture(State::Normal).image.size(), QSize(30, 60)) << "the pictures stay";
}

TEST(SpriteButton, CaptionColoursStylesAndShift)
{
    auto make = [](TSpriteButton &b) {
        b.resize(120, 30);
        b.setFont(test::testFont(10));
        b.putCaption(QStringLiteral("Sprite"));
        b.putHotFontColor(clRed);
        b.putDownFontColor(clBlue);
    };
    TSpriteButton b;
    make(b);
    // The box of black caption pixels in the normal render is the reference that the later states
    // are compared against.
    const QRect normal = test::colorBox(renderWidget(b), qRgb(0, 0, 0));
    ASSERT_FALSE(normal.isEmpty());
    EXPECT_NEAR(normal.center().x(), 60, 2) << "centred";

    enter(&b);
    QImage shot = renderWidget(b);
    // Over the button the caption is drawn only in the hot colour and in the same place.
    EXPECT_TRUE(test::colorBox(shot, qRgb(0, 0, 0)).isEmpty());
    EXPECT_EQ(test::colorBox(shot, qRgb(255, 0, 0)), normal);

    mouse(&b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    mouse(&b, QEvent::MouseMove, {200, 5}, Qt::NoButton);
    shot = renderWidget(b);
    // While the button is held, even with the mouse outside, the caption takes the down colour and
    // shifts by one pixel right and down.
    EXPECT_EQ(test::colorBox(shot, qRgb(0, 0, 255)), normal.translated(1, 1)) << "shifted while held, also outside";

    TSpriteButton left;
    make(left);
    left.putAlignment(vcl::taLeftJustify);
    // With left alignment the caption's first black pixel is expected at column 15 instead of
    // being centred.
    EXPECT_EQ(test::colorBox(renderWidget(left), qRgb(0, 0, 0)).left(), 14 + 1);
}

TEST(SpriteButton, ScreenshotOfEveryState)
{
    // A rounded blue frame on magenta for each state; the magenta is the key colour.
    QImage skin(120, 120, QImage::Format_RGB32);
    skin.fill(Qt::magenta);
    {
        QPainter p(&skin);
        p.setPen(Qt::NoPen);
        // One fill for each of the four 30-row frames of the 120x120 skin.
        const QColor fills[] = {QColor(70, 130, 180), QColor(150, 150, 150), QColor(100, 170, 230), QColor(30, 80, 130)};
        for (int k = 0; k < 4; ++k) {
            p.setBrush(fills[k]);
            // Each rounded rectangle is inset by one pixel, so its edges and corners stay magenta
            // and are keyed out.
            p.drawRoundedRect(QRect(1, 30 * k + 1, 118, 28), 8, 8);
        }
    }
    enum Action { None, Hover, Press, Disable, HoverStyled };
    const Action actions[] = {None, Hover, Press, Disable, HoverStyled};
    // Five button slots 124 pixels apart, each drawn with a 2-pixel margin.
    QImage sheet(5 * 124, 34, QImage::Format_ARGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter p(&sheet);
    for (int i = 0; i < 5; ++i) {
        TSpriteButton b;
        b.resize(120, 30);
        b.setFont(test::testFont(9));
        b.putSkinImageNum(4);
        b.LoadSkinBitmap(skin);
        b.putCaption(QStringLiteral("Skin button"));
        b.putHotFontColor(clYellow);
        b.putDownFontColor(clWhite);
        if (actions[i] == HoverStyled) {
            b.putUrlStyle(true);
            b.putBoldStyle(true);
        }
        // Hover, Press and HoverStyled first send an enter event, so a press follows hovering as
        // it would with a real mouse.
        if (actions[i] != None && actions[i] != Disable)
            enter(&b);
        if (actions[i] == Press)
            mouse(&b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
        if (actions[i] == Disable)
            b.setEnabled(false);
        // Each button is rendered on the sheet's grey, so the keyed-out corners blend into the
        // sheet.
        p.drawImage(i * 124 + 2, 2, renderWidget(b, QColor(240, 240, 240)));
    }
    p.end();
    // The whole sheet is compared with the stored reference image named here.
    EXPECT_TRUE(matchesReference(sheet, QStringLiteral("spritebutton-states")));
}

// The skin-button object ---------------------------------------------------------------------

TEST(SkinButtonObject, ResourceFileOfAnyFormatIsLoadedFromMemory)
{
    const QString folder = test::scratchFolder(QStringLiteral("skin-resfile"));
    ASSERT_TRUE(strip(3, {40, 20}, true).save(folder + "/strip.png", "PNG"));
    const QString tempName = QDir::tempPath() + QStringLiteral("/DKSJHKJHSD8976876.Bmp");
    QFile::remove(tempName);

    TVLNSkinBtn b;
    // A new skin-button object starts at 153x30.
    EXPECT_EQ(b.size(), QSize(153, 30));
    // The ResFile setter collapses doubled backslashes once per set. The literal holds four
    // backslashes before the name, which are stored as two; setting two then stores one. The
    // folder's slashes become backslashes in both the given and the expected value.
    b.setProperty("ResFile", QString(folder + "\\\\\\\\strip.png").replace(u'/', u'\\'));
    EXPECT_EQ(b.getResFile(), QString(folder + "\\\\strip.png").replace(u'/', u'\\')) << "one pass";
    b.setProperty("ResFile", QString(folder + "\\\\strip.png").replace(u'/', u'\\'));
    EXPECT_EQ(b.getResFile(), QString(folder + "\\strip.png").replace(u'/', u'\\'));
    EXPECT_EQ(b.getPicFile(), QStringLiteral("DKSJHKJHSD8976876.Bmp"));
    EXPECT_FALSE(QFile::exists(tempName)) << "no file in the shared temporary folder";
    // A PNG is accepted here, although LoadSkinFile refuses PNG files, and it is cut into three
    // 40x20 pictures.
    EXPECT_EQ(b.statePicture(State::Normal).image.size(), QSize(40, 20));
    EXPECT_EQ(pictureColor(b, State::Hover), frameColors[1]);

    // A missing file empties the button: only the caption is drawn.
    b.setProperty("ResFile", folder + "/missing.png");
    // Setting a missing file clears both the cut pictures and the kept strip.
    EXPECT_TRUE(b.statePicture(State::Normal).image.isNull());
    EXPECT_TRUE(b.getSkinImage().isNull());
    b.putCaption(QString());
    // With the caption emptied and no pictures, the green background shows through at the button's
    // centre.
    EXPECT_EQ(renderWidget(b, Qt::green).pixel(70, 15), qRgb(0, 255, 0));
}

TEST(SkinButtonObject, LoadFromFileTakesBitmapsAndNamesThemInPicFile)
{
    const QString folder = test::scratchFolder(QStringLiteral("skin-loadfromfile"));
    ASSERT_TRUE(strip(3, {40, 20}, true).save(folder + "/skin.bmp", "BMP"));
    ASSERT_TRUE(strip(3, {40, 20}, true).save(folder + "/skin.png", "PNG"));
    TVLNSkinBtn b;
    b.LoadFromFile(folder + "/skin.bmp");
    // PicFile records only the file name, not the folder.
    EXPECT_EQ(b.getPicFile(), QStringLiteral("skin.bmp"));
    EXPECT_EQ(b.statePicture(State::Pressed).image.size(), QSize(40, 20));
    EXPECT_THROW(b.LoadFromFile(folder + "/skin.png"), EInvalidGraphic);
    // A refused PNG leaves both PicFile and the pictures from the earlier bitmap.
    EXPECT_EQ(b.getPicFile(), QStringLiteral("skin.bmp"));
    EXPECT_EQ(b.statePicture(State::Pressed).image.size(), QSize(40, 20));
}

TEST(SkinButtonObject, CaptionUsesTheFontColour)
{
    TVLNSkinBtn b;
    b.resize(120, 30);
    b.putFont(test::testFont(10));
    b.setFontColor(clGreen);
    b.putCaption(QStringLiteral("Skin"));
    // clGreen is expected to render as (0, 128, 0) caption pixels.
    EXPECT_FALSE(test::colorBox(renderWidget(b), qRgb(0, 128, 0)).isEmpty());
}
