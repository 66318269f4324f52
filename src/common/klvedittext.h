#pragma once
// TKLVEditText: a text field for multi-line texts, shown on one line with the line breaks
// written as "{#13}" (and "{#13}{#10}" for a CR LF put in by SetEditTextEscaped). The button
// opens the text editor.
#include "common/klveditbtn.h"

namespace vrl {

class TKLVTextDialog;

class TKLVEditText : public TKLVEditBtn {
    Q_OBJECT

public:
    explicit TKLVEditText(QWidget *parent = nullptr);

    TKLVTextDialog *textDialog() const { return m_dialog; }

signals:
    // OnSelectText: the text with real line breaks, after the editor's OK or each key the
    // user releases in the field.
    void textSelected(const QString &text);

protected:
    void ButtonClick() override;
    void EditKeyUp(int &key, Qt::KeyboardModifiers shift) override;

private:
    TKLVTextDialog *m_dialog = nullptr;
};

// Puts a text with line breaks into the field without firing anything: CR LF as
// "{#13}{#10}", a lone LF or CR as "{#13}".
void SetEditTextEscaped(TKLVEditText *field, const QString &text);

} // namespace vrl
