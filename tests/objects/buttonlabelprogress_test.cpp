// Buttons with glyphs, hover labels with shadows, draggable progress bars, video and timer.
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "objects/objectstream.h"
#include "objects/picture.h"
#include "objects/vlnbutton.h"
#include "objects/vlnlabel.h"
#include "objects/vlnprogress.h"
#include "objects/vlntimer.h"
#include "objects/vlnvideo.h"
#include "objects_fixture.h"

using namespace vrl;

namespace {

// Sends the enter event straight to the widget, so the hover state changes at once without the
// widget being shown or a real pointer moving.
void enter(QWidget *w)
{
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w, &e);
}

void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// button is the button that changed; held is the buttons down after the event, so a release passes
// NoButton. The global position is mapped from the widget so both positions agree.
void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Visits every pixel, so the count is exact for the whole grab.
int countPixels(const QImage &image, const std::function<bool(QColor)> &test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// A label large enough to count the pixels of its text and shadow: 16 points on white.
void setUpForPainting(TVLNLabel &label)
{
    label.resize(140, 40);
    QFont f = label.font();
    f.setPointSize(16);
    // Font, colour and caption go through the property system, the same path the form reader uses,
    // not through QLabel setters.
    label.setProperty("Font", f);
    // A white background keeps the black caption free of blue and red, so the colour tests below
    // start from zero matches.
    label.setProperty("Color", clWhite);
    label.setProperty("Caption", "Shadow");
}

} // namespace

TEST(LabelObject, HoverColourAndStylesAreShownOnlyWhileHot)
{
    TVLNLabel label;
    label.setProperty("Caption", "Hover me");
    label.setProperty("HotColorValue", clRed);
    label.setProperty("UrlStyle", true);
    const QFont stored = label.property("Font").value<QFont>();
    // Until the pointer enters, the caption shows black, the default font colour.
    EXPECT_EQ(label.displayedTextColor(), QColor(0, 0, 0));
    enter(&label);
    EXPECT_EQ(label.displayedTextColor(), QColor(255, 0, 0));
    // UrlStyle underlines the displayed font only while hot.
    EXPECT_TRUE(label.displayedFont().underline());
    // What is saved does not see the hover.
    EXPECT_EQ(label.property("Font").value<QFont>(), stored);
    EXPECT_EQ(label.fontColor(), clBlack);
    leave(&label);
    EXPECT_EQ(label.displayedTextColor(), QColor(0, 0, 0));
    EXPECT_FALSE(label.displayedFont().underline());

    // Without a hover colour only the styles change.
    label.setProperty("HotColorValue", clNone);
    enter(&label);
    EXPECT_EQ(label.displayedTextColor(), QColor(0, 0, 0));
    EXPECT_TRUE(label.displayedFont().underline());
    leave(&label);
}

TEST(LabelObject, LeaveRestoresTheBoldTheFontHad)
{
    TVLNLabel label;
    QFont bold = label.font();
    bold.setBold(true);
    label.setProperty("Font", bold);
    // BoldStyle adds bold while hot. Because the stored font was already bold, leaving must not
    // take the bold away.
    label.setProperty("BoldStyle", true);
    enter(&label);
    EXPECT_TRUE(label.displayedFont().bold());
    leave(&label);
    EXPECT_TRUE(label.displayedFont().bold());
    EXPECT_TRUE(label.property("Font").value<QFont>().bold());
}

