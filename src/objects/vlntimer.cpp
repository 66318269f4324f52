/*
 * Builds the timer placeholder at a fixed spot and size, with a bold ten-point font and the
 * button-face colour, and paints it as a captioned panel.
 */
#include "objects/vlntimer.h"

#include "objects/vlnlist.h"

namespace vrl {

TVLNTimer::TVLNTimer(QWidget *parent)
    : QFrame(parent), DesignObject(this)
{
    move(20, 20);
    setFixedSize(25, 25);   // the size constraints: it cannot be resized
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(10);
    f.setBold(true);
    putFont(f);
    putColor(clBtnFace);
    setAutoFillBackground(true);
}

void TVLNTimer::paintEvent(QPaintEvent *)
{
    paintPanel(this, m_caption, toQColor(fontColor()));
}

} // namespace vrl
