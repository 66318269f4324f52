/*
 * Implements a tool button whose icon is a colour swatch and whose click runs a colour palette
 * dialog of its own at the mouse pointer. The colour is kept in the button. paintEvent calls
 * updateGlyph, which rebuilds the swatch pixmap only when the colour, the size or the square
 * setting has changed. The pixmap then goes to the style as the button's icon.
 */
#include "common/klvcolordialogbtn.h"

#include "common/klvcolordialog.h"

#include <QCursor>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace vrl {

TKLVColorDialogBtn::TKLVColorDialogBtn(QWidget *parent)
    : QToolButton(parent), m_dialog(new TKLVColorDialog(this))
{
    connect(this, &QToolButton::clicked, this, &TKLVColorDialogBtn::openPalette);
}

void TKLVColorDialogBtn::putValue(TColor value)
{
    m_value = value;
    update();
}

void TKLVColorDialogBtn::putSquare(bool square)
{
    m_square = square;
    // Resetting the remembered colour makes updateGlyph rebuild, because the square setting
    // changes the swatch width while colour and size stay the same.
    m_lastPainted = -1;
    update();
}

void TKLVColorDialogBtn::openPalette()
{
    m_dialog->putColor(m_value);
    const QPoint at = QCursor::pos();
    // A cancelled palette leaves the value as it was and emits nothing.
    if (!m_dialog->Execute(at.x(), at.y()))
        return;
    m_value = m_dialog->getColor();
    update();
    emit colorSelected(m_value);
}

void TKLVColorDialogBtn::updateGlyph()
{
    // The swatch follows the size too, so a button laid out again keeps a fitting swatch.
    if (m_value == m_lastPainted && size() == m_lastSize && !m_glyph.isNull())
        return;
    m_lastPainted = m_value;
    m_lastSize = size();
    // For a height of 30, h is 23, and a square swatch is then 24 wide.
    const int h = height() - 7;
    int w;
    if (m_square)
        w = h + 1;
    else if (!text().isEmpty())
        w = width() - fontMetrics().horizontalAdvance(text()) - 15;
    else
        w = width() - 8;
    // A button too small for any swatch gets a null pixmap, which paintEvent turns into no icon.
    if (w < 1 || h < 1) {
        m_glyph = QPixmap();
        return;
    }
    m_glyph = QPixmap(w, h);
    m_glyph.fill(Qt::transparent);
    QPainter p(&m_glyph);
    p.setPen(Qt::black);
    p.setBrush(toQColor(m_value));
    // The class library's rectangle from (1, 0) to (w - 1, h - 1): its outline ends one pixel
    // before the far corner.
    p.drawRect(QRect(1, 0, w - 3, h - 2));
}

QSize TKLVColorDialogBtn::sizeHint() const
{
    const QSize hint = QToolButton::sizeHint();
    const int height = qMax(hint.height(), 23);
    // The width grows by a square swatch (height - 6) plus 4, so a hint of 60 x 22 becomes 81 x
    // 23.
    return {hint.width() + (height - 6) + 4, height};
}

void TKLVColorDialogBtn::paintEvent(QPaintEvent *)
{
    updateGlyph();
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.icon = m_glyph.isNull() ? QIcon() : QIcon(m_glyph);
    option.iconSize = m_glyph.size();
    // Without a caption the swatch is drawn alone; with one, the caption sits beside it.
    option.toolButtonStyle = text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon;
    p.drawComplexControl(QStyle::CC_ToolButton, option);
}

} // namespace vrl
