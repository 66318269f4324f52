#pragma once
// TKLVColorDialogBtn: a button showing a colour swatch as its glyph; a click opens the colour
// palette at the mouse and reports the choice. Square makes the swatch a small square beside
// the caption; otherwise it fills the room the caption leaves.
#include <QPixmap>
#include <QToolButton>

#include "platform/colors.h"

namespace vrl {

class TKLVColorDialog;

class TKLVColorDialogBtn : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int Value READ getValue WRITE putValue)
    Q_PROPERTY(bool Square READ getSquare WRITE putSquare)

public:
    explicit TKLVColorDialogBtn(QWidget *parent = nullptr);

    TColor getValue() const { return m_value; }
    void putValue(TColor value);
    bool getSquare() const { return m_square; }
    void putSquare(bool square);

    TKLVColorDialog *colorDialog() const { return m_dialog; }
    // The swatch as last painted: height - 7 high; height - 6 wide when Square, else the width
    // less the caption's width and 15 (less 8 without a caption).
    QPixmap glyph() const { return m_glyph; }

    // Room for a square swatch beside the caption.
    QSize sizeHint() const override;

signals:
    // OnSelectColor: the user chose a colour in the palette.
    void colorSelected(vrl::TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openPalette();
    void updateGlyph();

    TKLVColorDialog *m_dialog = nullptr;
    TColor m_value = clBlack;
    bool m_square = false;
    TColor m_lastPainted = -1;
    QSize m_lastSize;
    QPixmap m_glyph;
};

} // namespace vrl
