#pragma once
// Published properties of controls read and set as script text. A name is matched without
// regard to case against the Qt properties a class declares, then its dynamic properties;
// "Name" is the object name where the class declares none. The group built-ins and the
// control properties of the widget host share this one lookup.
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace vrl::script {

// The declared property of that name, nullopt when the class has none.
std::optional<QMetaProperty> findPublishedProperty(const QObject *object, const QString &name);

// The text of a value as scripts see it: numbers in decimal, booleans "True" and "False",
// string lists one line each (CR LF after each), other values as Qt converts them.
QString variantText(const QVariant &value);

// The value of a published property as text (enumerations and sets by their value names);
// false when the object has no property of that name.
bool propertyText(QObject *object, const QString &name, QString &value);

// Sets a published property from text: integers (decimal or "$" hexadecimal), booleans
// (True, False or a number), enumerations and sets by value name or number (an enumeration
// takes only its own values), numbers with "." or the user's decimal separator, texts, string
// lists (one line each). False when the object has no such writable property or the text does
// not fit its type.
bool setPropertyText(QObject *object, const QString &name, const QString &text);

} // namespace vrl::script
