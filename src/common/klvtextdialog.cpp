#include "common/klvtextdialog.h"

#include "common/escapedtext.h"
#include "common/klvtextdialogfrm.h"
#include "common/modalhook.h"

namespace vrl {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

TKLVTextDialog::TKLVTextDialog(QObject *parent) : QObject(parent), m_form(new TKLVTextDialogFrm)
{
}

TKLVTextDialog::~TKLVTextDialog() = default;

QString TKLVTextDialog::getText() const
{
    QString text = m_form->text();
    text.replace(kCrLf, QStringLiteral("{#13}"));
    return text;
}

void TKLVTextDialog::putText(const QString &text)
{
    m_form->setText(UnescapeFieldText(text, kCrLf, kCrLf));
}

QString TKLVTextDialog::getTextNormal() const
{
    return m_form->text();
}

void TKLVTextDialog::putTextNormal(const QString &text)
{
    m_form->setText(text);
}

bool TKLVTextDialog::Execute()
{
    execModal(*m_form);
    return m_form->text() != TKLVTextDialogFrm::CancelValue;
}

} // namespace vrl
