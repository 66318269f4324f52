/*
 * Builds and runs the colour palette form: a grid of fixed swatches, a spectrum image, a preview
 * with the colour's name, None and x buttons, the system colour dialog and a screen pixel picker.
 * The form filters the mouse events of the panel and its controls. Moves over a swatch or the
 * spectrum update the preview and the selection frame, and a left release on them ends the form
 * through choose. choose stores the result in SelectedColor and closes the form: accepted for a
 * colour or clNone, rejected for -1. A screen pick lasts from a press on the pipette button to its
 * release, under a crosshair override cursor that endPicking removes.
 */
#include "common/klvcolorform.h"

#include "common/chooserglyphs.h"
#include "common/modalhook.h"

#include <QApplication>
#include <QColorDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace vrl {

// Fifty colour values, ten to a row: index i sits in column i % 10 and row i / 10.
const TColor TKLVColorForm::SwatchColors[SwatchCount] = {
    clBlack, 0x004080, 0x004000, 0x404000, 0x804000, clNavy, clBlack, 0xFF80FF, 0xC08080, 0x9BFF9B,
    clMaroon, 0x0080FF, clGreen, clTeal, 0xFF8000, clBlue, 0x363636, 0xD200D2, 0x400080, clOlive,
    clRed, 0x59ACFF, 0x6CA27A, 0x808040, 0xFF8080, 0xCE9DA0, 0x7A7A7A, 0x8000FF, clPurple, 0xE6E6E6,
    clFuchsia, 0x78DDE9, clYellow, clLime, clAqua, 0xFFFF80, 0xAAAAAA, 0xCFBBAF, 0xC08000, 0xD2E1FF,
    0xC080FF, 0x80FFFF, 0xD5FFFF, 0xDFFFDF, 0xFFFFCA, 0xFFDDDD, clWhite, 0xFF0080, 0xFFD9B3, 0x8080FF,
};

namespace {

constexpr int kFormWidth = 220, kFormHeight = 225;
// The top-left corner of a swatch is (8 + 21 * column, 48 + 21 * row), so swatch 23 (column 3, row
// 2) sits at (71, 90). The fifth row ends at y 147, above the spectrum at 158.
constexpr int kGridLeft = 8, kGridTop = 48, kGridStep = 21, kSwatchSize = 15;
// The 21-pixel frame is placed 3 pixels up and left of a 15-pixel swatch, which leaves 3 pixels of
// margin on each side.
constexpr int kSelSize = 21, kSelOffset = 3;

// One swatch: its colour with a thin shadow border.
class Swatch : public QWidget {
public:
    Swatch(TColor color, QWidget *parent) : QWidget(parent), m_color(color) {}
    TColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), toQColor(m_color));
        p.setPen(QColor(128, 128, 128));
        // The outline is shrunk by one pixel so that its right and bottom edges fall inside the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    TColor m_color;
};

// The 21 x 21 frame drawn around the swatch under the mouse.
class SelectionFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(Qt::black);
        // Draws two nested one-pixel rings: black on the outer edge and white just inside it.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(Qt::white);
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
};

// A plain area of one colour.
class ColorArea : public QWidget {
public:
    using QWidget::QWidget;
    void setColor(TColor color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), toQColor(m_color)); }

private:
    TColor m_color = clWhite;
};

// Hue from left to right, white at the top through the pure colours to black at the bottom.
QImage makeSpectrum(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        // Hue runs from 0 at the left edge to 359 at the right, so with width 145, x = 144 gives
        // 359. Width and height must each be at least 2, because each step divides by one less
        // than them.
        const int hue = x * 359 / (width - 1);
        for (int y = 0; y < height; ++y) {
            // Lightness falls from 255 (white) at the top to 0 (black) at the bottom. With height
            // 57, y = 28 gives 128, where the colours are at full strength.
            const int lightness = 255 - y * 255 / (height - 1);
            image.setPixel(x, y, QColor::fromHsl(hue, 255, lightness).rgb());
        }
    }
    return image;
}

std::optional<QColor> grabScreenPixel(QPoint global)
{
    QScreen *screen = QGuiApplication::screenAt(global);
    if (!screen)
        return std::nullopt;
    // grabWindow with window 0 takes pixels from the whole screen in that screen's own
    // coordinates, so the global point is first shifted by the screen's origin.
    const QPoint local = global - screen->geometry().topLeft();
    const QPixmap pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    // An unreadable screen gives no colour, and the caller keeps its preview.
    if (pixel.isNull())
        return std::nullopt;
    const QImage image = pixel.toImage();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return std::nullopt;
    return QColor(image.pixel(0, 0));
}

