#pragma once
// TKLVEditColor: a colour field. The edit shows the colour's text ("clRed", "$00FF8000") on
// the colour itself; typing a "$" colour recolours it at once, the button opens the palette.
#include "common/klveditbtn.h"

namespace vrl {

class TKLVColorDialog;

class TKLVEditColor : public TKLVEditBtn {
    Q_OBJECT
    Q_PROPERTY(int Value READ getValue WRITE putValue)
    Q_PROPERTY(QString Text READ getText WRITE putText)

public:
    explicit TKLVEditColor(QWidget *parent = nullptr);

    // The edit's text as a colour; EConvertError when it is none.
    TColor getValue() const;
    // The colour's text, the colour as background, the contrast colour as text colour.
    void putValue(TColor value);
    // Taken only when IsHexColorText holds (then as Value); other texts are ignored.
    void putText(const QString &text) override;

    TKLVColorDialog *colorDialog() const { return m_dialog; }

signals:
    // OnSelectColor: the user chose a colour in the palette or typed a "$" colour.
    void colorSelected(vrl::TColor color);

protected:
    void ButtonClick() override;
    void EditKeyUp(int &key, Qt::KeyboardModifiers shift) override;

private:
    void showColor(TColor color);

    TKLVColorDialog *m_dialog = nullptr;
};

} // namespace vrl
