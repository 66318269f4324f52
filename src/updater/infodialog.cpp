/*
 * Builds the notes dialog: a read-only plain-text memo above an OK button that accepts it; setText
 * and text pass the memo's plain text through unchanged.
 */
#include "updater/infodialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vrl::updater {

// The memo is parented to the dialog, so the dialog owns and deletes it.
InfoDialog::InfoDialog(QWidget *parent) : QDialog(parent), m_memo(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Инфо"));
    m_memo->setReadOnly(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    layout->addWidget(buttons);
    resize(420, 320);
}

void InfoDialog::setText(const QString &text)
{
    m_memo->setPlainText(text);
}

QString InfoDialog::text() const
{
    return m_memo->toPlainText();
}

} // namespace vrl::updater
