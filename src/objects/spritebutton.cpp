/*
 * Draws a button entirely from state pictures, either set one at a time through the picture
 * properties or cut from a stored skin strip by cut, which refills all four from a non-null strip
 * and marks the normal one as keyed. Pointer events keep two flags, m_hot and m_down. shownState
 * turns those flags and the enabled state into the picture to draw. paintEvent draws that picture,
 * then the caption, with colour and font chosen from the same flags. Property changes that alter
 * the look go through repaintButton, which the m_painting flag stops from scheduling updates while
 * a paint is running.
 */
#include "objects/spritebutton.h"

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include "objects/designobject.h"
#include "objects/mimage.h"
#include "objects/textlines.h"
#include "platform/files.h"
#include "platform/pictures.h"

namespace vrl {

// Each pixel becomes one grey level from the weighted sum of its red, green and blue bytes, which
// RGB888 stores in that order. For example, (10, 20, 30) gives 3 + 11.8 + 3.3 = 18.1, so 18.
// Converting first drops any alpha, so the copy is opaque.
QImage greyCopy(const QImage &image)
{
    QImage out = image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < out.height(); ++y) {
        uchar *line = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            uchar *px = line + 3 * x;
            const int g = roundHalfEven(0.3 * px[0] + 0.59 * px[1] + 0.11 * px[2]);
            px[0] = px[1] = px[2] = uchar(g);
        }
    }
    return out;
}

// Only a picture flagged transparent and without an alpha channel of its own gets the keyed copy.
// A null picture or one with alpha is returned as it stands.
QImage SpritePicture::shown() const
{
    if (transparent && !image.isNull() && !usesAlpha(image))
        return withKeyColorTransparent(image);
    return image;
}

TSpriteButton::TSpriteButton(QWidget *parent)
    : QWidget(parent)
{
    // With tracking off, move events arrive only while a mouse button is held, which is all
    // mouseMoveEvent relies on.
    setMouseTracking(false);
}

// Skipped while paintEvent runs, so a change made during painting schedules no further paint.
void TSpriteButton::repaintButton()
{
    if (!m_painting)
        update();
}

void TSpriteButton::putAlignment(vcl::TAlignment v)
{
    m_alignment = v;
    repaintButton();
}

void TSpriteButton::putAutoSize(bool v)
{
    m_autoSize = v;
    // Turning AutoSize on resizes at once to the normal picture's size. Turning it off keeps the
    // current size.
    if (v && !m_pictures[Normal].isEmpty())
        resize(m_pictures[Normal].image.size());
}

void TSpriteButton::putCaption(const QString &v)
{
    m_caption = v;
    repaintButton();
}

void TSpriteButton::putTransparent(bool v)
{
    if (v != m_transparent) {
        m_transparent = v;
        repaintButton();
    }
}

void TSpriteButton::putSkinImage(const QPixmap &v)
{
    m_skin = v.toImage();
    cut(m_skin);
}

void TSpriteButton::putSkinImageType(vcl::TSkinImageType v)
{
    m_skinType = v;
    // The stored strip is cut again with the new layout. That replaces all four state pictures,
    // including any set one by one.
    cut(m_skin);
}

void TSpriteButton::putSkinImageNum(int v)
{
    // The check comes before the assignment, so an out-of-range value leaves the frame count and
    // the pictures as they were.
    if (v < 1 || v > 4)
        throw Exception(QStringLiteral("SkinImageNum is 1..4 number!"));
    m_skinNum = v;
    cut(m_skin);
}

// Shared by every path that replaces the normal picture: AutoSize follows its new size, then the
// button repaints.
void TSpriteButton::normalChanged()
{
    if (m_autoSize && !m_pictures[Normal].isEmpty())
        resize(m_pictures[Normal].image.size());
    repaintButton();
}

void TSpriteButton::putPictureNormal(const QPixmap &v)
{
    m_pictures[Normal] = {v.toImage(), false};
    normalChanged();
}

// Splits the strip into n equal frames along its length and drops any remainder. A vertical 40x90
// strip with n = 3 gives 40x30 frames at y 0, 30 and 60. Frame 0 is always normal. States without
// a frame of their own reuse normal, except disabled, which defaults to a grey copy of it.
void TSpriteButton::cut(const QImage &given)
{
    if (given.isNull())
        return;
    const QImage strip = given.convertToFormat(QImage::Format_RGB888);
    const int n = m_skinNum;
    const bool vertical = m_skinType == vcl::sitVertical;
    const QSize frame = vertical ? QSize(strip.width(), strip.height() / n)
                                 : QSize(strip.width() / n, strip.height());
    auto frameAt = [&](int k) {
        // A strip shorter than n pixels along the cut gives empty frames, so every picture becomes
        // null.
        if (frame.isEmpty())
            return QImage();
        const QPoint at = vertical ? QPoint(0, k * frame.height()) : QPoint(k * frame.width(), 0);
        return strip.copy(QRect(at, frame));
    };
    const QImage normal = frameAt(0);
    QImage disabled = greyCopy(normal), hover = normal, pressed = normal;
    // Two frames are normal and pressed. Three add hover between them. Four put disabled second.
    switch (n) {
    case 2: pressed = frameAt(1); break;
    case 3:
        hover = frameAt(1);
        pressed = frameAt(2);
        break;
    case 4:
        disabled = frameAt(1);
        hover = frameAt(2);
        pressed = frameAt(3);
        break;
    default: break;
    }
    m_pictures[Hover] = {hover, false};
    m_pictures[Pressed] = {pressed, false};
    m_pictures[Disabled] = {disabled, false};
    // The normal picture is transparent in the colour of its bottom-left pixel.
    m_pictures[Normal] = {normal, true};
    normalChanged();
}

