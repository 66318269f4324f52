#pragma once
// TVLNShape: the shape object: the shape painter with the common published set, the brush
// colour as Color and the pen as OutlineColor and OutlineWidth.
#include <QWidget>

#include "objects/designobject.h"
#include "objects/jvshape.h"

namespace vrl {

class TVLNShape : public TjvShape, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(vrl::vcl::TjvShapeType, Shape)
    VRL_PROP(int, Color)
    VRL_PROP(int, OutlineColor)
    VRL_PROP(int, OutlineWidth)
    VRL_PROP(bool, Gradient)
    VRL_PROP(int, GradientColor)
    VRL_PROP(vrl::vcl::TjvFillDirection, FillDirection)
    VRL_PROP(QFont, Font)
    VRL_PROP(QString, Caption)
    VRL_PROP(int, CaptionX)
    VRL_PROP(int, CaptionY)
    VRL_PROP(bool, CaptionCentered)
    VRL_PROP(int, CaptionAngle)
    VRL_PROP(bool, byUser)
    VRL_BASIC_LISTS VRL_MOUSE_LISTS
    VRL_SOUNDS
    VRL_PROP(QString, PicFile)
    VRL_PROP(bool, Hand) VRL_PROP(bool, HandCursor) VRL_PROP(bool, Fix) VRL_PROP(bool, FixMove)
    VRL_PROP(bool, AVisible) VRL_PROP(QString, Group) VRL_TIMER

public:
    explicit TVLNShape(QWidget *parent = nullptr);

    int getOutlineColor() const { return pen().color; }
    void putOutlineColor(int v);
    int getOutlineWidth() const { return pen().width; }
    // Width 0 clears the pen; any other width makes it solid.
    void putOutlineWidth(int v);

protected:
    // Color is the brush colour.
    void colorsChanged() override;
    TColor captionColor() const override { return fontColor(); }
};

} // namespace vrl
