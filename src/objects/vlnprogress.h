/*
 * Declares the progress bar design object. Min, Max, Position, Step, Smooth and the drag flags
 * live in its own fields, while Orientation is read from and written to QProgressBar itself.
 * PositionProcent is an alias computed from Position and Max, and isDragging reports whether a
 * mouse drag is under way.
 */
#pragma once
// TVLNProgress: a progress bar whose position can follow the mouse (DragPosition).
#include <QProgressBar>

#include "objects/designobject.h"

namespace vrl {

class TVLNProgress : public QProgressBar, public DesignObject {
    Q_OBJECT
    VRL_CONTROL_PROPS
    VRL_PROP(vrl::vcl::TProgressBarOrientation, Orientation)
    VRL_PROP(bool, Smooth)
    VRL_PROP(int, Step)
    VRL_PROP(int, Min)
    VRL_PROP(int, Max)
    VRL_PROP(int, Position)
    VRL_MOUSE_LISTS
    VRL_SOUNDS
    VRL_PROP(bool, Hand) VRL_PROP(bool, HandCursor) VRL_PROP(bool, Fix) VRL_PROP(bool, FixMove)
    VRL_PROP(bool, AVisible) VRL_PROP(QString, Group)
    VRL_PROP_ALIAS(int, PositionProcent)
    VRL_PROP(bool, DragPosition)

public:
    explicit TVLNProgress(QWidget *parent = nullptr);

    vcl::TProgressBarOrientation getOrientation() const
    {
        return orientation() == Qt::Vertical ? vcl::pbVertical : vcl::pbHorizontal;
    }
    void putOrientation(vcl::TProgressBarOrientation v)
    {
        // Any value other than pbVertical sets a horizontal bar.
        setOrientation(v == vcl::pbVertical ? Qt::Vertical : Qt::Horizontal);
    }
    bool getSmooth() const { return m_smooth; }
    void putSmooth(bool v) { m_smooth = v; update(); }
    int getStep() const { return m_step; }
    // Step is only stored; nothing here moves the position by it.
    void putStep(int v) { m_step = v; }
    int getMin() const { return m_min; }
    void putMin(int v);
    int getMax() const { return m_max; }
    void putMax(int v);
    int getPosition() const { return m_position; }
    void putPosition(int v);
    // Position x 100 / Max, rounded halves to even; 0 when Max is 0.
    int getPositionProcent() const;
    void putPositionProcent(int v);
    bool getDragPosition() const { return m_dragPosition; }
    void putDragPosition(bool v) { m_dragPosition = v; }
    bool isDragging() const { return m_dragging; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();
    void dragTo(int x, int y);

    // These defaults give a 0..100 range with Position 0, which the constructor then sets to 50.
    int m_min = 0, m_max = 100, m_position = 0, m_step = 10;
    // m_dragging is set by a left press and cleared on release, on leaving the widget, or at the
    // top or bottom edge. Moves change the position only while both it and m_dragPosition are set.
    bool m_smooth = false, m_dragPosition = false, m_dragging = false;
};

} // namespace vrl
