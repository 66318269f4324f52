/*
 * Sets up an ExeBuilder for a project folder on disk. Temp/Project.cfg gives the compile settings,
 * plugins, skin name and always-to-add list, Project.vlnpr gives the form names, and
 * Temp/Project.ico gives the icon. Each file is found in any case. builderForProjectFolder also
 * sets the global MagicQuotes, so calling it changes state beyond the builder it returns.
 */
#include "builder/projectbuild.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "text/strings.h"

#include <QFileInfo>

namespace vrl {

CompileSettings compileSettingsOf(const ProjectSettings &settings)
{
    CompileSettings s;
    s.autorunInf = settings.Compil.AutorunINF;
    s.showError = settings.Compil.ShowError;
    s.notAddNoFixResource = settings.Compil.NotAddNoFixResource;
    // The level is clamped to 0..3, so a stored 5 becomes 3 and -1 becomes 0.
    s.upxLevel = qBound(0, settings.Compil.UpxLevel, 3);
    s.upx = settings.Compil.Upx;
    s.menuStyle = settings.Compil.MenuStyle;
    return s;
}

QStringList readFormList(const QString &projectDir)
{
    const QString file = resolveCaseInsensitive(projectDir, kProjectFormListFile);
    QStringList forms;
    if (!QFileInfo(file).isFile())
        return forms;
    // Lines are kept trimmed, and lines that are blank after trimming are dropped.
    for (const QString &line : readProjectFormList(file))
        if (!trim(line).isEmpty())
            forms.append(trim(line));
    return forms;
}

QByteArray readProjectIcon(const QString &projectDir)
{
    const QString file = resolveCaseInsensitive(projectDir, QStringLiteral("Temp/Project.ico"));
    return QFileInfo(file).isFile() ? readFileBytes(file) : QByteArray();
}

ExeBuilder builderForProjectFolder(const QString &projectDir, const QString &programDir)
{
    const ProjectSettings settings = readProjectConfigFile(
        resolveCaseInsensitive(projectDir, QStringLiteral("Temp/Project.cfg")));
    ExeBuilder builder;
    builder.settings = compileSettingsOf(settings);
    builder.projectIcon = readProjectIcon(projectDir);
    builder.context.programDir = programDir;
    builder.context.projectDir = projectDir;
    builder.context.runtimeModulePath = resolveCaseInsensitive(programDir, QStringLiteral("Run.dll"));
    builder.context.projectPlugins = settings.Plugins;
    builder.context.projectSkinName = settings.InfoFile.SkinName;
    builder.context.alwaysToAddList = settings.AlwaysToAdd;
    builder.context.formNames = readFormList(projectDir);
    // This is a process-wide global that keeps the project's value after the call returns.
    MagicQuotes = settings.Compil.MagicQuites;
    return builder;
}

} // namespace vrl
