/*
 * Declares the progress bar's published properties and the shared state behind them. Setters that
 * change how the bar looks call settingsChanged, which rebuilds the block map and the colour
 * tables; setters for the frame, background and caption only repaint. Width and height go through
 * setBarWidth and setBarHeight, and a resize reaches applySize, which also re-applies the position
 * so the bar length fits the new span. m_locked lets setOrientation resize and change the border
 * without a rebuild halfway. paintEvent only reads the tables, so every setter that changes them
 * must rebuild them first.
 */
#pragma once
// TQProgressBar: a self-drawn progress bar (rounded frame, flat or cylinder-shaded bar with a
// colour gradient, optional blocks, inactive positions and a caption) used by the designer's
// own windows. Painting copies pixels from colour tables that every setting change rebuilds.
#include <QList>
#include <QRgb>
#include <QWidget>

#include "objects/vclenums.h"
#include "platform/colors.h"

namespace vrl {

// The integer hue-lightness-saturation model of the Windows colour dialog (0..240 each).
struct Hls {
    // Each member runs 0..240; a grey carries hue 160 and saturation 0.
    int hue = 0, lightness = 0, saturation = 0;
};
// RGB to the 0..240 HLS model, rounded to integers.
Hls rgbToHls(QRgb rgb);
// HLS back to RGB with channels clamped to 0..255; a round trip can differ from the input by
// rounding.
QRgb hlsToRgb(const Hls &hls);

// Colours are held as TColor and published as int properties.
class TQProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(vrl::vcl::TQBarOrientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(vrl::vcl::TQBarKind barKind READ barKind WRITE setBarKind)
    Q_PROPERTY(vrl::vcl::TQBarLook barLook READ barLook WRITE setBarLook)
    Q_PROPERTY(bool roundCorner READ roundCorner WRITE setRoundCorner)
    Q_PROPERTY(int backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(int barColor READ barColor WRITE setBarColor)
    Q_PROPERTY(int startColor READ startColor WRITE setStartColor)
    Q_PROPERTY(int finalColor READ finalColor WRITE setFinalColor)
    Q_PROPERTY(bool showInactivePos READ showInactivePos WRITE setShowInactivePos)
    Q_PROPERTY(bool invertInactPos READ invertInactPos WRITE setInvertInactPos)
    Q_PROPERTY(int inactivePosColor READ inactivePosColor WRITE setInactivePosColor)
    Q_PROPERTY(bool shaped READ shaped WRITE setShaped)
    Q_PROPERTY(int shapeColor READ shapeColor WRITE setShapeColor)
    Q_PROPERTY(int blockSize READ blockSize WRITE setBlockSize)
    Q_PROPERTY(int spaceSize READ spaceSize WRITE setSpaceSize)
    Q_PROPERTY(bool showFullBlock READ showFullBlock WRITE setShowFullBlock)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int position READ position WRITE setPosition)
    Q_PROPERTY(bool hideOnTerminate READ hideOnTerminate WRITE setHideOnTerminate)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(vrl::vcl::TAlignment captionAlign READ captionAlign WRITE setCaptionAlign)
    Q_PROPERTY(bool AutoCaption READ autoCaption WRITE setAutoCaption)
    Q_PROPERTY(bool AutoHint READ autoHint WRITE setAutoHint)
    Q_PROPERTY(bool ShowPosAsPct READ showPosAsPct WRITE setShowPosAsPct)
    Q_PROPERTY(bool Visible READ isVisibleFlag WRITE setVisible)
    Q_PROPERTY(int width READ width WRITE setBarWidth)
    Q_PROPERTY(int height READ height WRITE setBarHeight)

public:
    // Starts at 64x16, horizontal, flat, with tables built for that size.
    explicit TQProgressBar(QWidget *parent = nullptr);

    vcl::TQBarOrientation orientation() const { return m_orientation; }
    void setOrientation(vcl::TQBarOrientation v);
    vcl::TQBarKind barKind() const { return m_kind; }
    // The kind and the look change the colour lines, so both rebuild the tables.
    void setBarKind(vcl::TQBarKind v) { m_kind = v; settingsChanged(); }
    vcl::TQBarLook barLook() const { return m_look; }
    void setBarLook(vcl::TQBarLook v) { m_look = v; settingsChanged(); }
    bool roundCorner() const { return m_cornerDiameter > 0; }
    // The corner takes a 5 pixel diameter or none; the frame is drawn fresh on each paint, so a
    // repaint is enough.
    void setRoundCorner(bool v) { m_cornerDiameter = v ? 5 : 0; update(); }
    int backgroundColor() const { return m_background; }
    // The background fills only the shaped frame; without the frame it is not drawn.
    void setBackgroundColor(int v) { m_background = v; update(); }
    int barColor() const { return m_start; }
    // Sets start and final alike, so the bar has one colour; the getter reads the start colour.
    void setBarColor(int v);
    int startColor() const { return m_start; }
    void setStartColor(int v) { m_start = v; settingsChanged(); }
    int finalColor() const { return m_final; }
    void setFinalColor(int v) { m_final = v; settingsChanged(); }
    bool showInactivePos() const { return m_showInactive; }
    void setShowInactivePos(bool v) { m_showInactive = v; settingsChanged(); }
    bool invertInactPos() const { return m_invertInactive; }
    void setInvertInactPos(bool v) { m_invertInactive = v; settingsChanged(); }
    int inactivePosColor() const { return m_inactiveColor; }
    // Rebuilds the tables because the inactive line is computed from this colour.
    void setInactivePosColor(int v) { m_inactiveColor = v; settingsChanged(); }
    bool shaped() const { return m_shaped; }
    // Turning the frame off leaves the area outside the bar pixels transparent.
    void setShaped(bool v) { m_shaped = v; update(); }
    int shapeColor() const { return m_shapeColor; }
    void setShapeColor(int v) { m_shapeColor = v; update(); }
    int blockSize() const { return m_blockSize; }
    void setBlockSize(int v);
    int spaceSize() const { return m_spaceSize; }
    void setSpaceSize(int v);
    bool showFullBlock() const { return m_showFullBlock; }
    // Rebuilds the tables only; which blocks show as full is decided at paint time.
    void setShowFullBlock(bool v) { m_showFullBlock = v; settingsChanged(); }
    int maximum() const { return m_maximum; }
    void setMaximum(int v);
    int position() const { return m_position; }
    void setPosition(int v);
    bool hideOnTerminate() const { return m_hideOnTerminate; }
    // Read only by setPosition, when the clipped position reaches the maximum.
    void setHideOnTerminate(bool v) { m_hideOnTerminate = v; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &v);
    vcl::TAlignment captionAlign() const { return m_captionAlign; }
    void setCaptionAlign(vcl::TAlignment v) { m_captionAlign = v; placeCaption(); update(); }
    bool autoCaption() const { return m_autoCaption; }
    // While on, each paint replaces the caption with the position or percentage.
    void setAutoCaption(bool v) { m_autoCaption = v; update(); }
    bool autoHint() const { return m_autoHint; }
    // While on, setPosition updates the tooltip with the position or percentage.
    void setAutoHint(bool v) { m_autoHint = v; }
    bool showPosAsPct() const { return m_showPosAsPct; }
    void setShowPosAsPct(bool v) { m_showPosAsPct = v; update(); }
    // Reads the widget's own hidden flag, so a bar inside a hidden parent still reports true.
    bool isVisibleFlag() const { return !isHidden(); }
    // Published as the width and height properties, so setting either runs applySize at once.
    void setBarWidth(int v);
    void setBarHeight(int v);

    // Inner state, for tests and the splash window.
    int barLength() const { return m_barLength; }
    int barSpan() const { return m_barSpan; }
    double percent() const { return m_percent; }
    // Blocks exist only when both the block size and the gap are positive.
    bool blocksOn() const { return m_blockSize > 0 && m_spaceSize > 0; }
    // The end index (horizontal) or top row (vertical) of the block at index i; -1 outside.
    int blockMark(int i) const { return i >= 0 && i < m_blockMap.size() ? m_blockMap.at(i) : -1; }
    // The line for bar index i, clamped to the first or last line, so any index is valid.
    const QList<QRgb> &colorLine(int i) const { return m_colorLines.at(qBound(0, i, int(m_colorLines.size()) - 1)); }
    const QList<QRgb> &inactiveLine() const { return m_inactiveLine; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool horizontal() const { return m_orientation == vcl::boHorizontal; }
    int alongLength() const { return horizontal() ? width() : height(); }
    int acrossLength() const { return horizontal() ? height() : width(); }
    void recomputeSpans();
    void applySize();
    void settingsChanged();
    void rebuildBlockMap();
    void rebuildColorTables();
    QList<QRgb> lineFor(QRgb color, int thickness) const;
    QRgb gradientColor(int i) const;
    void placeCaption();

    // Appearance settings; each change goes through its setter so the tables follow.
    vcl::TQBarOrientation m_orientation = vcl::boHorizontal;
    vcl::TQBarKind m_kind = vcl::bkFlat;
    vcl::TQBarLook m_look = vcl::blMetal;
    int m_cornerDiameter = 5;
    TColor m_background = 16777215, m_start = 65280, m_final = 65280, m_inactiveColor = 8421504;
    TColor m_shapeColor = 0x743C00;   // red 0, green 60, blue 116
    bool m_showInactive = false, m_invertInactive = false, m_shaped = true, m_showFullBlock = false;
    int m_blockSize = 0, m_spaceSize = 0, m_maximum = 100, m_position = 0;
    bool m_hideOnTerminate = false, m_autoCaption = false, m_autoHint = false, m_showPosAsPct = false;
    QString m_caption;
    vcl::TAlignment m_captionAlign = vcl::taLeftJustify;

    // Derived from size and border by recomputeSpans, except the bar length, which setPosition
    // sets; the defaults match a 64x16 bar.
    int m_border = 2, m_margin = 4, m_barSpan = 60, m_minBarLength = 5, m_barLength = 0;
    double m_percent = 0;
    int m_captionX = 0, m_captionY = 0;
    // Set only inside setOrientation; while set, settingsChanged does nothing and applySize only
    // recomputes the spans.
    bool m_locked = false;
    // Bar index to block end (horizontal) or block top (vertical), -1 for gaps; span + 1 slots.
    QList<int> m_blockMap;
    // One line per bar index, each as long as the bar's thickness across.
    QList<QList<QRgb>> m_colorLines;
    QList<QRgb> m_inactiveLine;
};

} // namespace vrl