TEST(LabelObject, DownColourWhileThePressLasts)
{
    TVLNLabel label;
    label.setProperty("HotColorValue", clRed);
    label.setProperty("DownColorValue", clBlue);
    enter(&label);
    // While the press lasts the down colour wins over the hot one; the release drops back to the
    // hot colour because the pointer is still inside.
    mouse(&label, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(label.displayedTextColor(), QColor(0, 0, 255));
    mouse(&label, QEvent::MouseButtonRelease, {3, 3}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(label.displayedTextColor(), QColor(255, 0, 0));
    leave(&label);
    EXPECT_EQ(label.displayedTextColor(), QColor(0, 0, 0));
}

TEST(LabelObject, PaintsHoverColourAndShadow)
{
    TVLNLabel label;
    setUpForPainting(label);
    auto blueish = [](QColor c) { return c.blue() > 150 && c.red() < 120 && c.green() < 120; };
    auto reddish = [](QColor c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; };
    // Without a shadow, black text on white leaves no bluish pixel.
    EXPECT_EQ(countPixels(label.grab().toImage(), blueish), 0);

    label.setProperty("ShadowStyle", true);
    label.setProperty("ShadowColor", clBlue);
    label.setProperty("ShadowDistance", 3);
    // A blue shadow offset by 3 pixels shows beside the text; more than 10 bluish pixels counts as
    // drawn.
    const int sharp = countPixels(label.grab().toImage(), blueish);
    EXPECT_GT(sharp, 10);
    // A blurred shadow spreads into lighter, semi-transparent pixels.
    label.setProperty("ShadowBlur", 2);
    // Blue mixed with the white background keeps blue high while red rises from 0 towards 255. The
    // red window of 130 to 250 catches those mixed pixels but not pure white or pure blue.
    auto paleBlue = [](QColor c) { return c.blue() > 200 && c.red() > 130 && c.red() < 250; };
    EXPECT_GT(countPixels(label.grab().toImage(), paleBlue), sharp / 2);

    label.setProperty("HotColorValue", clRed);
    EXPECT_EQ(countPixels(label.grab().toImage(), reddish), 0);
    enter(&label);
    // Red appears only while hot, because HotColorValue changes only the displayed colour.
    EXPECT_GT(countPixels(label.grab().toImage(), reddish), 10);
    leave(&label);
    EXPECT_EQ(label.property("FontColor").toInt(), clBlack) << "the skin kind follows the font";
}

namespace {

// One pass of the shadow's blur as plainly as it can be said: each pixel becomes the mean of
// itself and those of its eight neighbours that lie inside the picture, channel by channel.
QImage meanOfNeighbours(const QImage &img)
{
    QImage out(img.size(), img.format());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // n counts the neighbours actually inside the picture and is at least 1 (the pixel
            // itself). A corner of a 2x2 image averages 4 pixels; the end of a 1x5 strip averages
            // 2.
            int a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int yy = y - 1; yy <= y + 1; ++yy)
                for (int xx = x - 1; xx <= x + 1; ++xx)
                    if (img.rect().contains(xx, yy)) {
                        const QRgb px = img.pixel(xx, yy);
                        a += qAlpha(px), r += qRed(px), g += qGreen(px), b += qBlue(px), ++n;
                    }
            // Premultiplied channels are averaged as stored and truncated by integer division, so
            // repeated passes lose a little each time.
            out.setPixel(x, y, qRgba(r / n, g / n, b / n, a / n));
        }
    return out;
}

} // namespace

TEST(LabelObject, TheShadowsBlurIsTheMeanOfEachPixelsNeighboursPassByPass)
{
    // A fixed seed makes the random spots the same on every run.
    QRandomGenerator random(40);
    // Sizes of one pixel and single rows or columns check the edges, where fewer neighbours exist.
    for (const QSize size : {QSize(1, 1), QSize(1, 5), QSize(6, 1), QSize(2, 2), QSize(23, 17), QSize(40, 9)}) {
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        // A few opaque and half-transparent spots in a transparent picture, as text leaves it.
        for (int i = 0; i < 1 + size.width() * size.height() / 20; ++i) {
            const QColor c(random.bounded(256), random.bounded(256), random.bounded(256), 1 + random.bounded(255));
            // The image is premultiplied, so the colour is premultiplied before it is stored.
            img.setPixel(random.bounded(size.width()), random.bounded(size.height()), qPremultiply(c.rgba()));
        }
        QImage want = img;
        int done = 0;
        // done carries over between pass counts, so the reference for 2 passes is built on the
        // 1-pass result and 7 adds five more.
        for (const int passes : {1, 2, 7}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + ", passes "
                         + std::to_string(passes));
            for (; done < passes; ++done)
                want = meanOfNeighbours(want);
            EXPECT_EQ(boxBlurred(img, passes), want);
        }
    }
    QImage empty(5, 5, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    // A fully transparent picture stays unchanged however many passes are made, since every mean
    // of zeros is zero.
    EXPECT_EQ(boxBlurred(empty, 32), empty);
}

