#pragma once
// TKLVColorDialog: runs the colour palette (TKLVColorForm) at a point of the screen. Each
// colour field, button and combo owns one; the palette keeps its last preview between uses.
#include <QObject>

#include <memory>

#include "platform/colors.h"

namespace vrl {

class TKLVColorForm;

class TKLVColorDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Color READ getColor WRITE putColor)

public:
    explicit TKLVColorDialog(QObject *parent = nullptr);
    ~TKLVColorDialog() override;

    // The colour preselected in the palette and, after a choice, the chosen one.
    TColor getColor() const { return m_color; }
    void putColor(TColor color) { m_color = color; }

    // Shows the palette modally. With (-1, -1) it is centred on the screen; otherwise its top
    // left is (x, y), moved left by its width when it would leave the screen at the right and
    // up by its height when it would leave it at the bottom. True when a colour or "None"
    // (clNone) was chosen; then Color holds it. False leaves Color unchanged.
    bool Execute(int x = -1, int y = -1);

    // The palette, made at its first use (fields that are never opened cost no window).
    TKLVColorForm *form();

private:
    std::unique_ptr<TKLVColorForm> m_form;
    TColor m_color = clBlack;
};

} // namespace vrl
