/*
 * Reads and writes a QObject's properties as script text. propertyText and setPropertyText try a
 * name in the same order: the declared Qt property that findPublishedProperty finds, then a
 * dynamic property, then "Name" as the object name. Reading turns the value into text through
 * enumText or variantText. Writing parses the text for the declared type through valueFor and its
 * helpers, while a dynamic property takes the text as it is.
 */
#include "script/publishedtext.h"

#include "text/casefold.h"
#include "text/numbers.h"
#include "text/strings.h"

#include <QLocale>
#include <QMetaEnum>

namespace vrl::script {

namespace {

bool isNameProperty(const QString &name)
{
    return sameText(name, QStringLiteral("Name"));
}

// Returns the name as the object stores it, so property() and setProperty() get its exact spelling
// even when the script wrote "caption" for "Caption".
std::optional<QByteArray> dynamicPropertyName(const QObject *object, const QString &name)
{
    for (const QByteArray &dynamic : object->dynamicPropertyNames())
        if (sameText(QString::fromLatin1(dynamic), name))
            return dynamic;
    return std::nullopt;
}

QString enumText(const QMetaEnum &e, int value)
{
    if (e.isFlag())   // a set as the class library gives it: "akLeft,akTop"
        return QString::fromLatin1(e.valueToKeys(value)).replace(u'|', u',');
    const char *key = e.valueToKey(value);
    return key ? QString::fromLatin1(key) : QString::number(value);
}

// The value of an element by name or by number; none for a name or a number the type lacks (a
// set takes any bits).
std::optional<int> enumValue(const QMetaEnum &e, const QString &text)
{
    // A number is tried first. A set takes any bits, so "5" fits every set, while an enumeration
    // takes it only when one of its keys has that value.
    if (const auto number = tryStrToInt(text)) {
        if (!e.isFlag() && !e.valueToKey(*number))
            return std::nullopt;
        return *number;
    }
    if (!e.isFlag()) {
        for (int i = 0; i < e.keyCount(); ++i)
            if (sameText(QString::fromLatin1(e.key(i)), text.trimmed()))
                return e.value(i);
        return std::nullopt;
    }
    // A set as the class library writes it: "[akLeft,akTop]" or without brackets.
    QString members = text.trimmed();
    // Example: "[akLeft, akTop]" ORs the two key values and "[]" gives 0, the empty set. A single
    // unknown member makes the whole text fail.
    if (members.startsWith(u'[') && members.endsWith(u']'))
        members = members.mid(1, members.size() - 2);
    int value = 0;
    for (const QString &member : members.split(u',', Qt::SkipEmptyParts)) {
        bool found = false;
        for (int i = 0; i < e.keyCount() && !found; ++i)
            if (sameText(QString::fromLatin1(e.key(i)), member.trimmed())) {
                value |= e.value(i);
                found = true;
            }
        if (!found)
            return std::nullopt;
    }
    return value;
}

std::optional<double> numberFromText(const QString &text)
{
    QString dotted = text;
    // With a system decimal point of ',', "3,5" becomes "3.5" before parsing; a text already
    // written with '.' passes unchanged.
    dotted.replace(QLocale::system().decimalPoint(), QStringLiteral("."));
    return tryStrToFloat(dotted);
}

std::optional<bool> boolFromText(const QString &text)
{
    const QString t = text.trimmed();
    // Case does not matter, so "true" and "FALSE" both fit. A number fits as nonzero or zero, so
    // "2" is true; any other text, such as "yes", fits nothing.
    if (sameText(t, QStringLiteral("True")))
        return true;
    if (sameText(t, QStringLiteral("False")))
        return false;
    if (const auto number = tryStrToInt(t))
        return *number != 0;
    return std::nullopt;
}

// The text converted to the property's type; an invalid variant when it does not fit.
QVariant valueFor(const QMetaProperty &p, const QString &text)
{
    if (p.isEnumType()) {
        const auto v = enumValue(p.enumerator(), text);
        return v ? QVariant(*v) : QVariant();
    }
    switch (p.metaType().id()) {
    case QMetaType::Bool: {
        const auto v = boolFromText(text);
        return v ? QVariant(*v) : QVariant();
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short: {
        // Every integer kind is parsed as a 64-bit number and handed over as qlonglong; fitting it
        // to the property's own width is left to the property's write.
        const auto v = tryStrToInt64(text);
        return v ? QVariant(qlonglong(*v)) : QVariant();
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const auto v = numberFromText(text);
        return v ? QVariant(*v) : QVariant();
    }
    case QMetaType::QString:
        return text;
    case QMetaType::QStringList:
        return splitLines(text);
    default:
        return {};   // pictures, fonts, objects: no text form here
    }
}

} // namespace

std::optional<QMetaProperty> findPublishedProperty(const QObject *object, const QString &name)
{
    if (!object)
        return std::nullopt;
    // The most derived declaration first: a published "Cursor" or "Font" before Qt's own
    // "cursor" and "font".
    const QMetaObject *meta = object->metaObject();
    for (int i = meta->propertyCount() - 1; i >= 0; --i) {
        const QMetaProperty p = meta->property(i);
        if (sameText(QString::fromLatin1(p.name()), name))
            return p;
    }
    return std::nullopt;
}

QString variantText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return floatToStr(value.toDouble());
    case QMetaType::QStringList:
        return joinLines(value.toStringList());
    default:
        return value.toString();
    }
}

bool propertyText(QObject *object, const QString &name, QString &value)
{
    if (const auto p = findPublishedProperty(object, name)) {
        const QVariant v = p->read(object);
        // Enumerations are read as int and named by enumText, so a set reads as "akLeft,akTop"
        // rather than as a number.
        value = p->isEnumType() ? enumText(p->enumerator(), v.toInt()) : variantText(v);
        return true;
    }
    if (const auto dynamic = dynamicPropertyName(object, name)) {
        value = variantText(object->property(dynamic->constData()));
        return true;
    }
    if (isNameProperty(name)) {
        value = object->objectName();
        return true;
    }
    return false;
}

bool setPropertyText(QObject *object, const QString &name, const QString &text)
{
    if (const auto p = findPublishedProperty(object, name)) {
        // A declared but read-only property ends the lookup with false; the dynamic-property and
        // Name fallbacks are not tried.
        if (!p->isWritable())
            return false;
        const QVariant v = valueFor(*p, text);
        // False when the text does not fit the type (an invalid variant) or when Qt refuses the
        // write.
        return v.isValid() && p->write(object, v);
    }
    if (const auto dynamic = dynamicPropertyName(object, name)) {
        object->setProperty(dynamic->constData(), text);
        return true;
    }
    if (isNameProperty(name)) {
        object->setObjectName(text);
        return true;
    }
    return false;
}

} // namespace vrl::script
