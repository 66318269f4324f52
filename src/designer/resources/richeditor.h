#pragma once
// TRichEditor ("VLN RichEditor 1.2"): the small rich-text editor of text resources and memo
// objects. Callers load RichEdit1 from a file, show the dialog modally and on OK save it, as
// rich text or as its plain text. Rich text is read and written by the project's own RTF unit;
// a file that is no rich text is Windows-1251 plain text.
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace vrl {

class TKLVColorDialog;

class TRichEditor : public QDialog {
    Q_OBJECT
public:
    explicit TRichEditor(QWidget *parent = nullptr);
    ~TRichEditor() override;

    // RichEdit1.Lines.LoadFromFile: rich text when the file holds it, else plain text. The
    // class library's file errors (EFOpenError) when it cannot be read.
    void LoadFromFile(const QString &path);
    // Saved in place of the file (never half-written): the rich text, or the plain text with
    // CR LF line ends in Windows-1251.
    void SaveRichText(const QString &path) const;
    void SavePlainText(const QString &path) const;

    // Handlers.
    void FormActivate();
    // Mouse over the text: the font list, size box and style toggles show the selection's format.
    void ShowSelectionFormat();
    void ToggleStyle(QToolButton *toggle);
    void ColorButtonClick();
    void FontChosen(const QString &family);
    // The size box's text as an integer, 10 when it is not one.
    void SizeChosen(const QString &text);
    void OpenClick();

    QTextEdit *RichEdit1;
    QToolButton *b_Italic, *b_Bold, *b_StrikeOut, *b_Underline;
    QToolButton *b_Center, *b_Left, *b_Right, *b_Bullets, *b_Color;
    QComboBox *ComboBox1;   // font names
    QComboBox *ComboBox2;   // sizes
    QPushButton *b_Apply, *b_Ok, *b_Cancel, *b_Open;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mergeFormat(const QTextCharFormat &format);
    void setAlignment(Qt::Alignment alignment);
    void toggleBullets();

    TKLVColorDialog *m_colorDialog;
};

inline QPointer<TRichEditor> RichEditor;

} // namespace vrl
