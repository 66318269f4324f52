#include "designer/messages.h"

namespace vrl {

QMessageBox::StandardButton messageBox(QWidget *parent, const QString &caption, const QString &text,
                                       QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    if (messageBoxHook)
        return messageBoxHook(caption, text, buttons);
    QMessageBox box(icon, caption, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace vrl
