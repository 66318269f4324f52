#pragma once
// Published properties of design objects: the Qt properties their classes declare, read and
// set by exact name.
#include <QObject>
#include <QString>
#include <QVariant>

namespace vrl {

bool hasPublishedProperty(const QObject *object, const char *name);
inline bool hasPublishedProperty(const QObject *object, const QString &name)
{
    return hasPublishedProperty(object, name.toLatin1().constData());
}
// Sets the property when the object publishes it; false when it does not or refuses the value.
bool setPublishedProperty(QObject *object, const QString &name, const QVariant &value);

// The surface's own components carry Tag 13; a component without a Tag counts as 0.
inline constexpr int kOwnComponentTag = 13;
int componentTag(const QObject *object);
// Whether the object declares a Tag at all (design objects and the surface's own components).
bool hasTag(const QObject *object);

} // namespace vrl