QToolButton *makeButton(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TKLVColorForm::TKLVColorForm(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("KLVColorForm"));
    // The size is fixed because the children below are placed at absolute pixel positions inside
    // this 220 x 225 area.
    setFixedSize(kFormWidth, kFormHeight);
    setMouseTracking(true);

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel->setGeometry(0, 0, kFormWidth, kFormHeight);

    SpeedButton3 = makeButton(Panel, "SpeedButton3", QRect(8, 12, 20, 22));
    SpeedButton3->setText(QStringLiteral("x"));
    SpeedButton3->setToolTip(QStringLiteral("None color"));
    Edit9 = new QLineEdit(Panel);
    Edit9->setObjectName(QStringLiteral("Edit9"));
    Edit9->setGeometry(32, 12, 84, 22);
    // The edit only displays the previewed colour's name, and it cannot be focused; a left release
    // on it chooses that colour.
    Edit9->setReadOnly(true);
    Edit9->setFocusPolicy(Qt::NoFocus);
    {
        QPalette pal = Edit9->palette();
        pal.setColor(QPalette::Base, Qt::white);
        Edit9->setPalette(pal);
    }
    SpeedButton2 = makeButton(Panel, "SpeedButton2", QRect(120, 12, 40, 22));
    SpeedButton2->setText(QStringLiteral("None"));
    SpeedButton2->setToolTip(QStringLiteral("None color"));
    SpeedButton1 = makeButton(Panel, "SpeedButton1", QRect(164, 12, 22, 22));
    SpeedButton1->setIcon(glyphs::palette());
    SpeedButton4 = makeButton(Panel, "SpeedButton4", QRect(190, 12, 22, 22));
    SpeedButton4->setIcon(glyphs::pipette());

    for (int i = 0; i < SwatchCount; ++i) {
        auto *swatch = new Swatch(SwatchColors[i], Panel);
        swatch->setObjectName(QStringLiteral("Swatch%1").arg(i + 1));
        swatch->setGeometry(kGridLeft + (i % SwatchColumns) * kGridStep,
                            kGridTop + (i / SwatchColumns) * kGridStep, kSwatchSize, kSwatchSize);
        swatch->setCursor(Qt::PointingHandCursor);
        Swatches << swatch;
    }
    SelBtn = new SelectionFrame(Panel);
    SelBtn->setObjectName(QStringLiteral("SelBtn"));
    SelBtn->resize(kSelSize, kSelSize);
    // Mouse events pass through the frame to the swatch beneath it, so that swatch keeps receiving
    // moves and releases.
    SelBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    SelBtn->hide();

    // The image is kept so its pixel colours can be read later. It matches the label's 145 x 57
    // size, so label coordinates index it directly.
    m_spectrum = makeSpectrum(145, 57);
    Image1 = new QLabel(Panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 158, 145, 57);
    Image1->setPixmap(QPixmap::fromImage(m_spectrum));
    Image1->setCursor(Qt::CrossCursor);

    P = new QFrame(Panel);
    P->setObjectName(QStringLiteral("P"));
    P->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    P->setGeometry(158, 158, 54, 57);
    auto *preview = new ColorArea(P);
    preview->setGeometry(2, 2, 50, 53);
    Panel1 = preview;
    Panel1->setObjectName(QStringLiteral("Panel1"));

    ColorD = new QColorDialog(this);
    ColorD->setObjectName(QStringLiteral("ColorD"));
    ColorD->setOption(QColorDialog::DontUseNativeDialog);

    // Every part reports mouse moves, so the frame follows the mouse without a button held.
    QList<QWidget *> watched{Panel, SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                             Edit9, Image1, P, Panel1};
    watched += Swatches;
    for (QWidget *w : watched) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    connect(SpeedButton1, &QToolButton::clicked, this, &TKLVColorForm::openSystemDialog);
    // None chooses clNone, which closes the form as accepted. x chooses -1, which closes it as
    // rejected.
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { choose(clNone); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { choose(-1); });
    // Fills the preview and the name field with the starting white.
    setPreview(m_preview);
}

TKLVColorForm::~TKLVColorForm()
{
    // Restores the override cursor if the form is destroyed during a screen pick.
    endPicking();
}

void TKLVColorForm::reject()
{
    // Escape reports no choice and ends any screen pick before the form closes.
    SelectedColor = -1;
    endPicking();
    QDialog::reject();
}

void TKLVColorForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A frame left over from the previous showing could sit on a swatch the mouse is no longer
    // over.
    SelBtn->hide();
    // With no preselection, the preview keeps the colour it showed last.
    if (SelectedColor != -1)
        setPreview(SelectedColor);
}

