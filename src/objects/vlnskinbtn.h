#pragma once
// TVLNSkinBtn: the skin-button object: the sprite button with the common published set and
// its strip loaded from the object's resource file.
#include <QPixmap>
#include <QWidget>

#include "objects/designobject.h"
#include "objects/spritebutton.h"

namespace vrl {

class TVLNSkinBtn : public TSpriteButton, public DesignObject {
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

    void putResFile(const QString &path) override;

    // Loads a strip from a bitmap file and names it in PicFile.
    Q_INVOKABLE void LoadFromFile(const QString &path);

protected:
    TColor captionColor() const override { return fontColor(); }
};

} // namespace vrl
