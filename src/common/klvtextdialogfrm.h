#pragma once
// TKLVTextDialogFrm: "Text editor", the multi-line editor window behind text fields. The
// form's text is the exchange field (line breaks CR LF): shown in the memo when the window
// opens, and on closing the memo's text after OK or the cancel value "@@@#$-1" otherwise.
// Text files are read and written as Windows-1251 with CR LF line ends.
#include <QDialog>
#include <QString>

class QFileDialog;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vrl {

class TKLVTextDialogFrm : public QDialog {
    Q_OBJECT

public:
    // What a cancelled editor leaves in its text.
    static inline const QString CancelValue = QStringLiteral("@@@#$-1");

    explicit TKLVTextDialogFrm(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // The memo's lines from a file / to a file (".txt" is not added here). EFOpenError and
    // EFCreateError on failure; a failed save leaves the old file as it was.
    void LoadFromFile(const QString &path);
    void SaveToFile(const QString &path);

    // The memo's text with CR LF line ends.
    QString memoText() const;

    QPlainTextEdit *Memo = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;
    QToolButton *OpenBtn = nullptr, *SaveBtn = nullptr, *CutBtn = nullptr, *CopyBtn = nullptr,
                *PasteBtn = nullptr, *ClearBtn = nullptr, *UndoBtn = nullptr;
    // The open and save dialogs, made at their first use (a file dialog is slow to make, and
    // every text field owns an editor).
    QFileDialog *OpenDialog();
    QFileDialog *SaveDialog();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openClicked();
    void saveClicked();

    QString m_text;
    bool m_ok = false;
    QFileDialog *m_openDialog = nullptr;
    QFileDialog *m_saveDialog = nullptr;
};

} // namespace vrl
