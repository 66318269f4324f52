/*
 * Reads and writes the Qt properties a design object's class declares, looking them up by name
 * through its meta-object. setPublishedProperty hands a value straight to QObject::setProperty
 * after refusing enumeration numbers the type lacks. assignPublishedProperty first runs the value
 * through converted, which turns texts into numbers, Booleans, enumeration ordinals or set bits,
 * and raises EConvertError or EPropertyConvertError when it cannot. readPublishedValue gives plain
 * enumerations back as their key names, so a value that is read can be assigned again. Names reach
 * the meta-object as Latin-1 bytes.
 */
#include "designer/published.h"

#include "text/casefold.h"
#include "text/numbers.h"
#include "text/strings.h"

#include <QMetaProperty>
#include <QWidget>

#include <cmath>

namespace vrl {

namespace {

// An invalid QMetaProperty stands both for a null object and for a name the class lacks;
// indexOfProperty matches the name exactly, case included.
QMetaProperty metaProperty(const QObject *object, const QString &name)
{
    if (!object)
        return {};
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    return index < 0 ? QMetaProperty() : meta->property(index);
}

// Only a QString variant counts as text; a QByteArray or QChar goes down the numeric paths.
bool isText(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QString;
}

// The refusal of an element, by name or by number, that the type does not have.
EPropertyConvertError invalidElement(const QString &element)
{
    return EPropertyConvertError(QStringLiteral("Недопустимое значение свойства: ") + element);
}

// Keys are compared with sameText, so "akleft" finds "akLeft". The first matching key wins, and a
// name that matches no key raises EPropertyConvertError.
int enumElement(const QMetaEnum &type, const QString &name)
{
    for (int i = 0; i < type.keyCount(); ++i)
        if (sameText(QLatin1String(type.key(i)), name))
            return type.value(i);
    throw invalidElement(name);
}

// A value of the property's own enumeration or set type from its number.
QVariant ofPropertyType(const QMetaProperty &property, int number)
{
    // An enumeration whose storage is not int-sized cannot be built from the int's bytes, so the
    // plain int goes back in its place.
    if (property.metaType().sizeOf() != sizeof(int))
        return number;
    // QVariant(QMetaType, const void*) copies the int's bytes into a variant of the property's own
    // type.
    return QVariant(property.metaType(), &number);
}

// Whether a number is a value of the enumeration; a set takes any bits.
bool holdsValue(const QMetaEnum &type, int number)
{
    // For a set, any combination of bits passes, even bits that no flag names; a plain enumeration
    // needs a key for exactly that value.
    return type.isFlag() || type.valueToKey(number) != nullptr;
}

int enumValue(const QMetaProperty &property, const QVariant &value)
{
    const QMetaEnum type = property.enumerator();
    if (!isText(value)) {
        const int number = value.toInt();
        if (!holdsValue(type, number))
            throw invalidElement(QString::number(number));
        return number;
    }
    QString text = value.toString().trimmed();
    if (!type.isFlag())
        return enumElement(type, text);
    // Set text may come as "[akLeft,akTop]" or as a bare "akLeft, akTop". Brackets are stripped
    // only when both ends are present, and empty elements are skipped, so "[]" gives the empty set
    // 0.
    if (text.startsWith(u'[') && text.endsWith(u']'))
        text = text.mid(1, text.size() - 2);
    int set = 0;
    for (const QString &element : text.split(u','))
        if (!element.trimmed().isEmpty())
            set |= enumElement(type, element.trimmed());
    return set;
}

// Text takes "True" or "False" in any case, or any integer, where nonzero means true; anything
// else raises EConvertError.
bool boolValue(const QVariant &value)
{
    if (!isText(value))
        return value.toBool();
    const QString text = value.toString().trimmed();
    if (sameText(text, QStringLiteral("True")))
        return true;
    if (sameText(text, QStringLiteral("False")))
        return false;
    if (const std::optional<int32_t> number = tryStrToInt(text))
        return *number != 0;
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

// Doubles round to the nearest int with halves away from zero, so 2.5 gives 3 and -2.5 gives -3;
// text goes through strToInt.
int intValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return strToInt(value.toString());
    case QMetaType::Double:
        return int(std::lround(value.toDouble()));
    default:
        return value.toInt();
    }
}

// Enumerations are checked first, so their names and ordinals go through enumValue. Types not
// listed receive the value unchanged, and QMetaProperty::write does whatever conversion it can.
QVariant converted(const QMetaProperty &property, const QVariant &value)
{
    if (property.isEnumType())
        return ofPropertyType(property, enumValue(property, value));
    switch (property.metaType().id()) {
    case QMetaType::Int:
        return intValue(value);
    case QMetaType::Bool:
        return boolValue(value);
    case QMetaType::QString:
        return variantText(value);
    case QMetaType::QStringList:
        // A text assigned to a string-list property is split into lines; a list passes as it is.
        return isText(value) ? QVariant(splitLines(value.toString())) : value;
    default:
        return value;
    }
}

} // namespace

