#include "objects/vlnbrowser.h"

namespace vrl {

TVLNBrowser::TVLNBrowser(QWidget *parent)
    : QLabel(parent), DesignObject(this)
{
    setGeometry(20, 20, 275, 225);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Century Gothic"));
    f.setPointSize(18);
    putFont(f);
    putColor(clBtnFace);
    setFontColor(clWhite);
    setText(QStringLiteral("Web Browser"));
}

} // namespace vrl