// The shadow is made only for the part being painted, with the margin its blur draws from:
// painted in pieces, a blurred shadow is the same as painted whole.
TEST(LabelObject, AShadowPaintedInPiecesIsTheShadowPaintedWhole)
{
    TVLNLabel label;
    setUpForPainting(label);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(20);
    label.setProperty("Font", font);
    label.setProperty("Caption", "Shadow");
    label.setProperty("ShadowStyle", true);
    label.setProperty("ShadowColor", clBlue);
    // A negative distance puts the shadow up and to the left, and a blur of 6 reaches across the
    // piece borders. Wrong blur margins would therefore show as seams.
    label.setProperty("ShadowDistance", -4);
    label.setProperty("ShadowBlur", 6);
    label.resize(160, 48);
    // Both images are compared as RGB32, so format and alpha differences of the grab do not
    // matter.
    const QImage whole = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Pieces of 23x17 do not divide 160x48, so the borders fall at uneven places. The magenta fill
    // would survive in any pixel no piece covers and make the comparison fail.
    QImage pieces(whole.size(), QImage::Format_RGB32);
    pieces.fill(Qt::magenta);
    {
        QPainter p(&pieces);
        for (int x = 0; x < label.width(); x += 23)
            for (int y = 0; y < label.height(); y += 17) {
                const QRect piece(x, y, 23, 17);
                p.drawImage(piece.topLeft(), label.grab(piece).toImage());
            }
    }
    EXPECT_EQ(pieces, whole);
}

// A label paints no background of its own until it is given a colour: the form shows through.
TEST(LabelObject, FollowsItsParentsColourUntilAColourIsSet)
{
    const QColor formColour(40, 160, 90);
    QWidget form;
    form.resize(200, 80);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, formColour);
    form.setPalette(pal);
    form.setAutoFillBackground(true);
    // The form's Color property holds the same colour in the objects' own encoding, which is what
    // a copied label is expected to read.
    form.setProperty("Color", fromQColor(formColour));
    // A point of the label that its caption does not reach.
    auto backgroundAt = [&form](const QWidget &label) {
        // The label is a child of the form, so its geometry is already in form coordinates. The
        // point lies 2 pixels inside its bottom-right corner, clear of the caption.
        return form.grab().toImage().pixelColor(label.geometry().bottomRight() - QPoint(2, 2));
    };

    struct Case {
        const char *change;
        std::function<void(TVLNLabel &)> apply;
        bool follows;
        QColor shown;
    };
    // Changing the font colour or the font keeps the label following its parent; only setting
    // Color stops it, and then Color reads back the set colour.
    const Case cases[] = {
        {"nothing", [](TVLNLabel &) {}, true, formColour},
        {"font colour", [](TVLNLabel &l) { l.setFontColor(clRed); }, true, formColour},
        {"font", [](TVLNLabel &l) { l.putFont(QFont(QStringLiteral("Arial"), 14)); }, true, formColour},
        {"colour", [](TVLNLabel &l) { l.setProperty("Color", clYellow); }, false, QColor(255, 255, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        auto *label = new TVLNLabel(&form);
        label->setProperty("Caption", "x");
        c.apply(*label);
        EXPECT_EQ(label->followsParentColor(), c.follows);
        EXPECT_EQ(label->property("Color").toInt(), fromQColor(c.shown));
        EXPECT_EQ(backgroundAt(*label), c.shown);

        // Copied onto a form of another colour: a following label follows that form.
        QWidget other;
        other.setProperty("Color", clAqua);
        // The label is written to an object stream and read back under other. A following label
        // then reports other's clAqua, while one with its own colour keeps it.
        std::unique_ptr<QWidget> copy(createFromObjectStream(writeObjectStream(label), &other));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->property("Color").toInt(), c.follows ? clAqua : fromQColor(c.shown));
        delete label;
    }
}

