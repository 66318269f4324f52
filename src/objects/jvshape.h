#pragma once
// TjvShape: a painter control that draws one of the geometric shape kinds inside its bounds
// with a pen and a brush, optionally over a two-colour gradient clipped to the shape, and an
// optionally rotated caption. The shape object builds on it.
#include <QLine>
#include <QList>
#include <QPainterPath>
#include <QPolygon>
#include <QStringList>
#include <QWidget>

#include "objects/vclenums.h"
#include "platform/colors.h"

namespace vrl {

// The platform's MulDiv: number x numerator / denominator with a 64-bit product, rounded to the
// nearest integer (halves away from zero); -1 for a zero denominator or a result out of range.
int MulDiv(int number, int numerator, int denominator);

struct ShapePen {
    TColor color = clBlack;
    int width = 1;
    Qt::PenStyle style = Qt::SolidLine;
    bool operator==(const ShapePen &) const = default;
};

struct ShapeBrush {
    TColor color = clWhite;
    Qt::BrushStyle style = Qt::SolidPattern;
    bool operator==(const ShapeBrush &) const = default;
};

// The drawing box of a shape (integer geometry as the painter computes it).
struct ShapeBox {
    int x0 = 0, y0 = 0, w = 0, h = 0;
};

// One shape kind laid out in a box: the filled parts drawn in order, the holes cut from them,
// and the inner edges drawn over them with a clear brush.
struct ShapeParts {
    QList<QPainterPath> parts;
    QList<QPainterPath> holes;
    QList<QLine> innerEdges;
    // The area a gradient is clipped to: the parts united, the holes taken out.
    QPainterPath area() const;
};

class TjvShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(vrl::vcl::TjvShapeType Shape READ getShape WRITE putShape)
    Q_PROPERTY(bool Gradient READ getGradient WRITE putGradient)
    Q_PROPERTY(int GradientColor READ getGradientColor WRITE putGradientColor)
    Q_PROPERTY(vrl::vcl::TjvFillDirection FillDirection READ getFillDirection WRITE putFillDirection)
    Q_PROPERTY(QString Caption READ getCaption WRITE putCaption)
    Q_PROPERTY(int CaptionX READ getCaptionX WRITE putCaptionX)
    Q_PROPERTY(int CaptionY READ getCaptionY WRITE putCaptionY)
    Q_PROPERTY(bool CaptionCentered READ getCaptionCentered WRITE putCaptionCentered)
    Q_PROPERTY(int CaptionAngle READ getCaptionAngle WRITE putCaptionAngle)
    Q_PROPERTY(bool byUser READ getbyUser WRITE putbyUser)

public:
    explicit TjvShape(QWidget *parent = nullptr);

    vcl::TjvShapeType getShape() const { return m_shape; }
    void putShape(vcl::TjvShapeType v);
    bool getGradient() const { return m_gradient; }
    void putGradient(bool v);
    int getGradientColor() const { return m_gradientColor; }
    void putGradientColor(int v);
    vcl::TjvFillDirection getFillDirection() const { return m_fillDirection; }
    void putFillDirection(vcl::TjvFillDirection v);
    QString getCaption() const { return m_caption; }
    void putCaption(const QString &v);
    int getCaptionX() const { return m_captionX; }
    void putCaptionX(int v);
    int getCaptionY() const { return m_captionY; }
    void putCaptionY(int v);
    bool getCaptionCentered() const { return m_captionCentered; }
    void putCaptionCentered(bool v);
    int getCaptionAngle() const { return m_captionAngle; }
    void putCaptionAngle(int v);
    bool getbyUser() const { return m_byUser; }
    void putbyUser(bool v);

    const ShapePen &pen() const { return m_pen; }
    void setPen(const ShapePen &pen);
    const ShapeBrush &brush() const { return m_brush; }
    void setBrush(const ShapeBrush &brush);
    // Every change of the pen or the brush ends here.
    Q_INVOKABLE void StyleChanged(QObject *sender);

    // The drawing box for the current size, pen and shape kind.
    ShapeBox shapeBox() const;
    static ShapeBox shapeBox(int width, int height, int penWidth, vcl::TjvShapeType kind);
    static ShapeParts shapeParts(vcl::TjvShapeType kind, const ShapeBox &box);
    // Paints the gradient pattern over (0, 0, width, height).
    static void paintGradient(QPainter &p, int width, int height, QColor brushColor,
                              QColor gradientColor, vcl::TjvFillDirection direction);

signals:
    // Replaces the caption drawing when byUser is on.
    void onUserDraw(QObject *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The caption's colour (the font's colour).
    virtual TColor captionColor() const { return clWindowText; }

private:
    void paintCaption(QPainter &p, const ShapeBox &box, const QRect &painted);
    void gradientChanged();

    vcl::TjvShapeType m_shape = vcl::jstRectangle;
    ShapePen m_pen;
    ShapeBrush m_brush;
    bool m_gradient = false;
    TColor m_gradientColor = clBlack;
    vcl::TjvFillDirection m_fillDirection = vcl::jgdUp;
    QString m_caption;
    int m_captionX = 0, m_captionY = 0, m_captionAngle = 0;
    bool m_captionCentered = true, m_byUser = false;
};

// Empties the list and adds the names of the first `count` shape kinds (all when -1).
void ListShapeNames(QStringList &list, int count);
// The same for the gradient fill directions.
void ListFillDirectionNames(QStringList &list, int count);

} // namespace vrl
