#pragma once
// The window frame of the design surface: the form lies in the workspace as a child window
// with a caption and a border, which the user drags by an edge or a corner to size the form.
// The surface itself stays the form's window (its position and size are the ones the form
// file stores); the frame lies behind it and follows it. While a border is dragged the new
// size shows beside the frame.
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace vrl {

class SurfaceFrame : public QWidget {
    Q_OBJECT
public:
    SurfaceFrame(QWidget *surface, QWidget *workspace);

    static constexpr int kBorder = 4;
    // The smallest form the border gives.
    static constexpr QSize kMinimumSize{40, 20};

    int CaptionHeight() const;
    // The edges that a press at `pos` (frame coordinates) takes: none inside the caption
    // and on the surface.
    Qt::Edges EdgesAt(QPoint pos) const;
    // The size shown while a border is dragged (hidden otherwise).
    QLabel *SizeLabel;

signals:
    // The form's size while a border is dragged, and once more when it is let go.
    void sizing(QSize size);
    void sized(QSize size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void follow();
    void showSize(QSize size);

    QPointer<QWidget> m_surface;
    Qt::Edges m_dragEdges;
    QPoint m_dragStart;
    QRect m_startBounds;
    QSize m_workspaceMinimum;   // the workspace's own, before the frame asked for more
};

} // namespace vrl
