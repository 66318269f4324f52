#pragma once
// TVLNLabel: a label with hover and press colours, underline and bold under the mouse, and a
// blurred text shadow. Hovering changes only what is shown, never the stored font or colours.
#include <QWidget>

#include "objects/designobject.h"

namespace vrl {

class TVLNLabel : public QWidget, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(QFont, Font)
    VRL_PROP(int, Color)
    VRL_PROP(bool, Transparent)
    VRL_PROP(vrl::vcl::TAlignment, Alignment)
    VRL_PROP(vrl::vcl::TTextLayout, Layout)
    VRL_PROP(bool, WordWrap)
    VRL_PROP(bool, AutoSize)
    VRL_PROP(QString, Caption)
    VRL_PROP(int, HotColorValue)
    VRL_PROP(int, DownColorValue)
    VRL_PROP(bool, UrlStyle)
    VRL_PROP(bool, BoldStyle)
    VRL_PROP(bool, HotFont)
    VRL_PROP(QFont, FontEnter)
    Q_PROPERTY(int FontColor READ getFontColor WRITE putFontColor STORED false)
    VRL_PROP(bool, ShadowStyle)
    VRL_PROP(int, ShadowColor)
    VRL_PROP(int, ShadowDistance)
    VRL_PROP(int, ShadowBlur)
    VRL_BASIC_LISTS VRL_LIST(CodeKey) VRL_LIST(CodeDbClick) VRL_MOUSE_LISTS
    VRL_SOUNDS
    VRL_PROP(QString, PicFile)
    VRL_PROP(bool, Hand) VRL_PROP(bool, HandCursor) VRL_PROP(bool, Fix) VRL_PROP(bool, FixMove)
    VRL_PROP(bool, AVisible) VRL_PROP(QString, Group) VRL_TIMER

public:
    explicit TVLNLabel(QWidget *parent = nullptr);

    bool getTransparent() const { return m_transparent; }
    void putTransparent(bool v) { m_transparent = v; update(); }
    vcl::TAlignment getAlignment() const { return m_alignment; }
    void putAlignment(vcl::TAlignment v) { m_alignment = v; update(); }
    vcl::TTextLayout getLayout() const { return m_layout; }
    void putLayout(vcl::TTextLayout v) { m_layout = v; update(); }
    bool getWordWrap() const { return m_wordWrap; }
    void putWordWrap(bool v) { m_wordWrap = v; adjustAutoSize(); update(); }
    bool getAutoSize() const { return m_autoSize; }
    void putAutoSize(bool v) { m_autoSize = v; adjustAutoSize(); }
    QString getCaption() const { return m_caption; }
    void putCaption(const QString &v) { m_caption = v; adjustAutoSize(); update(); }
    int getHotColorValue() const { return m_hotColor; }
    void putHotColorValue(int v) { m_hotColor = v; update(); }
    int getDownColorValue() const { return m_downColor; }
    void putDownColorValue(int v) { m_downColor = v; update(); }
    bool getUrlStyle() const { return m_urlStyle; }
    void putUrlStyle(bool v) { m_urlStyle = v; update(); }
    bool getBoldStyle() const { return m_boldStyle; }
    void putBoldStyle(bool v) { m_boldStyle = v; update(); }
    bool getHotFont() const { return m_hotFont; }
    void putHotFont(bool v) { m_hotFont = v; }
    QFont getFontEnter() const { return m_fontEnter; }
    void putFontEnter(const QFont &v) { m_fontEnter = v; }
    // The text-colour kind's colour; the skin kind makes it follow the font after each paint.
    int getFontColor() const { return m_kindColor; }
    void putFontColor(int v) { m_kindColor = v; }
    bool getShadowStyle() const { return m_shadowOn; }
    void putShadowStyle(bool v) { m_shadowOn = v; adjustAutoSize(); update(); }
    int getShadowColor() const { return m_shadowColor; }
    void putShadowColor(int v) { m_shadowColor = v; update(); }
    int getShadowDistance() const { return m_shadowDistance; }
    void putShadowDistance(int v) { m_shadowDistance = clampShadowDistance(v); adjustAutoSize(); update(); }
    int getShadowBlur() const { return m_shadowBlur; }
    void putShadowBlur(int v) { m_shadowBlur = clampShadowBlur(v); update(); }

    // Until a colour is set the label follows its parent: it paints no background of its own and
    // its colour is the parent's, as the class library's parent colour does.
    TColor getColor() const override;
    void putColor(TColor v) override;
    bool followsParentColor() const { return !m_colorSet; }
    // The object stream carries whether the label follows its parent.
    void writeExtraState(QDataStream &out) const override;
    void readExtraState(QDataStream &in) override;

    // What the label shows now, with the mouse's hover and press applied.
    QFont displayedFont() const;
    QColor displayedTextColor() const;
    bool isHot() const { return m_hot; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool captionFollowsName() const override { return true; }
    QString captionText() const override { return m_caption; }
    void setCaptionText(const QString &t) override { putCaption(t); }
    void colorsChanged() override { update(); }
    void fontChanged() override { adjustAutoSize(); update(); }

private:
    int textFlags() const;
    void adjustAutoSize();

    QString m_caption;
    bool m_transparent = false, m_wordWrap = false, m_autoSize = false, m_colorSet = false;
    vcl::TAlignment m_alignment = vcl::taLeftJustify;
    vcl::TTextLayout m_layout = vcl::tlTop;
    TColor m_hotColor = clNone, m_downColor = clNone;
    bool m_urlStyle = false, m_boldStyle = false, m_hotFont = false;
    QFont m_fontEnter;
    TColor m_kindColor = clBlack;
    bool m_shadowOn = false;
    TColor m_shadowColor = clBlack;
    int m_shadowDistance = 0, m_shadowBlur = 0;
    bool m_hot = false, m_down = false;
};

// The image blurred by that many passes of a 3 x 3 box blur (alpha and colour).
QImage boxBlurred(const QImage &image, int passes);

} // namespace vrl
