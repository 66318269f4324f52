#pragma once
// TKLVComboColor: a drop-down box that shows a colour with its name and opens the colour
// palette instead of a list. The palette dialog's Color is the value store.
#include <QComboBox>

#include "platform/colors.h"

namespace vrl {

class TKLVColorDialog;

class TKLVComboColor : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(int Value READ getValue WRITE putValue)

public:
    explicit TKLVComboColor(QWidget *parent = nullptr);

    TColor getValue() const;
    // The box takes the colour, its text the contrast colour (of the colour number as it is).
    void putValue(TColor value);

    TKLVColorDialog *colorDialog() const { return m_dialog; }

signals:
    // OnSelectColor: the user chose a colour in the palette.
    void colorSelected(vrl::TColor color);
    // OnKeyUp. Keys are Qt::Key codes.
    void keyUp(int key, Qt::KeyboardModifiers shift);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TKLVColorDialog *m_dialog = nullptr;
};

} // namespace vrl
