#include "designer/designerwindows.h"

#include "text/casefold.h"

#include <QPointer>
#include <QSet>

namespace vrl {

namespace {

QList<QPointer<QWidget>> &windows()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

// Every address ever registered: asked for each component of each window while translating,
// so a miss must not walk the list. A hit is confirmed there (the window may be gone).
QSet<const QObject *> &registeredAddresses()
{
    static QSet<const QObject *> set;
    return set;
}

} // namespace

void RegisterDesignerWindow(QWidget *window)
{
    if (window && !IsDesignerWindow(window)) {
        windows().append(window);
        registeredAddresses().insert(window);
    }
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
    if (!registeredAddresses().contains(object))
        return false;
    for (const QPointer<QWidget> &w : windows())
        if (w && w.data() == object)
            return true;
    return false;
}

void ClearDesignerWindows()
{
    windows().clear();
    registeredAddresses().clear();
}

} // namespace vrl
