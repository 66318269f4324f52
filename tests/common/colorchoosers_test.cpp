// The colour palette and what opens it: mouse rules of the palette, placement by Execute,
// the colour button's swatch and the colour combo box.
#include "common/editorcolors.h"
#include "common/klvcolordialog.h"
#include "common/klvcolordialogbtn.h"
#include "common/klvcolorform.h"
#include "common/klvcombocolor.h"

#include "common_fixture.h"
#include "modals.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vrl;
using namespace vrl::test;

namespace {

using FormAction = std::function<void(TKLVColorForm &)>;

// Answers the palette with `act`, and the system colour dialog inside it with `system`
// (nothing: the system dialog is cancelled).
ModalHook palette(FormAction act, std::function<void(QColorDialog &)> system = {})
{
    // The returned hook is called for every modal dialog shown. It tells the palette from the
    // system colour dialog with qobject_cast and ignores any other dialog.
    return [act = std::move(act), system = std::move(system)](QDialog &dialog) {
        if (auto *form = qobject_cast<TKLVColorForm *>(&dialog))
            act(*form);
        else if (auto *colors = qobject_cast<QColorDialog *>(&dialog); colors && system)
            system(*colors);
    };
}

QWidget *swatch(TKLVColorForm &form, int row, int column)
{
    // Swatches are stored row by row. With the ten columns the layout test checks, row 2, column 0
    // is index 20, the clRed entry of SwatchColors.
    return form.Swatches.at(row * TKLVColorForm::SwatchColumns + column);
}

class ColorChoosers : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
    // readScreenPixel is static, so a function set by one test would otherwise stay set for the
    // next.
    void TearDown() override { TKLVColorForm::readScreenPixel = nullptr; }
};

} // namespace

