#include "objects/vlnbrowser.h"

#include <QPainter>

namespace vrl {

TVLNBrowser::TVLNBrowser(QWidget *parent)
    : QLabel(parent), DesignObject(this)
{
    setGeometry(20, 20, 275, 225);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Century Gothic"));
    f.setPointSize(18);
    putFont(f);
    // White text needs a dark ground to be read; the light face colour of other controls
    // made it all but vanish.
    putColor(kPlaceholderColor);
    setFontColor(clWhite);
    setText(QStringLiteral("Web Browser"));
}

// The single border: one line in the window-frame colour.
void TVLNBrowser::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter p(this);
    p.setPen(toQColor(clWindowFrame));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace vrl
