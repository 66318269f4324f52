/*
 * Reads what a build needs from a project folder: the settings in Temp/Project.cfg, the form list
 * in Project.vlnpr and the icon in Temp/Project.ico. Each name is resolved without regard to case,
 * and a missing file gives defaults or an empty result, never an error.
 */
#include "build/projectcfgreader.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "projectfiles/virtualinifile.h"
#include "text/cp1251.h"
#include "text/strings.h"

#include <QFileInfo>

namespace vrl {

ProjectBuildSettings readBuildSettings(const QString &projectDir)
{
    ProjectBuildSettings s;
    TVirtualIniFile ini;
    const QString file = resolveCaseInsensitive(projectDir, QStringLiteral("Temp/Project.cfg"));
    // If the file is absent, the ini stays empty, so every read below returns its given default.
    if (QFileInfo(file).isFile())
        ini.loadFromFile(file);
    const QString compil = QStringLiteral("Compil");
    s.compil.autorunInf = ini.readBool(compil, QStringLiteral("Autorun.INF"), false);
    s.compil.showError = ini.readBool(compil, QStringLiteral("ShowError"), true);
    s.compil.notAddNoFixResource = ini.readBool(compil, QStringLiteral("NotAddNoFixResource"), true);
    // The stored level is clamped to 0..3, so 5 becomes 3 and -1 becomes 0.
    s.compil.upxLevel = qBound(0, ini.readInteger(compil, QStringLiteral("UpxLevel"), 0), 3);
    s.compil.upx = ini.readBool(compil, QStringLiteral("Upx"), false);
    s.compil.menuStyle = ini.readBool(compil, QStringLiteral("MenuStyle"), false);
    s.magicQuotes = ini.readBool(compil, QStringLiteral("MagicQuites"), true);
    s.skinName = ini.readString(QStringLiteral("InfoFile"), QStringLiteral("SkinName"), QString());
    s.alwaysToAdd = ReadIniList(ini, QStringLiteral("AlwaysToAdd"), QString());
    s.plugins = ReadIniList(ini, QStringLiteral("Plugins"), QString());
    return s;
}

QStringList readFormList(const QString &projectDir)
{
    const QString file = resolveCaseInsensitive(projectDir, QStringLiteral("Project.vlnpr"));
    QStringList forms;
    if (!QFileInfo(file).isFile())
        return forms;
    // The file is decoded from CP1251, and each line is trimmed before the blank check, so
    // whitespace-only lines are skipped too.
    for (const QString &line : splitLines(fromCp1251(readFileBytes(file))))
        if (!trim(line).isEmpty())
            forms.append(trim(line));
    return forms;
}

QByteArray readProjectIcon(const QString &projectDir)
{
    const QString file = resolveCaseInsensitive(projectDir, QStringLiteral("Temp/Project.ico"));
    // An empty array also comes back when the path exists but is not a regular file.
    return QFileInfo(file).isFile() ? readFileBytes(file) : QByteArray();
}

} // namespace vrl
