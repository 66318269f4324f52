#pragma once
// The release notes of an item: a read-only memo and an OK button. Server text is shown as
// plain text only.
#include <QDialog>

class QPlainTextEdit;

namespace vrl::updater {

class InfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit InfoDialog(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const;

private:
    QPlainTextEdit *m_memo;
};

} // namespace vrl::updater
