#include "designer/published.h"

#include <QMetaProperty>

namespace vrl {

bool hasPublishedProperty(const QObject *object, const char *name)
{
    return object && object->metaObject()->indexOfProperty(name) >= 0;
}

bool setPublishedProperty(QObject *object, const QString &name, const QVariant &value)
{
    const QByteArray key = name.toLatin1();
    if (!hasPublishedProperty(object, key.constData()))
        return false;
    return object->setProperty(key.constData(), value);
}

int componentTag(const QObject *object)
{
    return object ? object->property("Tag").toInt() : 0;
}

bool hasTag(const QObject *object)
{
    return object && object->property("Tag").isValid();
}

} // namespace vrl