void TKLVColorForm::setPreview(TColor color)
{
    m_preview = color;
    static_cast<ColorArea *>(Panel1)->setColor(color);
    Edit9->setText(colorToString(color));
}

void TKLVColorForm::hoverSwatch(int index)
{
    QWidget *swatch = Swatches.at(index);
    // The offset of 3 centres the 21-pixel frame on the 15-pixel swatch, and raise puts the frame
    // above its sibling widgets.
    SelBtn->move(swatch->pos() - QPoint(kSelOffset, kSelOffset));
    SelBtn->show();
    SelBtn->raise();
    setPreview(SwatchColors[index]);
}

void TKLVColorForm::choose(TColor color)
{
    SelectedColor = color;
    endPicking();
    // Only -1 rejects. clNone and any colour accept, and the caller reads SelectedColor in both
    // cases.
    done(color == -1 ? Rejected : Accepted);
}

void TKLVColorForm::openSystemDialog()
{
    ColorD->setCurrentColor(toQColor(m_preview));
    // A cancelled system dialog leaves the palette open with its preview unchanged.
    if (execModal(*ColorD) != QDialog::Accepted)
        return;
    setPreview(fromQColor(ColorD->currentColor()));
    choose(m_preview);
}

TColor TKLVColorForm::spectrumColorAt(QPoint pos) const
{
    // Clamping maps positions beyond the edges to the nearest edge pixel: on the 145 x 57 image,
    // (-5, 60) reads (0, 56).
    const int x = qBound(0, pos.x(), m_spectrum.width() - 1);
    const int y = qBound(0, pos.y(), m_spectrum.height() - 1);
    return fromQColor(QColor(m_spectrum.pixel(x, y)));
}

void TKLVColorForm::pickFromScreen(QPoint global)
{
    // When the readScreenPixel hook is set, it is used in place of the real screen grab.
    const std::optional<QColor> color = readScreenPixel ? readScreenPixel(global) : grabScreenPixel(global);
    if (color)
        setPreview(fromQColor(*color));
}

void TKLVColorForm::endPicking()
{
    // The flag pairs each setOverrideCursor with exactly one restoreOverrideCursor. Qt keeps
    // override cursors on a stack, so an extra restore would remove another cursor.
    if (!m_picking)
        return;
    m_picking = false;
    QApplication::restoreOverrideCursor();
}

bool TKLVColorForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only mouse moves, presses and releases are handled here; all other events go to the base
    // filter.
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    // Gives -1 when the watched widget is not a swatch.
    const int swatch = Swatches.indexOf(qobject_cast<QWidget *>(watched));

    if (watched == SpeedButton4) {
        // A left press on the pipette starts picking. While the button stays pressed it keeps
        // receiving mouse moves, even outside the form, so each move reads the screen pixel under
        // the pointer.
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && !m_picking) {
            m_picking = true;
            QApplication::setOverrideCursor(Qt::CrossCursor);
        } else if (type == QEvent::MouseMove && m_picking) {
            pickFromScreen(mouse->globalPosition().toPoint());
        } else if (type == QEvent::MouseButtonRelease && m_picking) {
            // The release ends the pick and closes the form with the last colour read.
            choose(m_preview);
            return true;
        } else if (type == QEvent::MouseMove) {
            SelBtn->hide();
        }
        return QDialog::eventFilter(watched, event);
    }

    if (type == QEvent::MouseMove) {
        // Taken here, so that the panel below does not see the move too and hide the frame.
        if (swatch >= 0) {
            hoverSwatch(swatch);
            return true;
        }
        SelBtn->hide();
        // Over the spectrum, the preview follows the pixel under the pointer.
        if (watched == Image1) {
            setPreview(spectrumColorAt(mouse->position().toPoint()));
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }

    if (type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    if (swatch >= 0 || watched == Image1) {
        // Releasing any other mouse button on a swatch or the spectrum opens the system colour
        // dialog instead of choosing.
        if (mouse->button() != Qt::LeftButton) {
            openSystemDialog();
            return true;
        }
        // The release picks what the mouse points at, also when no move came before it.
        if (swatch >= 0)
            hoverSwatch(swatch);
        else
            setPreview(spectrumColorAt(mouse->position().toPoint()));
        choose(m_preview);
        return true;
    }
    // A release with any button on the preview or its frame, or a left release on the name field,
    // chooses the previewed colour.
    if (watched == Panel1 || watched == P || (watched == Edit9 && mouse->button() == Qt::LeftButton)) {
        choose(m_preview);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vrl
