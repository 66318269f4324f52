#include "designer/designerwindows.h"

#include "text/casefold.h"

#include <QPointer>

namespace vrl {

namespace {

QList<QPointer<QWidget>> &windows()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

} // namespace

void RegisterDesignerWindow(QWidget *window)
{
    if (window && !IsDesignerWindow(window))
        windows().append(window);
}

QList<QWidget *> DesignerWindows()
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : windows())
        if (w)
            out << w.data();
    return out;
}

QWidget *FindDesignerWindow(const QString &name)
{
    for (QWidget *w : DesignerWindows())
        if (sameText(w->objectName(), name))
            return w;
    return nullptr;
}

bool IsDesignerWindow(const QObject *object)
{
    for (const QPointer<QWidget> &w : windows())
        if (w && w.data() == object)
            return true;
    return false;
}

void ClearDesignerWindows()
{
    windows().clear();
}

} // namespace vrl