bool hasPublishedProperty(const QObject *object, const char *name)
{
    // The lookup is exact and case-sensitive; a null object has no properties.
    return object && object->metaObject()->indexOfProperty(name) >= 0;
}

bool acceptsPublishedValue(const QObject *object, const char *name, int value)
{
    // A null object or an unknown name is accepted, since there is nothing to check it against;
    // setPublishedProperty has already refused an unknown name.
    const int index = object ? object->metaObject()->indexOfProperty(name) : -1;
    if (index < 0)
        return true;
    const QMetaProperty property = object->metaObject()->property(index);
    return !property.isEnumType() || holdsValue(property.enumerator(), value);
}

bool setPublishedProperty(QObject *object, const QString &name, const QVariant &value)
{
    const QByteArray key = name.toLatin1();
    if (!hasPublishedProperty(object, key.constData()))
        return false;
    // A number beyond an enumeration would give the object a value its type does not have.
    if (!isText(value) && !acceptsPublishedValue(object, key.constData(), value.toInt()))
        return false;
    // setProperty returns false when the variant cannot be converted to the property's type.
    return object->setProperty(key.constData(), value);
}

QString publishedPropertyName(const QObject *object, const QString &name)
{
    if (!object)
        return {};
    const QMetaObject *meta = object->metaObject();
    // Walks every property, including those inherited from QObject and QWidget, and returns the
    // declared spelling of the first case-insensitive match, e.g. "caption" gives "Caption".
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QLatin1String candidate(meta->property(i).name());
        if (sameText(candidate, name))
            return candidate;
    }
    return {};
}

QVariant readPublishedValue(const QObject *object, const QString &name)
{
    const QMetaProperty property = metaProperty(object, name);
    if (!property.isValid())
        return {};
    const QVariant value = property.read(object);
    // Flag sets keep their numeric value. A plain enumeration whose value has no key gives an
    // empty string, because valueToKey returns null.
    if (property.isEnumType() && !property.isFlagType())
        return QString::fromLatin1(property.enumerator().valueToKey(value.toInt()));
    return value;
}

QStringList publishedTexts(const QObject *object)
{
    QStringList texts;
    const QMetaObject *meta = object->metaObject();
    // Starts after QWidget's own properties, so only those the design class adds are scanned;
    // object must not be null, since it is dereferenced.
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.metaType().id() == QMetaType::QString)
            texts << property.read(object).toString();
        else if (property.metaType().id() == QMetaType::QStringList)
            texts << property.read(object).toStringList();
    }
    return texts;
}

QString variantText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // Booleans are written as "True"/"False", the spelling boolValue reads, so the text
        // round-trips.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return floatToStr(value.toDouble());
    case QMetaType::QStringList:
        // Lines are joined with CR LF, the reverse of the splitLines in converted.
        return value.toStringList().join(QStringLiteral("\r\n"));
    default:
        return value.toString();
    }
}

bool assignPublishedProperty(QObject *object, const QString &name, const QVariant &value)
{
    const QMetaProperty property = metaProperty(object, name);
    // Read-only properties are refused before conversion, so a bad value for them raises nothing.
    if (!property.isValid() || !property.isWritable())
        return false;
    return property.write(object, converted(property, value));
}

int componentTag(const QObject *object)
{
    // A missing Tag gives an invalid variant, whose toInt is 0.
    return object ? object->property("Tag").toInt() : 0;
}

bool hasTag(const QObject *object)
{
    // Unlike componentTag, this tells an object with Tag 0 from one that has no Tag; dynamic
    // properties count too, since QObject::property reads both.
    return object && object->property("Tag").isValid();
}

} // namespace vrl
