/*
 * One editor form is made on first use and converted between the field form and its CR LF text.
 * Execute runs it modally, then reads the form's text to tell OK from cancel.
 */
#include "common/klvtextdialog.h"

#include "common/escapedtext.h"
#include "common/klvtextdialogfrm.h"
#include "common/modalhook.h"

namespace vrl {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

TKLVTextDialog::TKLVTextDialog(QObject *parent) : QObject(parent)
{
}

TKLVTextDialog::~TKLVTextDialog() = default;

TKLVTextDialogFrm *TKLVTextDialog::form() const
{
    // form() is const yet may create the form, which is why m_form is mutable.
    if (!m_form)
        m_form = std::make_unique<TKLVTextDialogFrm>();
    return m_form.get();
}

QString TKLVTextDialog::getText() const
{
    QString text = form()->text();
    // "a\r\nb" gives "a{#13}b"; a lone CR or LF is left as it is.
    text.replace(kCrLf, QStringLiteral("{#13}"));
    return text;
}

void TKLVTextDialog::putText(const QString &text)
{
    form()->setText(UnescapeFieldText(text, kCrLf, kCrLf));
}

QString TKLVTextDialog::getTextNormal() const
{
    return form()->text();
}

void TKLVTextDialog::putTextNormal(const QString &text)
{
    form()->setText(text);
}

bool TKLVTextDialog::Execute()
{
    execModal(*form());
    // After the window closes, its text is either the memo's text or CancelValue.
    return form()->text() != TKLVTextDialogFrm::CancelValue;
}

} // namespace vrl
