/*
 * A label drawn as a raised panel with a centred caption and a pointing-hand cursor, which emits
 * clicked when pressed.
 */
#include "scripteditors/clickpanel.h"

#include <QMouseEvent>

namespace vrl {

ClickPanel::ClickPanel(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
}

void ClickPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A release after the pointer has been dragged off the panel emits nothing, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace vrl
