#pragma once
// TFontDlg ("Выбор шрифта"): a font (name, size, style, colour) for the selected objects. The
// sample label's font is the working copy every control edits; ResultFont holds the font to
// start from before the dialog opens and the chosen one after OK (none after a cancel).
#include "designer/formio/formio.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSpinBox>
#include <QToolButton>

#include <optional>

namespace vrl {

class TForm2;
class TKLVEditColor;

class TFontDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFontDlg(QWidget *parent = nullptr);

    std::optional<FontWithColor> ResultFont;

    // The installed font families, sorted (start-up fills them; tests may give their own).
    void SetFontNames(const QStringList &families);
    // The working copy.
    const FontWithColor &SampleFont() const { return m_sample; }

    // Handlers.
    void FormActivate();
    void Edit1Change();
    void sFontListBox1Click();
    void Edit2Change();
    void StyleClick(QToolButton *button);
    void fColorSelect(TColor color);
    void OkClick();
    void CancelClick();

    QLineEdit *Edit1;
    QListWidget *sFontListBox1;
    QLabel *Label1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4; // italic, bold, underline, strike-out
    QSpinBox *Edit2;
    TKLVEditColor *fColor;
    QToolButton *SpeedButton5, *SpeedButton6; // OK, cancel

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void showSample();

    FontWithColor m_sample;
};

inline QPointer<TFontDlg> FontDlg;

// The main window's font button: the current object's font into ResultFont, the dialog shown
// modally, the chosen font given to every selected object that has a Font. Nothing when no
// object is current or the dialog is cancelled.
void FontDialogForSelection(TForm2 *surface);

} // namespace vrl
