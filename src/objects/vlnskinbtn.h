#pragma once
// TVLNSkinBtn: a button drawn from a picture strip cut into its state pictures. Its published
// set is complete here; the sprite painter is kept simple.
#include <QPixmap>
#include <QWidget>

#include "objects/designobject.h"

namespace vrl {

class TVLNSkinBtn : public QWidget, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(vrl::vcl::TAlignment, Alignment)
    VRL_PROP(bool, AutoSize)
    VRL_PROP(bool, Proportional)
    VRL_PROP(QString, Caption)
    VRL_PROP(QFont, Font)
    VRL_PROP(vrl::vcl::TSkinImageType, SkinImageType)
    VRL_PROP(int, SkinImageNum)
    VRL_PROP(QPixmap, SkinImage)
    VRL_PROP(QPixmap, PictureNormal)
    VRL_PROP(QPixmap, PictureFocused)
    VRL_PROP(QPixmap, PicturePressed)
    VRL_PROP(QPixmap, PictureDisabled)
    VRL_PROP(bool, Transparent)
    VRL_PROP(bool, UrlStyle)
    VRL_PROP(bool, BoldStyle)
    VRL_PROP(int, HotFontColor)
    VRL_PROP(int, DownFontColor)
    VRL_BASIC_LISTS VRL_LIST(CodeKey) VRL_MOUSE_LISTS
    VRL_SOUNDS
    VRL_PROP(QString, PicFile)
    VRL_PROP(QString, ResFile)
    VRL_PROP(bool, HandCursor) VRL_PROP(bool, Fix) VRL_PROP(bool, FixMove)
    VRL_PROP(bool, AVisible) VRL_PROP(QString, Group) VRL_TIMER

public:
    explicit TVLNSkinBtn(QWidget *parent = nullptr);

    vcl::TAlignment getAlignment() const { return m_alignment; }
    void putAlignment(vcl::TAlignment v) { m_alignment = v; update(); }
    bool getAutoSize() const { return m_autoSize; }
    void putAutoSize(bool v) { m_autoSize = v; update(); }
    bool getProportional() const { return m_proportional; }
    void putProportional(bool v) { m_proportional = v; }
    QString getCaption() const { return m_caption; }
    void putCaption(const QString &v) { m_caption = v; update(); }
    vcl::TSkinImageType getSkinImageType() const { return m_skinType; }
    void putSkinImageType(vcl::TSkinImageType v) { m_skinType = v; cut(); }
    int getSkinImageNum() const { return m_skinNum; }
    // Raises "SkinImageNum is 1..4 number!" outside 1..4.
    void putSkinImageNum(int v);
    QPixmap getSkinImage() const { return m_skin; }
    void putSkinImage(const QPixmap &v) { m_skin = v; cut(); }
    QPixmap getPictureNormal() const { return m_normal; }
    void putPictureNormal(const QPixmap &v);
    QPixmap getPictureFocused() const { return m_focused; }
    void putPictureFocused(const QPixmap &v) { m_focused = v; }
    QPixmap getPicturePressed() const { return m_pressed; }
    void putPicturePressed(const QPixmap &v) { m_pressed = v; }
    QPixmap getPictureDisabled() const { return m_disabled; }
    void putPictureDisabled(const QPixmap &v) { m_disabled = v; }
    bool getTransparent() const { return m_transparent; }
    void putTransparent(bool v) { m_transparent = v; update(); }
    bool getUrlStyle() const { return m_urlStyle; }
    void putUrlStyle(bool v) { m_urlStyle = v; }
    bool getBoldStyle() const { return m_boldStyle; }
    void putBoldStyle(bool v) { m_boldStyle = v; }
    int getHotFontColor() const { return m_hotColor; }
    void putHotFontColor(int v) { m_hotColor = v; }
    int getDownFontColor() const { return m_downColor; }
    void putDownFontColor(int v) { m_downColor = v; }
    void putResFile(const QString &path) override;

    // Loads a strip from a picture file and names it in PicFile.
    Q_INVOKABLE void LoadFromFile(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void cut();

    vcl::TAlignment m_alignment = vcl::taCenter;
    bool m_autoSize = false, m_proportional = false, m_transparent = true;
    bool m_urlStyle = false, m_boldStyle = false, m_hot = false, m_down = false;
    QString m_caption;
    vcl::TSkinImageType m_skinType = vcl::sitVertical;
    int m_skinNum = 3;
    QPixmap m_skin, m_normal, m_focused, m_pressed, m_disabled;
    TColor m_hotColor = clNone, m_downColor = clNone;
};

// The grey copy of a picture: every channel 0.3 R + 0.59 G + 0.11 B, rounded halves to even.
QImage greyCopy(const QImage &image);

} // namespace vrl
