#include "text/exceptions.h"

namespace vrl {

QString invalidIntegerMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

QString invalidFloatMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

QString invalidComponentNameMessage(const QString &name)
{
    return QStringLiteral("\"%1\" is not a valid component name").arg(name);
}

QString duplicateComponentNameMessage(const QString &name)
{
    return QStringLiteral("A component named %1 already exists").arg(name);
}

} // namespace vrl
