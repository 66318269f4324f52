/*
 * Implements the progress bar with its own Min, Max and Position fields. The setters keep Min <=
 * Position <= Max. sync mirrors the fields into QProgressBar as a zero-based range, while
 * paintEvent draws straight from the fields. With DragPosition on, a left press and the moves
 * after it set the position from the mouse's x. A release, leaving the widget, or touching the top
 * or bottom edge stops the drag.
 */
#include "objects/vlnprogress.h"

#include <QMouseEvent>
#include <QPainter>

namespace vrl {

TVLNProgress::TVLNProgress(QWidget *parent)
    : QProgressBar(parent), DesignObject(this)
{
    setTextVisible(false);
    setGeometry(20, 20, 160, 30);
    putPosition(50);
}

void TVLNProgress::sync()
{
    // Qt's bar shows a busy indicator for an empty range; the class library's shows nothing.
    setRange(0, qMax(1, m_max - m_min));
    // Values are offset by Min so Qt's range starts at 0. For example, Min 20, Max 70 and Position
    // 45 give range 0..50 with value 25.
    setValue(m_max > m_min ? m_position - m_min : 0);
}

void TVLNProgress::putMin(int v)
{
    m_min = clampProgressValue(v);
    // Raising Min past Max drags Max along. For example, Max 100 followed by Min 150 gives
    // 150..150.
    if (m_max < m_min)
        m_max = m_min;
    m_position = qBound(m_min, m_position, m_max);
    sync();
}

void TVLNProgress::putMax(int v)
{
    m_max = clampProgressValue(v);
    if (m_min > m_max)
        m_min = m_max;
    m_position = qBound(m_min, m_position, m_max);
    sync();
}

void TVLNProgress::putPosition(int v)
{
    m_position = qBound(m_min, v, m_max);
    sync();
}

int TVLNProgress::getPositionProcent() const
{
    if (m_max == 0)
        return 0;
    // The percentage is of Max, not of Max - Min. For example, Min 50, Max 200 and Position 100
    // give 50.
    return roundHalfEven(double(m_position) * 100.0 / m_max);
}

void TVLNProgress::putPositionProcent(int v)
{
    putPosition(roundHalfEven(double(v) * m_max / 100.0));
}

void TVLNProgress::dragTo(int x, int y)
{
    if (y == 0 || y == height())
        m_dragging = false;
    if (m_dragging && m_dragPosition && width() > 0)
        putPositionProcent(roundHalfEven(double(x) * 100.0 / width()));
}

void TVLNProgress::mousePressEvent(QMouseEvent *event)
{
    QProgressBar::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();   // keep the mouse for the moves that follow
    m_dragging = true;
    const QPoint pos = event->position().toPoint();
    dragTo(pos.x(), pos.y());
}

void TVLNProgress::mouseMoveEvent(QMouseEvent *event)
{
    QProgressBar::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    dragTo(pos.x(), pos.y());
}

void TVLNProgress::mouseReleaseEvent(QMouseEvent *event)
{
    QProgressBar::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void TVLNProgress::leaveEvent(QEvent *event)
{
    QProgressBar::leaveEvent(event);
    m_dragging = false;
}

// The class library's bar: a sunken frame and the filled part, cut into chunks unless Smooth.
void TVLNProgress::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QRect inner = r.adjusted(2, 2, -2, -2);
    if (m_max <= m_min || inner.isEmpty())
        return;
    const double share = double(m_position - m_min) / (m_max - m_min);
    const bool vertical = orientation() == Qt::Vertical;
    const int along = vertical ? inner.height() : inner.width();
    // The filled length is rounded to the nearest pixel. For example, 150 pixels at share 0.333
    // fills 50.
    const int filled = int(along * share + 0.5);
    const QColor bar = palette().color(QPalette::Highlight);
    if (m_smooth) {
        // Vertical bars fill upward from the bottom edge.
        p.fillRect(vertical ? QRect(inner.left(), inner.bottom() - filled + 1, inner.width(), filled)
                            : QRect(inner.left(), inner.top(), filled, inner.height()), bar);
        return;
    }
    // Each chunk is two thirds of the bar's thickness, at least 3 pixels, with a 2-pixel gap
    // between chunks. For example, an inner height of 26 gives 17-pixel chunks, and the last chunk
    // is cut to fit the filled length.
    const int chunk = qMax(3, (vertical ? inner.width() : inner.height()) * 2 / 3), gap = 2;
    for (int at = 0; at < filled; at += chunk + gap) {
        const int len = qMin(chunk, filled - at);
        p.fillRect(vertical ? QRect(inner.left(), inner.bottom() - at - len + 1, inner.width(), len)
                            : QRect(inner.left() + at, inner.top(), len, inner.height()), bar);
    }
}

} // namespace vrl
