#pragma once
// TVLNShape: the shape object. Its published set is complete here; the painter draws the basic
// kinds (the full set of kinds and gradients is built separately).
#include <QWidget>

#include "objects/designobject.h"

namespace vrl {

class TVLNShape : public QWidget, public DesignObject {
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

    vcl::TjvShapeType getShape() const { return m_shape; }
    void putShape(vcl::TjvShapeType v) { m_shape = v; update(); }
    int getOutlineColor() const { return m_penColor; }
    void putOutlineColor(int v) { m_penColor = v; update(); }
    int getOutlineWidth() const { return m_penWidth; }
    void putOutlineWidth(int v) { m_penWidth = qMax(0, v); update(); }
    bool getGradient() const { return m_gradient; }
    void putGradient(bool v) { m_gradient = v; update(); }
    int getGradientColor() const { return m_gradientColor; }
    void putGradientColor(int v) { m_gradientColor = v; update(); }
    vcl::TjvFillDirection getFillDirection() const { return m_fillDirection; }
    void putFillDirection(vcl::TjvFillDirection v) { m_fillDirection = v; update(); }
    QString getCaption() const { return m_caption; }
    void putCaption(const QString &v) { m_caption = v; update(); }
    int getCaptionX() const { return m_captionX; }
    void putCaptionX(int v) { m_captionX = v; update(); }
    int getCaptionY() const { return m_captionY; }
    void putCaptionY(int v) { m_captionY = v; update(); }
    bool getCaptionCentered() const { return m_captionCentered; }
    void putCaptionCentered(bool v) { m_captionCentered = v; update(); }
    int getCaptionAngle() const { return m_captionAngle; }
    void putCaptionAngle(int v) { m_captionAngle = v; update(); }
    bool getbyUser() const { return m_byUser; }
    void putbyUser(bool v) { m_byUser = v; update(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void colorsChanged() override { update(); }

private:
    vcl::TjvShapeType m_shape = vcl::jstRectangle;
    TColor m_penColor = clBlack, m_gradientColor = clBlack;
    int m_penWidth = 2;
    bool m_gradient = false, m_captionCentered = true, m_byUser = true;
    vcl::TjvFillDirection m_fillDirection = vcl::jgdUp;
    QString m_caption;
    int m_captionX = 0, m_captionY = 0, m_captionAngle = 0;
};

} // namespace vrl
