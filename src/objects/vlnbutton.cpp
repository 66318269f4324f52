/*
 * GlyphButtonLook holds a glyph loaded from a picture file and lays glyph and caption out as one
 * block centred in the button. TVLNButton and TVLNBtn paint the same way: first the style's
 * push-button bevel or tool-button face through drawStyleFace, with 8-pixel edges kept, then the
 * shared look on top. Setting ResFile reloads the glyph and schedules a repaint.
 */
#include "objects/vlnbutton.h"

#include <QFileInfo>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include "objects/picture.h"
#include "objects/styleface.h"
#include "objects/textlines.h"
#include "objects/vlnmemo.h"

namespace vrl {

void GlyphButtonLook::loadGlyph(const QString &path)
{
    const QString local = objectFilePath(path);
    // An empty path or one that is not a file clears the glyph, so the caption alone is laid out.
    if (path.isEmpty() || !QFileInfo(local).isFile()) {
        glyph = QPixmap();
        return;
    }
    const QImage picture = loadPicture(local);
    // The glyph takes the picture's size and the picture drawn at (0, 0).
    QImage canvas(picture.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.drawImage(0, 0, picture);
    p.end();
    glyph = QPixmap::fromImage(canvas);
}

void GlyphButtonLook::paint(QWidget *button, const QString &storedCaption, const QColor &textColor,
                            bool pressed) const
{
    const QString caption = textAsLines(storedCaption);
    QPainter p(button);
    p.setFont(button->font());
    p.setPen(textColor);
    // Contents are inset 3 pixels on every side.
    const QRect client = button->rect().adjusted(3, 3, -3, -3);
    // The 4-pixel gap is used only when both a glyph and a caption are present.
    const int spacing = glyph.isNull() || caption.isEmpty() ? 0 : 4;
    const int textFlags = wordWrap ? int(Qt::TextWordWrap) : 0;
    const QSize glyphSize = glyph.isNull() ? QSize(0, 0) : glyph.deviceIndependentSize().toSize();
    const bool horizontal = layout == vcl::blGlyphLeft || layout == vcl::blGlyphRight;
    // For a 153-wide button with a 16-wide glyph on the left, the client is 147 wide and the text
    // room is 147 - 16 - 4 = 127.
    const int textRoom = horizontal ? client.width() - glyphSize.width() - spacing : client.width();
    QSize textSize = caption.isEmpty()
                         ? QSize(0, 0)
                         : p.fontMetrics().boundingRect(QRect(0, 0, qMax(textRoom, 1), 10000),
                                                        textFlags, caption).size();
    // The measured width is clamped to the room, with negative room taken as 0, so text never
    // widens the block past the client.
    textSize.setWidth(qMin(textSize.width(), qMax(textRoom, 0)));
    const QSize block = horizontal
                            ? QSize(glyphSize.width() + spacing + textSize.width(),
                                    qMax(glyphSize.height(), textSize.height()))
                            : QSize(qMax(glyphSize.width(), textSize.width()),
                                    glyphSize.height() + spacing + textSize.height());
    // With a 147x24 client at (3, 3) and an 80x16 block, the origin is (3 + 33, 3 + 4) = (36, 7).
    QPoint origin(client.x() + (client.width() - block.width()) / 2,
                  client.y() + (client.height() - block.height()) / 2);
    if (pressed)
        origin += QPoint(1, 1);
    QPoint glyphAt, textAt;
    switch (layout) {
    case vcl::blGlyphLeft:
        glyphAt = origin + QPoint(0, (block.height() - glyphSize.height()) / 2);
        textAt = origin + QPoint(glyphSize.width() + spacing, (block.height() - textSize.height()) / 2);
        break;
    case vcl::blGlyphRight:
        textAt = origin + QPoint(0, (block.height() - textSize.height()) / 2);
        glyphAt = origin + QPoint(textSize.width() + spacing, (block.height() - glyphSize.height()) / 2);
        break;
    case vcl::blGlyphTop:
        glyphAt = origin + QPoint((block.width() - glyphSize.width()) / 2, 0);
        textAt = origin + QPoint((block.width() - textSize.width()) / 2, glyphSize.height() + spacing);
        break;
    case vcl::blGlyphBottom:
        textAt = origin + QPoint((block.width() - textSize.width()) / 2, 0);
        glyphAt = origin + QPoint((block.width() - glyphSize.width()) / 2, textSize.height() + spacing);
        break;
    }
    if (!glyph.isNull()) {
        if (button->isEnabled())
            p.drawPixmap(glyphAt, glyph);
        else
            p.drawPixmap(glyphAt, QPixmap::fromImage(glyph.toImage().convertToFormat(QImage::Format_Grayscale8)));
    }
    if (!caption.isEmpty()) {
        // Disabled text takes the palette's disabled button-text colour instead of the font
        // colour.
        if (!button->isEnabled())
            p.setPen(button->palette().color(QPalette::Disabled, QPalette::ButtonText));
        p.drawText(QRect(textAt, textSize), Qt::AlignCenter | textFlags, caption);
    }
}

TVLNButton::TVLNButton(QWidget *parent)
    : QPushButton(parent), DesignObject(this)
{
    setGeometry(20, 20, 153, 30);
    putColor(clBtnFace);
}

void TVLNButton::putResFile(const QString &path)
{
    // The path is stored even when no glyph could be loaded.
    m_resFile = path;
    m_look.loadGlyph(path);
    update();
}

void TVLNButton::paintEvent(QPaintEvent *)
{
    {
        QStylePainter sp(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        // Text and icon are cleared so the style draws only the face, and the look then draws the
        // glyph and caption itself.
        opt.text.clear();
        opt.icon = QIcon();
        // drawStyleFace calls this with the full rectangle for buttons up to 256 pixels wide.
        // Wider buttons get a 256-wide face whose 8-pixel edges are kept and whose middle is
        // stretched.
        drawStyleFace(sp, rect(), kFaceEdge, kFaceEdge, [&](QPainter &face, const QRect &r) {
            opt.rect = r;
            style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &face, this);
        });
    }
    // isDown shifts the glyph and caption one pixel while the button is pressed.
    m_look.paint(this, m_caption, toQColor(fontColor()), isDown());
}

TVLNBtn::TVLNBtn(QWidget *parent)
    : QToolButton(parent), DesignObject(this)
{
    setGeometry(20, 20, 153, 30);
    putColor(clBtnFace);
}

void TVLNBtn::putResFile(const QString &path)
{
    m_resFile = path;
    m_look.loadGlyph(path);
    update();
}

void TVLNBtn::paintEvent(QPaintEvent *)
{
    {
        QStylePainter sp(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        opt.text.clear();
        opt.icon = QIcon();
        // Icon-only with an empty icon leaves the style nothing but the face to draw.
        opt.toolButtonStyle = Qt::ToolButtonIconOnly;
        drawStyleFace(sp, rect(), kFaceEdge, kFaceEdge, [&](QPainter &face, const QRect &r) {
            opt.rect = r;
            style()->drawComplexControl(QStyle::CC_ToolButton, &opt, &face, this);
        });
    }
    m_look.paint(this, m_caption, toQColor(fontColor()), isDown());
}

} // namespace vrl