void TSpriteButton::LoadSkinBitmap(const QImage &bitmap)
{
    if (bitmap.isNull())
        return;
    // The loaded bitmap's own transparency is cleared: the strip is opaque.
    const QImage strip = bitmap.convertToFormat(QImage::Format_RGB888);
    cut(strip);
    // The strip is kept so that a later change of layout or frame count can cut it again.
    m_skin = strip;
}

void TSpriteButton::LoadSkinFile(const QString &path)
{
    QByteArray bytes = readFileBytes(path);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // Content sniffing is off, so the bytes are decoded as BMP only and anything else reads as a
    // null image.
    reader.setDecideFormatFromContent(false);
    const QImage bitmap = reader.read();
    // Raised before LoadSkinBitmap, so an undecodable file leaves the strip and pictures
    // untouched.
    if (bitmap.isNull())
        throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    LoadSkinBitmap(bitmap);
}

void TSpriteButton::clearSkin()
{
    m_skin = QImage();
    for (SpritePicture &picture : m_pictures)
        picture = SpritePicture();
    repaintButton();
}

TSpriteButton::State TSpriteButton::shownState() const
{
    // Disabled wins over everything, then pressed, which needs the pointer still over the button,
    // then hover. A press dragged outside shows normal.
    State state = Normal;
    if (!isEnabled())
        state = Disabled;
    else if (m_down && m_hot)
        state = Pressed;
    else if (m_hot)
        state = Hover;
    // A state with no picture falls back to normal, so a button with one picture still draws.
    if (state != Normal && m_pictures[state].isEmpty())
        state = Normal;
    return state;
}

void TSpriteButton::paintEvent(QPaintEvent *)
{
    if (m_painting)
        return;
    m_painting = true;
    // A disabled button drops its hover and press state, so on re-enabling it starts from normal.
    if (!isEnabled())
        m_hot = m_down = false;
    QPainter p(this);
    SpritePicture &chosen = m_pictures[shownState()];
    if (!chosen.image.isNull()) {
        // The button's Transparent property overwrites the picture's flag just before drawing, so
        // that property decides keying for every state.
        chosen.transparent = m_transparent;
        p.drawImage(rect(), chosen.shown());
    }
    if (!m_caption.isEmpty()) {
        QFont f = font();
        // Bold and underline are cleared here and given back only in the hover branch, so
        // BoldStyle and UrlStyle show only under the pointer.
        if (m_boldStyle)
            f.setBold(false);
        if (m_urlStyle)
            f.setUnderline(false);
        TColor color = captionColor();
        int flags = Qt::TextWordWrap | Qt::AlignTop;
        flags |= m_alignment == vcl::taLeftJustify    ? Qt::AlignLeft
                 : m_alignment == vcl::taRightJustify ? Qt::AlignRight
                                                      : Qt::AlignHCenter;
        const QString text = textAsLines(m_caption);
        // The caption box is inset 14 pixels on each side, and its top centres the wrapped text. A
        // 30-high button with 16-high text starts at (30 - 16) / 2 = 7.
        QRect r = rect().adjusted(14, 0, -14, 0);
        const int textHeight = QFontMetrics(f).boundingRect(QRect(0, 0, qMax(r.width(), 1), 100000), flags, text).height();
        r.setTop((height() - textHeight) / 2);
        r.setBottom(height() - 1);
        // Pressed takes precedence over hover and shifts the text one pixel. clNone keeps the
        // colour from captionColor.
        if (m_down) {
            r.translate(1, 1);
            if (m_downFontColor != clNone)
                color = m_downFontColor;
        } else if (m_hot) {
            if (m_hotFontColor != clNone)
                color = m_hotFontColor;
            if (m_urlStyle)
                f.setUnderline(true);
            if (m_boldStyle)
                f.setBold(true);
        }
        p.setFont(f);
        p.setPen(toQColor(color));
        p.drawText(r, flags, text);
    }
    m_painting = false;
}

void TSpriteButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (isEnabled()) {
        m_hot = true;
        repaintButton();
    }
}

void TSpriteButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (isEnabled()) {
        m_hot = false;
        repaintButton();
    }
}

void TSpriteButton::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (isEnabled() && event->button() == Qt::LeftButton) {
        event->accept();
        // A press also sets hot, since it happened over the button.
        m_down = m_hot = true;
        repaintButton();
    }
}

void TSpriteButton::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // While the button holds the mouse no enter or leave arrives: the position tells.
    if (m_down && isEnabled()) {
        // Moving back inside restores the pressed look. Outside, normal shows while m_down stays
        // set.
        const bool inside = rect().contains(event->position().toPoint());
        if (inside != m_hot) {
            m_hot = inside;
            repaintButton();
        }
    }
}

void TSpriteButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isEnabled())
        return;
    // Decided before m_down is cleared: a click needs a left release inside the button after a
    // press on it.
    const bool click = event->button() == Qt::LeftButton && m_down
                       && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        m_down = false;
        repaintButton();
    }
    QWidget::mouseReleaseEvent(event);
    // Emitted last, so a slot sees the button already released and repainted.
    if (click)
        emit clicked();
}

void TSpriteButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Enabling or disabling repaints, so the disabled picture swaps in or out.
    if (event->type() == QEvent::EnabledChange)
        repaintButton();
}

} // namespace vrl
