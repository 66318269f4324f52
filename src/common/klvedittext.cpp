/*
 * The button hands the field's text to the editor dialog. After OK it writes the dialog's field
 * form back and reports the text with real line breaks. Each key release reports the field text
 * decoded.
 */
#include "common/klvedittext.h"

#include "common/escapedtext.h"
#include "common/klvtextdialog.h"

namespace vrl {

TKLVEditText::TKLVEditText(QWidget *parent) : TKLVEditBtn(parent), m_dialog(new TKLVTextDialog(this))
{
}

void TKLVEditText::ButtonClick()
{
    TKLVEditBtn::ButtonClick();
    if (clickAborted())
        return;
    m_dialog->putText(getText());
    // A cancelled editor leaves the field unchanged and emits nothing.
    if (!m_dialog->Execute())
        return;
    putText(m_dialog->getText());
    emit textSelected(m_dialog->getTextNormal());
}

void TKLVEditText::EditKeyUp(int &key, Qt::KeyboardModifiers shift)
{
    TKLVEditBtn::EditKeyUp(key, shift);
    // The field keeps what the user typed; only the value is decoded.
    emit textSelected(FieldTextToValue(getText()));
}

void SetEditTextEscaped(TKLVEditText *field, const QString &text)
{
    field->putText(EscapeFieldText(text));
}

} // namespace vrl
