/*
 * Maps the object's colour and outline properties onto the shape painter's brush and pen. Each
 * setter copies the current value, changes one field and sets the value back.
 */
#include "objects/vlnshape.h"

namespace vrl {

TVLNShape::TVLNShape(QWidget *parent)
    : TjvShape(parent), DesignObject(this)
{
    setGeometry(20, 20, 60, 60);
    putColor(clWhite);
    putOutlineWidth(2);
    putbyUser(true);
}

void TVLNShape::putOutlineColor(int v)
{
    ShapePen p = pen();
    p.color = v;
    setPen(p);
}

void TVLNShape::putOutlineWidth(int v)
{
    ShapePen p = pen();
    p.width = qMax(0, v);
    p.style = p.width == 0 ? Qt::NoPen : Qt::SolidLine;
    setPen(p);
}

void TVLNShape::colorsChanged()
{
    ShapeBrush b = brush();
    b.color = getColor();
    setBrush(b);
}

} // namespace vrl
