#pragma once
// Published properties of design objects: the Qt properties their classes declare, read and
// set by exact name, with the class library's conversions of a value to a property's type.
#include "text/exceptions.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vrl {

// A value that a property's type cannot take: an enumeration or set element it does not have.
VRL_DECLARE_EXCEPTION(EPropertyConvertError, Exception)

bool hasPublishedProperty(const QObject *object, const char *name);
inline bool hasPublishedProperty(const QObject *object, const QString &name)
{
    return hasPublishedProperty(object, name.toLatin1().constData());
}
// Sets the property when the object publishes it; false when it does not or refuses the value
// (a number that its plain enumeration does not have is refused).
bool setPublishedProperty(QObject *object, const QString &name, const QVariant &value);

// False only when the property is a plain enumeration (no set) without that value.
bool acceptsPublishedValue(const QObject *object, const char *name, int value);

// The exact name of the object's published property that matches `name` without regard to
// case; empty when it has none.
QString publishedPropertyName(const QObject *object, const QString &name);

// The property's value as the class library reads it with strings preferred: an enumeration
// as its value's name, anything else as it is. Invalid when the object does not publish it.
QVariant readPublishedValue(const QObject *object, const QString &name);

// The texts the object's own published properties hold, each line of a list on its own: what
// its values may name files by.
QStringList publishedTexts(const QObject *object);

// A value as text: "True"/"False", decimal numbers, texts as they are, lists one per line.
QString variantText(const QVariant &value);

// Sets the published property of that exact name, converting the value as the class library
// converts a variant: texts to numbers (EConvertError when no number) and Booleans,
// enumeration names (without regard to case) and ordinals, sets written "[akLeft,akTop]"
// (empty elements skipped); an element or ordinal the type does not have raises
// EPropertyConvertError.
// False when the object does not publish the property.
bool assignPublishedProperty(QObject *object, const QString &name, const QVariant &value);

// The surface's own components carry Tag 13; a component without a Tag counts as 0.
inline constexpr int kOwnComponentTag = 13;
int componentTag(const QObject *object);
// Whether the object declares a Tag at all (design objects and the surface's own components).
bool hasTag(const QObject *object);

} // namespace vrl
