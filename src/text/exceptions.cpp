/*
 * Builds the user-visible messages of failed number conversions and of bad or duplicate component
 * names by putting the given text into each template's %1.
 */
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
    return QStringLiteral("\"%1\" - недопустимое имя компонента").arg(name);
}

QString duplicateComponentNameMessage(const QString &name)
{
    return QStringLiteral("Компонент с именем %1 уже существует").arg(name);
}

} // namespace vrl
