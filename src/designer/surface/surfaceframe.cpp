/*
 * Frames a design surface in its workspace with a window-style caption and border, and resizes the
 * surface when the user drags that border. The frame is a workspace child stacked under the
 * surface. An event filter on the surface calls follow() on each move, resize or show, so the
 * frame and the workspace's minimum size track it. A left press on an edge records the edges, the
 * global press point and the surface's geometry. Each later move rebuilds the surface rectangle
 * from those, sets it (which reaches follow() again through the filter) and shows the size in a
 * workspace label until release.
 */
#include "designer/surface/surfaceframe.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>

#include <algorithm>

namespace vrl {

namespace {

// How far from a corner along its two edges a press still takes both edges.
constexpr int kCornerReach = 16;

// A TopLeft or BottomRight pair gets the falling diagonal and any other pair the rising one. A
// lone edge gets its own direction, and no edges the plain arrow.
Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal)
        return Qt::SizeHorCursor;
    return vertical ? Qt::SizeVerCursor : Qt::ArrowCursor;
}

} // namespace

SurfaceFrame::SurfaceFrame(QWidget *surface, QWidget *workspace) : QWidget(workspace), m_surface(surface)
{
    setObjectName(QStringLiteral("SurfaceFrame"));
    setMouseTracking(true);
    // The label is a workspace child, not a frame child, so it can be raised over the surface,
    // which covers the frame's inside.
    SizeLabel = new QLabel(workspace);
    SizeLabel->setObjectName(QStringLiteral("SurfaceSize"));
    SizeLabel->setFrameShape(QFrame::Box);
    SizeLabel->setAutoFillBackground(true);
    SizeLabel->setForegroundRole(QPalette::ToolTipText);
    SizeLabel->setBackgroundRole(QPalette::ToolTipBase);
    SizeLabel->setMargin(2);
    SizeLabel->hide();
    surface->installEventFilter(this);
    follow();
    setVisible(surface->isVisible());
}

int SurfaceFrame::CaptionHeight() const
{
    QStyleOptionTitleBar option;
    option.initFrom(this);
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
}

Qt::Edges SurfaceFrame::EdgesAt(QPoint pos) const
{
    if (!rect().contains(pos))
        return {};
    Qt::Edges edges;
    // Only the outer kBorder pixels take an edge; a point in the caption or over the surface takes
    // none. With kBorder 4 and a 200-wide frame, x 2 gives LeftEdge and x 197 RightEdge.
    if (pos.x() < kBorder)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= width() - kBorder)
        edges |= Qt::RightEdge;
    if (pos.y() < kBorder)
        edges |= Qt::TopEdge;
    else if (pos.y() >= height() - kBorder)
        edges |= Qt::BottomEdge;
    // Near a corner the border takes both of its edges, as a window's corner does.
    if (edges & (Qt::LeftEdge | Qt::RightEdge)) {
        // A press at (2, 10) first gets LeftEdge. y 10 lies within kCornerReach of the top, so
        // TopEdge is added and the press sizes from the top-left corner.
        if (pos.y() < kCornerReach)
            edges |= Qt::TopEdge;
        else if (pos.y() >= height() - kCornerReach)
            edges |= Qt::BottomEdge;
    }
    if (edges & (Qt::TopEdge | Qt::BottomEdge)) {
        if (pos.x() < kCornerReach)
            edges |= Qt::LeftEdge;
        else if (pos.x() >= width() - kCornerReach)
            edges |= Qt::RightEdge;
    }
    return edges;
}

void SurfaceFrame::follow()
{
    if (!m_surface)
        return;
    // Example with a 20-pixel caption: a surface at (20, 40) sized 300 x 200 gives a frame with
    // left 16, top 16, right 323 and bottom 243.
    const QRect bounds = m_surface->geometry().adjusted(-kBorder, -kBorder - CaptionHeight(), kBorder, kBorder);
    setGeometry(bounds);
    stackUnder(m_surface);
    // The workspace holds the whole frame, so that its scroll bars reach every border.
    if (QWidget *workspace = parentWidget()) {
        // The workspace's own minimum is read once, while the member is still invalid, so later
        // calls never build on a minimum the frame itself set.
        if (!m_workspaceMinimum.isValid())
            m_workspaceMinimum = workspace->minimumSize();
        // Right and bottom are inclusive, so +1 gives the far edge and kBorder adds a margin; in
        // the example above the minimum width becomes at least 328.
        workspace->setMinimumSize(std::max(m_workspaceMinimum.width(), bounds.right() + 1 + kBorder),
                                  std::max(m_workspaceMinimum.height(), bounds.bottom() + 1 + kBorder));
    }
    update();
}

