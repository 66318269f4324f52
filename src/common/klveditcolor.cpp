/*
 * Implements a colour field on top of the edit-and-button base. The text is the value, read
 * through stringToColor, and the field's background shows that colour with a contrast text colour.
 * The button runs the palette dialog, and each key release over valid text recolours the field and
 * reports the colour.
 */
#include "common/klveditcolor.h"

#include "common/editorcolors.h"
#include "common/klvcolordialog.h"
#include "text/exceptions.h"

#include <QCursor>
#include <QLineEdit>

namespace vrl {

TKLVEditColor::TKLVEditColor(QWidget *parent) : TKLVEditBtn(parent), m_dialog(new TKLVColorDialog(this))
{
    putValue(clBlack);
}

TColor TKLVEditColor::getValue() const
{
    return stringToColor(getText());
}

void TKLVEditColor::putValue(TColor value)
{
    TKLVEditBtn::putText(colorToString(value));
    showColor(value);
}

void TKLVEditColor::putText(const QString &text)
{
    // Text that IsHexColorText rejects is ignored, and the old text stays. Accepted text is
    // rewritten by putValue in colorToString's form.
    if (!IsHexColorText(text))
        return;
    TKLVEditBtn::putText(text);
    putValue(getValue());
}

void TKLVEditColor::showColor(TColor color)
{
    putColor(color);
    putFontColor(ContrastFontColor(color));
}

void TKLVEditColor::ButtonClick()
{
    TKLVEditBtn::ButtonClick();
    if (clickAborted())
        return;
    // The palette opens on the field's colour whenever the text names one.
    try {
        // If the text cannot be converted, the dialog opens on its previous colour.
        m_dialog->putColor(getValue());
    } catch (const EConvertError &) {
    }
    const QPoint at = QCursor::pos();
    if (!m_dialog->Execute(at.x(), at.y()))
        return;
    putValue(m_dialog->getColor());
    emit colorSelected(getValue());
}

void TKLVEditColor::EditKeyUp(int &key, Qt::KeyboardModifiers shift)
{
    TKLVEditBtn::EditKeyUp(key, shift);
    // Typing recolours the field only once the text passes IsHexColorText and converts.
    if (!IsHexColorText(getText()))
        return;
    TColor color;
    try {
        color = getValue();
    } catch (const EConvertError &) {
        return;
    }
    showColor(color);
    emit colorSelected(color);
}

} // namespace vrl