// A shadow with no offset and no blur lies wholly under the text, as the form reader leaves a
// label that had none: the text looks the same with it.
TEST(LabelObject, AShadowWithoutOffsetOrBlurLooksLikeNoShadow)
{
    TVLNLabel label;
    setUpForPainting(label);
    label.setFontColor(clRed);
    const QImage plain = label.grab().toImage();
    label.setProperty("ShadowStyle", true);
    label.setProperty("ShadowColor", clBlue);
    label.setProperty("ShadowDistance", 0);
    label.setProperty("ShadowBlur", 0);
    // The shadow with no offset and no blur is drawn exactly under the text, so the grab equals
    // the plain one pixel for pixel.
    EXPECT_TRUE(label.grab().toImage() == plain) << "the shadow darkens the text";
    label.setProperty("ShadowBlur", 1);
    // A blur of 1 spreads the shadow past the glyph edges, so the image changes.
    EXPECT_FALSE(label.grab().toImage() == plain) << "a blurred shadow shows";
}

TEST(ProgressObject, PositionProcent)
{
    TVLNProgress bar;
    bar.setProperty("Max", 200);
    // 25 percent of Max 200 is position 50.
    bar.setProperty("PositionProcent", 25);
    EXPECT_EQ(bar.property("Position").toInt(), 50);
    bar.setProperty("Position", 75);
    EXPECT_EQ(bar.property("PositionProcent").toInt(), 38) << "37.5 rounds to even";
    bar.setProperty("Position", 25);
    // Lowering Max below the position clamps the position to the new Max: 25 becomes 8.
    bar.setProperty("Max", 8);
    EXPECT_EQ(bar.property("Position").toInt(), 8);
    bar.setProperty("Max", 0);
    // With Max 0 the percentage is 0 instead of a division by zero.
    EXPECT_EQ(bar.property("PositionProcent").toInt(), 0) << "Max 0 gives 0";
    bar.setProperty("Max", 100);
    bar.setProperty("Position", 150);
    // A position above Max is clamped to Max.
    EXPECT_EQ(bar.property("Position").toInt(), 100);
}

