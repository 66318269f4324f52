#pragma once
// TKLVColorForm: the borderless colour palette behind every colour field and colour button.
// Fifty swatches, a spectrum picture, a preview, the system colour dialog and a screen picker.
// The form does not place itself: TKLVColorDialog positions and runs it.
//
// SelectedColor is the exchange field: before showing, the colour to preselect (-1 none);
// after closing, the choice: a colour, clNone for "None", or -1 when nothing was chosen.
#include <QDialog>
#include <QImage>
#include <QList>

#include <functional>
#include <optional>

#include "platform/colors.h"

class QColorDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vrl {

class TKLVColorForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int SwatchCount = 50;
    static constexpr int SwatchColumns = 10;
    // The swatch colours, row by row.
    static const TColor SwatchColors[SwatchCount];

    // Reads the colour of a screen pixel (global coordinates); nullopt when the platform
    // refuses to show the screen. Tests may replace it.
    static inline std::function<std::optional<QColor>(QPoint)> readScreenPixel;

    explicit TKLVColorForm(QWidget *parent = nullptr);
    ~TKLVColorForm() override;

    TColor SelectedColor = -1;

    // The colour the preview shows now.
    TColor previewColor() const { return m_preview; }

    QFrame *Panel = nullptr;          // raised panel filling the window
    QToolButton *SpeedButton1 = nullptr; // system colour dialog
    QToolButton *SpeedButton2 = nullptr; // "None"
    QToolButton *SpeedButton3 = nullptr; // "x": close without a choice
    QToolButton *SpeedButton4 = nullptr; // screen picker
    QLineEdit *Edit9 = nullptr;       // name of the previewed colour
    QList<QWidget *> Swatches;        // Swatch1 .. Swatch50
    QWidget *SelBtn = nullptr;        // frame around the swatch under the mouse
    QLabel *Image1 = nullptr;         // spectrum
    QFrame *P = nullptr;              // frame of the preview
    QWidget *Panel1 = nullptr;        // the preview
    QColorDialog *ColorD = nullptr;

public slots:
    void reject() override; // Escape: as "x"

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPreview(TColor color);
    void hoverSwatch(int index);
    void choose(TColor color);
    void openSystemDialog();
    TColor spectrumColorAt(QPoint pos) const;
    void pickFromScreen(QPoint global);
    void endPicking();

    QImage m_spectrum;
    TColor m_preview = clWhite;
    bool m_picking = false;
};

} // namespace vrl