bool SurfaceFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_surface) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            follow();
            break;
        case QEvent::Show:
            show();
            follow();
            break;
        case QEvent::Hide:
            hide();
            break;
        case QEvent::WindowTitleChange:
            update();
            break;
        default:
            break;
        }
    }
    // The base filter's result is returned, so no event is consumed and the surface still gets
    // each one.
    return QWidget::eventFilter(watched, event);
}

void SurfaceFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    QStyleOptionFrame border;
    border.initFrom(this);
    border.lineWidth = kBorder;
    border.midLineWidth = 0;
    style()->drawPrimitive(QStyle::PE_FrameWindow, &border, &p, this);

    QStyleOptionTitleBar caption;
    caption.initFrom(this);
    caption.rect = QRect(kBorder, kBorder, width() - 2 * kBorder, CaptionHeight());
    caption.text = m_surface ? m_surface->windowTitle() : QString();
    caption.subControls = QStyle::SC_TitleBarLabel;
    caption.titleBarFlags = Qt::Window | Qt::WindowTitleHint;
    // Drawn as an active window's caption (the style reads the state from titleBarState).
    caption.titleBarState = QStyle::State_Active;
    caption.state |= QStyle::State_Active;
    caption.palette.setCurrentColorGroup(QPalette::Active);
    style()->drawComplexControl(QStyle::CC_TitleBar, &caption, &p, this);
}

void SurfaceFrame::mousePressEvent(QMouseEvent *event)
{
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    // Only a left press on an edge starts a drag; any other press, or any press once the surface
    // is gone, goes to the base class.
    if (event->button() != Qt::LeftButton || !edges || !m_surface) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragEdges = edges;
    // Global positions keep the offset right while the frame itself moves under the pointer during
    // a left or top drag.
    m_dragStart = event->globalPosition().toPoint();
    m_startBounds = m_surface->geometry();
    showSize(m_startBounds.size());
    emit sizing(m_startBounds.size());
}

void SurfaceFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragEdges || !m_surface) {
        // Without a drag, moves arrive only because mouse tracking is on, and they just set the
        // cursor for the edge under the pointer.
        setCursor(cursorFor(EdgesAt(event->position().toPoint())));
        return;
    }
    const QPoint d = event->globalPosition().toPoint() - m_dragStart;
    const QRect start = m_startBounds;
    QRect r = start;
    // An edge stops where the form would be smaller than the smallest, and the left and top
    // edges where the caption or the border would leave the workspace.
    if (m_dragEdges & Qt::LeftEdge)
        r.setLeft(std::clamp(start.left() + d.x(), std::min(start.left(), kBorder),
                             start.right() + 1 - kMinimumSize.width()));
    // With start left 100, start right 399 and a minimum width of 40, the left edge may go from 4
    // to 360, where the width is exactly 40. Right and bottom have only the lower bound.
    if (m_dragEdges & Qt::RightEdge)
        r.setRight(std::max(start.right() + d.x(), start.left() + kMinimumSize.width() - 1));
    if (m_dragEdges & Qt::TopEdge)
        r.setTop(std::clamp(start.top() + d.y(), std::min(start.top(), kBorder + CaptionHeight()),
                            start.bottom() + 1 - kMinimumSize.height()));
    if (m_dragEdges & Qt::BottomEdge)
        r.setBottom(std::max(start.bottom() + d.y(), start.top() + kMinimumSize.height() - 1));
    // The new geometry brings Move or Resize events to eventFilter, which then moves the frame
    // after the surface.
    m_surface->setGeometry(r);
    showSize(r.size());
    emit sizing(r.size());
}

void SurfaceFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragEdges || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragEdges = {};
    SizeLabel->hide();
    if (m_surface)
        emit sized(m_surface->size());
}

void SurfaceFrame::showSize(QSize size)
{
    SizeLabel->setText(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()));
    SizeLabel->adjustSize();
    // Inside the form's lower right corner, over the surface.
    const QRect bounds = geometry();
    // The frame and the label share workspace coordinates. The label sits 2 pixels inside the
    // border at the lower right, and +1 turns each inclusive edge into the far edge.
    SizeLabel->move(bounds.right() + 1 - kBorder - 2 - SizeLabel->width(),
                    bounds.bottom() + 1 - kBorder - 2 - SizeLabel->height());
    SizeLabel->show();
    SizeLabel->raise();
}

} // namespace vrl
