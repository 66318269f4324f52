/*
 * Finds a language's property list file and reads its numbered entries into parallel lists of
 * names and descriptions.
 */
#include "scripteditors/propertylist.h"

#include "platform/inifile.h"
#include "platform/paths.h"

namespace vrl {

QString PropertyListFile(const QString &programDir, const QString &languageName, const QString &file)
{
    // For example, file "TVLNButton" maps to Language/<language>/Inspector/TVLNButton.ini.
    return resolveCaseInsensitive(programDir, QStringLiteral("Language/%1/Inspector/%2.ini").arg(languageName, file));
}

PropertyList ReadPropertyList(const QString &path)
{
    PropertyList list;
    const IniFile ini(path);
    // Stops at the first gap: keys 0, 1 and 3 give two entries. A missing description adds an
    // empty string, so both lists keep the same length.
    for (int i = 0;; ++i) {
        const QString key = QString::number(i);
        const QString name = ini.readString(QStringLiteral("main"), key, QString());
        if (name.isEmpty())
            break;
        list.names << name;
        list.descriptions << ini.readString(QStringLiteral("about"), key, QString());
    }
    return list;
}

} // namespace vrl