TEST(ProgressObject, DraggingFollowsTheMouse)
{
    TVLNProgress bar;   // 160 x 30
    bar.setProperty("Position", 10);
    // The bar is 160 wide, so x = 80 is 50 percent, x = 40 is 25 and x = 16 is 10.
    mouse(&bar, QEvent::MouseButtonPress, {80, 15}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(bar.property("Position").toInt(), 10) << "DragPosition is off";
    mouse(&bar, QEvent::MouseButtonRelease, {80, 15}, Qt::LeftButton, Qt::NoButton);

    bar.setProperty("DragPosition", true);
    mouse(&bar, QEvent::MouseButtonPress, {80, 15}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(bar.property("PositionProcent").toInt(), 50);
    mouse(&bar, QEvent::MouseMove, {40, 15}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(bar.property("PositionProcent").toInt(), 25);
    mouse(&bar, QEvent::MouseButtonRelease, {40, 15}, Qt::LeftButton, Qt::NoButton);
    // A move with no button held after the release changes nothing.
    mouse(&bar, QEvent::MouseMove, {120, 15}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(bar.property("PositionProcent").toInt(), 25) << "no drag after the release";

    // The top row stops a drag, at the press and during the move.
    mouse(&bar, QEvent::MouseButtonPress, {120, 0}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(bar.property("PositionProcent").toInt(), 25);
    mouse(&bar, QEvent::MouseMove, {140, 10}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(bar.property("PositionProcent").toInt(), 25);
    mouse(&bar, QEvent::MouseButtonRelease, {140, 10}, Qt::LeftButton, Qt::NoButton);

    mouse(&bar, QEvent::MouseButtonPress, {16, 15}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(bar.property("PositionProcent").toInt(), 10);
    // Moving to y = 30, the bar's height, ends the drag: the position stays at 10 and isDragging
    // turns false.
    mouse(&bar, QEvent::MouseMove, {100, 30}, Qt::NoButton, Qt::LeftButton);   // y = Height
    EXPECT_EQ(bar.property("PositionProcent").toInt(), 10);
    EXPECT_FALSE(bar.isDragging());
}

TEST(ButtonObject, ResFileLoadsAGlyphOfThePicturesSize)
{
    const QString folder = test::scratchFolder("glyph");
    QImage picture(32, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A real 32x16 picture and a file with text in place of picture data give one loadable glyph
    // and one that is not.
    ASSERT_TRUE(picture.save(folder + "/glyph.png"));
    {
        QFile bad(folder + "/bad.png");
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
    }
    for (const char *cls : {"TVLNButton", "TVLNBtn"}) {
        std::unique_ptr<QWidget> button(cls == QLatin1String("TVLNButton") ? static_cast<QWidget *>(new TVLNButton)
                                                                            : new TVLNBtn);
        // The path is joined with a backslash and still loads the glyph at the picture's own size.
        button->setProperty("ResFile", folder + "\\glyph.png");
        EXPECT_EQ(button->property("Glyph").value<QPixmap>().size(), QSize(32, 16)) << cls;
        // A bad picture throws EInvalidGraphic, yet ResFile keeps the new name and the old glyph
        // stays.
        EXPECT_THROW(button->setProperty("ResFile", folder + "/bad.png"), EInvalidGraphic);
        EXPECT_EQ(button->property("ResFile").toString(), folder + "/bad.png");
        EXPECT_EQ(button->property("Glyph").value<QPixmap>().size(), QSize(32, 16)) << "glyph unchanged";
        // A missing file clears the glyph instead of throwing.
        button->setProperty("ResFile", folder + "/missing.png");
        EXPECT_TRUE(button->property("Glyph").value<QPixmap>().isNull()) << cls;
    }
}

TEST(VideoObject, NamesVolumeAndBalance)
{
    TVLNVideo video;
    video.setProperty("FileName", "/nowhere/clip.avi");
    // FileName and ResFile are one value: setting either one is read back through the other.
    EXPECT_EQ(video.property("ResFile").toString(), "/nowhere/clip.avi");
    video.setProperty("ResFile", "/nowhere/other.avi");
    EXPECT_EQ(video.property("FileName").toString(), "/nowhere/other.avi");
    EXPECT_EQ(video.property("Length").toInt(), 0);
    video.setProperty("Volume", 20000);
    // Volume is clamped to 0..10000 and Balance from below to -10000.
    EXPECT_EQ(video.property("Volume").toInt(), 10000);
    video.setProperty("Volume", -5);
    EXPECT_EQ(video.property("Volume").toInt(), 0);
    video.setProperty("Balance", -20000);
    EXPECT_EQ(video.property("Balance").toInt(), -10000);
    // linearVolume maps the 0..10000 scale to a gain: 10000 gives 1, 8000 gives 0.1 and 0 gives
    // silence.
    EXPECT_FLOAT_EQ(TVLNVideo::linearVolume(10000), 1.0f);
    EXPECT_FLOAT_EQ(TVLNVideo::linearVolume(8000), 0.1f);   // -20 dB
    EXPECT_FLOAT_EQ(TVLNVideo::linearVolume(0), 0.0f);
    // Methods are found by name and called without arguments.
    for (const char *method : {"Play", "Pause", "Stop", "Clear"})
        EXPECT_TRUE(QMetaObject::invokeMethod(&video, method)) << method;
    video.setProperty("DVDName", "D:");
    // Setting DVDName has no effect; it always reads back empty.
    EXPECT_EQ(video.property("DVDName").toString(), "");
}

// The sound goes to an output only where the system has an audio device: the media back end
// writes an attached output's sound to the device, and crashes when there is none.
TEST(VideoObject, HasASoundOutputOnlyWhereTheSystemHasAnAudioDevice)
{
    TVLNVideo video;
    // The player has an audio output exactly when the system lists at least one audio output
    // device.
    EXPECT_EQ(video.player()->audioOutput() != nullptr, !QMediaDevices::audioOutputs().isEmpty());
    video.setProperty("Volume", 8000);
    // The volume is kept on the object either way, so it reads back even with no output attached.
    EXPECT_EQ(video.property("Volume").toInt(), 8000);
}

TEST(VideoObject, DrawsAPlaceholderAndHasNoVideoSurfaceWhileNothingPlays)
{
    QWidget form;
    form.resize(300, 200);
    auto *video = new TVLNVideo(&form);
    video->setObjectName("Video_1");
    video->setGeometry(10, 10, 160, 120);
    form.show();
    // No video surface (a native window of its own) and nothing else inside the object.
    EXPECT_EQ(video->videoSurface(), nullptr);
    EXPECT_TRUE(video->findChildren<QWidget *>().isEmpty());
    EXPECT_FALSE(video->testAttribute(Qt::WA_NativeWindow));
    for (const char *method : {"Stop", "Clear"}) {
        // Stop and Clear are called while nothing plays and must not create a video surface.
        EXPECT_TRUE(QMetaObject::invokeMethod(video, method)) << method;
        EXPECT_EQ(video->videoSurface(), nullptr) << method;
    }
    // The placeholder: the object's colour with a lighter film symbol and name on it.
    const QImage shot = video->grab().toImage();
    // The corner pixel shows the object's colour, black.
    EXPECT_EQ(shot.pixelColor(2, 2), toQColor(clBlack));
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ink += shot.pixelColor(x, y).lightness() > 150;
    // More than 300 light pixels means the symbol and name were drawn over the dark background.
    EXPECT_GT(ink, 300);
    EXPECT_TRUE(shot.save(test::screenshotFolder() + "/TVLNVideo-placeholder.png"));
}

TEST(TimerObject, FixedSizePlaceholder)
{
    TVLNTimer timer;
    timer.setProperty("Width", 100);
    timer.setProperty("Height", 60);
    // Width and Height set through properties are ignored; the timer stays 25x25.
    EXPECT_EQ(timer.size(), QSize(25, 25));
    EXPECT_TRUE(timer.property("Font").value<QFont>().bold());
}

TEST(ProgressObject, SmoothOrInChunks)
{
    TVLNProgress bar;   // 160 x 30 at 50
    auto gapsInFill = [&bar]() {
        const QImage img = bar.grab().toImage();
        const QColor fill = bar.palette().color(QPalette::Highlight);
        int gaps = 0;
        // Row 15 from x = 3 to 74 lies inside the fill of a bar at 50 percent. Chunked painting
        // leaves pixels there that differ from the highlight colour, while a smooth fill leaves
        // none.
        for (int x = 3; x < 75; ++x)
            gaps += img.pixelColor(x, 15) != fill ? 1 : 0;
        return gaps;
    };
    EXPECT_GT(gapsInFill(), 0);
    bar.setProperty("Smooth", true);
    EXPECT_EQ(gapsInFill(), 0);
}