TEST_F(ColorChoosers, PaletteLayoutAndLook)
{
    TKLVColorForm form;
    // 220 x 225 is also the size the placement test uses for centring and for the edge checks.
    EXPECT_EQ(form.size(), QSize(220, 225));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    ASSERT_EQ(form.Swatches.size(), 50);
    // Grid of 10 x 5 from (8, 48) at a 21-pixel step, the colours of the table row by row.
    for (int i = 0; i < 50; ++i) {
        const QWidget *w = form.Swatches.at(i);
        // Index 23, for example, is column 3, row 2: x = 8 + 63 = 71 and y = 48 + 42 = 90.
        EXPECT_EQ(w->geometry(), QRect(8 + (i % 10) * 21, 48 + (i / 10) * 21, 15, 15)) << i;
        EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(TKLVColorForm::SwatchColors[0], clBlack);
    EXPECT_EQ(TKLVColorForm::SwatchColors[9], 0x9BFF9B);
    EXPECT_EQ(TKLVColorForm::SwatchColors[16], 0x363636);
    EXPECT_EQ(TKLVColorForm::SwatchColors[20], clRed);
    EXPECT_EQ(TKLVColorForm::SwatchColors[46], clWhite);
    EXPECT_EQ(TKLVColorForm::SwatchColors[49], 0x8080FF);
    EXPECT_EQ(form.Image1->size(), QSize(145, 57));
    EXPECT_EQ(form.Image1->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(form.SpeedButton2->text(), "None");
    EXPECT_EQ(form.SpeedButton3->text(), "x");
    EXPECT_EQ(form.SpeedButton3->toolTip(), "None color");
    EXPECT_TRUE(form.Edit9->isReadOnly());

    // The look with the mouse on the red swatch.
    showAndWait(form);
    mouseMove(swatch(form, 2, 0));
    EXPECT_TRUE(form.SelBtn->isVisible());
    const QImage shot = saveScreenshot(form, QStringLiteral("colorform"));
    // (15, 97) lies inside the red swatch at row 2, column 0, which spans x 8 to 22 and y 90 to
    // 104.
    EXPECT_EQ(QColor(shot.pixel(8 + 7, 48 + 2 * 21 + 7)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(158 + 25, 158 + 25)), QColor(255, 0, 0)); // preview
    form.hide();
}

TEST_F(ColorChoosers, SwatchHoverMovesTheFrameAndThePreview)
{
    // -1 stays if the hook never runs, so the later check fails.
    TColor previewed = -1;
    TKLVColorDialog dialog;
    const ModalAnswer answer(palette([&](TKLVColorForm &form) {
        mouseMove(swatch(form, 3, 4));  // clAqua
        EXPECT_TRUE(form.SelBtn->isVisible());
        // The frame is 21 pixels square, 3 pixels out from the 15-pixel swatch on each side, so
        // column 4, row 3 gives (89, 108).
        EXPECT_EQ(form.SelBtn->geometry(), QRect(8 + 4 * 21 - 3, 48 + 3 * 21 - 3, 21, 21));
        EXPECT_EQ(form.Edit9->text(), "clAqua");
        mouseMove(swatch(form, 0, 1));  // $004080
        EXPECT_EQ(form.SelBtn->pos(), QPoint(8 + 21 - 3, 48 - 3));
        EXPECT_EQ(form.Edit9->text(), "$00004080");
        // Read inside the hook while the palette is open, and checked after Execute returns.
        previewed = form.previewColor();
        // Leaving the swatches for the spectrum hides the frame.
        mouseMove(form.Image1, QPoint(1, 0));
        EXPECT_FALSE(form.SelBtn->isVisible());
        // The spectrum's pixel at (1, 0) previews as white.
        EXPECT_EQ(form.previewColor(), clWhite);
        mouseMove(form.Edit9);
        EXPECT_FALSE(form.SelBtn->isVisible());
        // Rejecting closes the palette, so Execute returns false.
        form.reject();
    }));
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(previewed, 0x004080);
}

TEST_F(ColorChoosers, WaysToCloseThePalette)
{
    struct Case {
        const char *name;
        FormAction act;
        bool result;
        TColor color; // Color afterwards (starts as $123456)
    } cases[] = {
        {"left release on a swatch", [](TKLVColorForm &f) { mouseClick(swatch(f, 2, 0)); }, true, clRed},
        {"left release on the spectrum", [](TKLVColorForm &f) { mouseClick(f.Image1, Qt::LeftButton, QPoint(70, 56)); },
         true, clBlack},
        {"any release on the preview", [](TKLVColorForm &f) { mouseClick(f.Panel1, Qt::RightButton); }, true, 0x123456},
        {"click on the name", [](TKLVColorForm &f) {
             // Hovering the white swatch (row 4, column 6, index 46) puts its colour in the
             // preview, and the click on the name then accepts it.
             mouseMove(swatch(f, 4, 6));
             mouseClick(f.Edit9);
         }, true, clWhite},
        {"None", [](TKLVColorForm &f) { mouseClick(f.SpeedButton2); }, true, clNone},
        {"x", [](TKLVColorForm &f) { mouseClick(f.SpeedButton3); }, false, 0x123456},
        {"Escape", [](TKLVColorForm &f) { QTest::keyClick(&f, Qt::Key_Escape); }, false, 0x123456},
        {"left unanswered", [](TKLVColorForm &) {}, false, 0x123456},
    };
    // Each case builds a fresh dialog and hook. The ModalAnswer restores the previous hook when
    // the iteration ends.
    for (Case &c : cases) {
        TKLVColorDialog dialog;
        dialog.putColor(0x123456);
        const ModalAnswer answer(palette(c.act));
        EXPECT_EQ(dialog.Execute(), c.result) << c.name;
        EXPECT_EQ(dialog.getColor(), c.color) << c.name;
        // The palette is the only modal shown in each case.
        EXPECT_EQ(answer.shown(), 1) << c.name;
    }
}

TEST_F(ColorChoosers, OtherButtonsOpenTheSystemDialog)
{
    // A right release on a swatch or the spectrum opens the system dialog on the preview.
    for (const char *where : {"swatch", "spectrum"}) {
        TKLVColorDialog dialog;
        dialog.putColor(0x00A0B0);
        QColor offered;
        const ModalAnswer answer(palette(
            [&](TKLVColorForm &f) {
                // where is a C string, so comparing it as a QByteArray matches its contents, not
                // the pointer.
                QWidget *target = QByteArray(where) == "swatch" ? swatch(f, 0, 0) : f.Image1;
                mouseClick(target, Qt::RightButton);
            },
            [&](QColorDialog &d) {
                offered = d.currentColor();
                d.setCurrentColor(QColor(1, 2, 3));
                d.accept();
            }));
        EXPECT_TRUE(dialog.Execute()) << where;
        // TColor keeps red in the low byte, so QColor(1, 2, 3) becomes 0x030201.
        EXPECT_EQ(dialog.getColor(), 0x030201) << where;
        // Two modals passed through the hook: the palette and the system dialog.
        EXPECT_EQ(answer.shown(), 2) << where;
        // The starting 0x00A0B0 is offered as red 0xB0, green 0xA0, blue 0x00.
        EXPECT_EQ(offered, QColor(0xB0, 0xA0, 0x00)) << where;
    }

    // Cancelling the system dialog keeps the palette open.
    TKLVColorDialog dialog;
    bool stillOpen = false;
    const ModalAnswer answer(palette(
        [&](TKLVColorForm &f) {
            mouseClick(f.SpeedButton1);
            // Visibility is read after the hook has rejected the system dialog; x then closes the
            // palette.
            stillOpen = f.isVisible();
            mouseClick(f.SpeedButton3);
        },
        [](QColorDialog &d) { d.reject(); }));
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(stillOpen);
}

TEST_F(ColorChoosers, ScreenPicker)
{
    struct Case {
        const char *name;
        std::optional<QColor> screen;
        TColor chosen;
    } cases[] = {
        {"screen readable", QColor(10, 20, 30), 0x1E140A},
        // The platform refuses to show the screen: the preview keeps the preselected colour.
        {"screen refused", std::nullopt, 0x445566},
    };
    for (const Case &c : cases) {
        // The readable case returns (10, 20, 30), which becomes 0x1E140A. The lambda holds c by
        // reference; the next case replaces it and TearDown clears it, so the reference is not
        // used after the loop.
        TKLVColorForm::readScreenPixel = [&](QPoint) { return c.screen; };
        TKLVColorDialog dialog;
        dialog.putColor(0x445566);
        Qt::CursorShape whilePicking = Qt::ArrowCursor;
        const ModalAnswer answer(palette([&](TKLVColorForm &f) {
            QTest::mousePress(f.SpeedButton4, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            // An ASSERT here only returns from the lambda, leaving whilePicking as the arrow so
            // the later check also fails.
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            whilePicking = QApplication::overrideCursor()->shape();
            // With x = 300 in the button's coordinates, the point is outside the 220-pixel-wide
            // palette wherever the button sits in it.
            QTest::mouseMove(f.SpeedButton4, QPoint(300, 200)); // far outside the palette
            QTest::mouseRelease(f.SpeedButton4, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        }));
        EXPECT_TRUE(dialog.Execute()) << c.name;
        EXPECT_EQ(dialog.getColor(), c.chosen) << c.name;
        EXPECT_EQ(whilePicking, Qt::CrossCursor) << c.name;
        // Releasing removes the override cursor that the press set.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
    }
}

TEST_F(ColorChoosers, ExecutePlacesThePalette)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int right = screen.x() + screen.width(), bottom = screen.y() + screen.height();
    struct Case {
        const char *name;
        QPoint at;
        QPoint topLeft;
    } cases[] = {
        {"centred", {-1, -1}, screen.center() - QPoint(110, 112)},
        {"at the point", {10, 20}, {10, 20}},
        {"room to spare exactly", {right - 220, bottom - 225}, {right - 220, bottom - 225}},
        {"near the bottom right corner", {right - 10, bottom - 10}, {right - 230, bottom - 235}},
        {"near the right edge", {right - 100, 30}, {right - 320, 30}},
        {"near the bottom edge", {40, bottom - 1}, {40, bottom - 226}},
    };
    // Centring subtracts half of 220 x 225, which is 110 x 112 after integer division. When the
    // palette would cross the right or bottom edge, it moves left or up by its whole width or
    // height: right - 10 becomes right - 230 and bottom - 1 becomes bottom - 226. A point exactly
    // 220 x 225 from the corner stays where it is.
    for (const Case &c : cases) {
        TKLVColorDialog dialog;
        QPoint placed;
        const ModalAnswer answer(palette([&](TKLVColorForm &f) { placed = f.pos(); }));
        // The hook only records the position and does not answer, and the result is not checked.
        dialog.Execute(c.at.x(), c.at.y());
        EXPECT_EQ(placed, c.topLeft) << c.name;
    }
}

TEST_F(ColorChoosers, PaletteWithoutHookAnsweredFromATimer)
{
    // The real modal loop: "None" is pressed once the palette runs.
    TKLVColorDialog dialog;
    // There is no ModalAnswer here, so the palette runs its own modal loop and the third function
    // presses None from outside it.
    answerNextModal<QDialog>(
        "the colour palette", [&] { EXPECT_TRUE(dialog.Execute(5, 5)); },
        [&](QDialog &) { mouseClick(dialog.form()->SpeedButton2); });
    EXPECT_EQ(dialog.getColor(), clNone);
}

TEST_F(ColorChoosers, ColorButtonGlyph)
{
    struct Case {
        const char *name;
        bool square;
        QSize button;
        const char *caption;
        int glyphWidth; // -1: button width less the caption's width and 15
        int glyphHeight;
    } cases[] = {
        {"square", true, {60, 23}, "", 17, 16},
        {"square with caption", true, {90, 30}, "Colour", 24, 23},
        {"no caption", false, {40, 23}, "", 32, 16},
        {"caption", false, {120, 25}, "Fill", -1, 18},
    };
    QWidget host;
    host.resize(400, 60);
    QList<TKLVColorDialogBtn *> buttons;
    // The buttons are laid 6 pixels apart starting at x = 4 and end at 332, inside the 400-pixel
    // host.
    int x = 4;
    for (const Case &c : cases) {
        auto *button = new TKLVColorDialogBtn(&host);
        button->setText(QString::fromLatin1(c.caption));
        button->putSquare(c.square);
        button->putValue(0x3060C0);
        button->setGeometry(x, 4, c.button.width(), c.button.height());
        x += c.button.width() + 6;
        buttons << button;
    }
    showAndWait(host);
    saveScreenshot(host, QStringLiteral("colorbuttons"));
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const Case &c = cases[i];
        TKLVColorDialogBtn *button = buttons[i];
        // The glyph is read after a repaint at the button's final size.
        button->repaint();
        const int width = c.glyphWidth >= 0
                              ? c.glyphWidth
                              : c.button.width() - button->fontMetrics().horizontalAdvance(button->text()) - 15;
        EXPECT_EQ(button->glyph().size(), QSize(width, c.glyphHeight)) << c.name;
        // Filled with the value inside a black outline from (1, 0).
        const QImage glyph = button->glyph().toImage();
        EXPECT_EQ(QColor(glyph.pixel(1, 0)), QColor(Qt::black)) << c.name;
        // 0x3060C0 with red in the low byte is red 0xC0, green 0x60, blue 0x30; the centre lies
        // inside the outline.
        EXPECT_EQ(QColor(glyph.pixel(width / 2, c.glyphHeight / 2)), QColor(0xC0, 0x60, 0x30)) << c.name;
        // Pixel (0, 0) is left transparent; the outline starts one column in.
        EXPECT_EQ(glyph.pixelColor(0, 0).alpha(), 0) << c.name;
    }
}

TEST_F(ColorChoosers, ColorButtonClick)
{
    TKLVColorDialogBtn button;
    button.resize(60, 23);
    button.putValue(clGreen);
    showAndWait(button);
    QSignalSpy selected(&button, &TKLVColorDialogBtn::colorSelected);
    TColor offered = -1;
    {
        const ModalAnswer answer(palette([&](TKLVColorForm &f) {
            offered = f.previewColor();
            mouseClick(swatch(f, 4, 6)); // clWhite
        }));
        // The click opens the palette, and the hook answers it before mouseClick returns.
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    EXPECT_EQ(offered, clGreen);
    EXPECT_EQ(button.getValue(), clWhite);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<TColor>(), clWhite);

    // "x" changes nothing and says nothing; setting the value from code says nothing either.
    {
        const ModalAnswer answer(palette([](TKLVColorForm &f) { mouseClick(f.SpeedButton3); }));
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    button.putValue(clRed);
    // Still one emission, because neither x nor putValue signalled.
    EXPECT_EQ(selected.size(), 1);
    button.repaint();
    // The glyph follows putValue: (5, 5) is inside the fill.
    EXPECT_EQ(QColor(button.glyph().toImage().pixel(5, 5)), QColor(255, 0, 0));
}

TEST_F(ColorChoosers, ComboColor)
{
    QWidget host;
    host.resize(300, 80);
    auto *dark = new TKLVComboColor(&host);
    dark->setGeometry(5, 5, 140, 24);
    dark->putValue(clNavy);
    auto *system = new TKLVComboColor(&host);
    system->setGeometry(150, 5, 140, 24);
    system->putValue(clBtnFace);
    showAndWait(host);
    const QImage shot = saveScreenshot(host, QStringLiteral("combocolor"));

    // Filled with the value from (2, 2); the name in the contrast colour.
    EXPECT_EQ(QColor(shot.pixel(5 + 4, 5 + 12)), QColor(0, 0, 0x80));
    EXPECT_EQ(QColor(shot.pixel(150 + 4, 5 + 12)), toQColor(clBtnFace));
    // White text on navy: the name is searched for in a band across the box.
    EXPECT_TRUE(hasColor(shot, QRect(5 + 5, 5 + 5, 100, 14), qRgb(255, 255, 255)));
    // The contrast of a system colour is taken from its number as it is: white here.
    EXPECT_TRUE(hasColor(shot, QRect(150 + 5, 5 + 5, 100, 14), qRgb(255, 255, 255)));

    QSignalSpy selected(dark, &TKLVComboColor::colorSelected);
    {
        const ModalAnswer answer(palette([](TKLVColorForm &f) { mouseClick(swatch(f, 3, 2)); })); // clYellow
        QTest::mouseClick(dark, Qt::LeftButton);
        EXPECT_EQ(answer.shown(), 1);
    }
    EXPECT_EQ(dark->getValue(), clYellow);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<TColor>(), clYellow);
    {
        const ModalAnswer answer(palette([](TKLVColorForm &f) { mouseClick(f.SpeedButton3); }));
        QTest::mouseClick(dark, Qt::LeftButton);
    }
    // x leaves the value unchanged and sends no signal.
    EXPECT_EQ(dark->getValue(), clYellow);
    EXPECT_EQ(selected.size(), 1);
}
