#pragma once
// The class registry of the design objects: every class is created by its class name.
#include <QObject>
#include <QStringList>
#include <QWidget>

namespace vrl {

// A new design object of that class (the name compared without regard to case) with the
// given parent, shown there as the class library's new controls are, or nullptr for an
// unknown class.
QWidget *createDesignObject(const QString &className, QWidget *parent);
// Gives an object its parent and shows it there unless its Visible property is off (Qt hides
// a widget that changes parent).
void setDesignObjectParent(QWidget *object, QWidget *parent);
// The registered class names, TVLNPanel included.
QStringList designObjectClassNames();
// The class library's class name of a design object ("TVLNEdit"), without our namespace.
QString designObjectClassName(const QObject *object);
// True when the name is a registered class name.
bool isDesignObjectClass(const QString &className);

} // namespace vrl
