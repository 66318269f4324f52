#pragma once
// The designer's windows in the order start-up creates them. Start-up registers every window
// it makes (the `window` lines of startupSteps() in startup.cpp, the one list of the creation
// order); the translation engine, made last, translates the windows registered by then, in
// this order. A window that is made at start-up but not registered is never translated.
#include <QList>
#include <QWidget>

namespace vrl {

void RegisterDesignerWindow(QWidget *window);
// The registered windows still alive, in creation order.
QList<QWidget *> DesignerWindows();
// The registered window whose object name is `name` (any case); nullptr when none.
QWidget *FindDesignerWindow(const QString &name);
bool IsDesignerWindow(const QObject *object);
void ClearDesignerWindows();

} // namespace vrl
