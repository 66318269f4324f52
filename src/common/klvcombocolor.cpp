/*
 * Implements a combo box that never shows a list: a left press runs a colour palette dialog
 * instead. The value is held in that dialog's colour, not in the box. putValue stores the colour
 * in the dialog and recolours the box's palette. paintEvent draws the colour and its name over the
 * standard box, leaving the arrow area at the right free.
 */
#include "common/klvcombocolor.h"

#include "common/editorcolors.h"
#include "common/klvcolordialog.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vrl {

TKLVComboColor::TKLVComboColor(QWidget *parent) : QComboBox(parent), m_dialog(new TKLVColorDialog(this))
{
    setEditable(false);
    // Brings the palette in line with the dialog's starting colour.
    putValue(m_dialog->getColor());
}

TColor TKLVComboColor::getValue() const
{
    return m_dialog->getColor();
}

void TKLVComboColor::putValue(TColor value)
{
    m_dialog->putColor(value);
    QPalette pal = palette();
    pal.setColor(QPalette::Button, toQColor(value));
    pal.setColor(QPalette::Base, toQColor(value));
    // The text roles take the contrast colour of the value, so text drawn by the style matches the
    // name drawn in paintEvent.
    pal.setColor(QPalette::ButtonText, toQColor(ContrastFontColorAsIs(value)));
    pal.setColor(QPalette::Text, toQColor(ContrastFontColorAsIs(value)));
    setPalette(pal);
    update();
}

void TKLVComboColor::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    const TColor value = getValue();
    const QColor contrast = toQColor(ContrastFontColorAsIs(value));
    const int w = width(), h = height();
    QPainter p(this);
    // The class library's rectangles: (x1, y1) to (x2, y2) covers x1 .. x2 - 1.
    p.fillRect(QRect(QPoint(2, 2), QPoint(w - 21, h - 3)), toQColor(value));
    p.setPen(QPen(contrast, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(3, 3, w - 20 - 3 - 1, h - 3 - 3 - 1));
    const QString name = colorToString(value);
    const QFontMetrics metrics(font());
    // The name is centred, then shifted 10 pixels left toward the middle of the colour area. For a
    // width of 120 and a name 40 pixels wide, x is 60 - 20 - 10 = 30.
    const int x = w / 2 - metrics.horizontalAdvance(name) / 2 - 10;
    const int y = h / 2 - metrics.height() / 2 - 1;
    p.setPen(contrast);
    p.drawText(QRect(x, y, metrics.horizontalAdvance(name) + 1, metrics.height()),
               Qt::AlignLeft | Qt::AlignTop, name);
}

void TKLVComboColor::mousePressEvent(QMouseEvent *event)
{
    // Only the left button opens the palette; other buttons keep the base class behaviour.
    if (event->button() != Qt::LeftButton) {
        QComboBox::mousePressEvent(event);
        return;
    }
    // The palette replaces the list; the dialog's colour is the value already.
    const QPoint at = QCursor::pos();
    if (m_dialog->Execute(at.x(), at.y())) {
        putValue(m_dialog->getColor());
        emit colorSelected(getValue());
    }
    // Repaints whether or not a colour was chosen.
    update();
}

void TKLVComboColor::keyReleaseEvent(QKeyEvent *event)
{
    QComboBox::keyReleaseEvent(event);
    // Auto-repeated releases are dropped, so a held key reports one keyUp.
    if (!event->isAutoRepeat())
        emit keyUp(event->key(), event->modifiers());
}

} // namespace vrl
