/*
 * Builds the updater's settings from the program path and command line plus vrlUpdate.ini in the
 * program's folder, with the defaults for missing keys.
 */
#include "updater/settings.h"

#include "platform/inifile.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vrl::updater {

UpdaterSettings UpdaterSettings::forApplication()
{
    return load(QCoreApplication::applicationFilePath(), QCoreApplication::arguments());
}

UpdaterSettings UpdaterSettings::load(const QString &programFile, const QStringList &arguments)
{
    UpdaterSettings s;
    s.programFile = programFile;
    s.appDir = withTrailingSlash(QFileInfo(programFile).absolutePath());
    s.arguments = arguments;
    const IniFile ini(s.appDir + QStringLiteral("vrlUpdate.ini"));
    // The trailing slash lets callers append "updates/..." directly.
    s.baseUrl = withTrailingSlash(ini.readString(QStringLiteral("Update"), QStringLiteral("BaseUrl"), kDefaultBaseUrl));
    s.agent = ini.readString(QStringLiteral("Update"), QStringLiteral("Agent"), kDefaultAgent);
    const QString designer = qEnvironmentVariable("VRL_DESIGNER_PROGRAM");
    // A value isPlainName rejects leaves the default name.
    if (isPlainName(designer))
        s.designerProgram = designer;
    return s;
}

} // namespace vrl::updater
