#include "builder/prebuild.h"

#include "builder/buildglobals.h"
#include "common/sytax.h"
#include "platform/paths.h"
#include "projectfiles/virtualinifile.h"
#include "text/casefold.h"

#include <QFileInfo>

#include <optional>

namespace vrl {

namespace {

QString &buildProgramDir()
{
    static QString dir;
    return dir;
}

CodeListHook &buildHook()
{
    static CodeListHook hook;
    return hook;
}

std::optional<BuildConstants> &constantsOfRun()
{
    static std::optional<BuildConstants> constants;
    return constants;
}

} // namespace

QString BuildContext::projectResDir() const
{
    return withTrailingSlash(joinPath(projectDir, QStringLiteral("Res")));
}

void SetBuildProgramDir(const QString &programDir)
{
    buildProgramDir() = programDir;
}

BuildConstants loadBuildConstants(const QString &programDir)
{
    BuildConstants constants;
    const QString file = resolveCaseInsensitive(programDir, QStringLiteral("Temples/Consts.lst"));
    if (!QFileInfo(file).isFile())
        return constants;
    TVirtualIniFile ini;
    ini.loadFromFile(file);
    constants.consts = ReadIniList(ini, QStringLiteral("Consts"), QString());
    constants.vals = ReadIniList(ini, QStringLiteral("Vals"), QString());
    return constants;
}

const BuildConstants &BuildConstantsOfRun()
{
    auto &constants = constantsOfRun();
    if (!constants)
        constants = loadBuildConstants(buildProgramDir());
    return *constants;
}

void ResetBuildConstants()
{
    constantsOfRun().reset();
}

QString ReplaceConstants(const QString &line, const BuildConstants &constants)
{
    QString result = line;
    const qsizetype count = qMin(constants.consts.size(), constants.vals.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (constants.consts.at(i).isEmpty())
            continue;
        result = ReplaceOutsideQuotes(result, constants.consts.at(i), upperCaseAscii(constants.vals.at(i)));
    }
    return result;
}

QString ReplaceEnvironmentFolders(const QString &line, const EnvironmentFolders &folders)
{
    QString result = line;
    const qsizetype count = qMin(folders.names.size(), folders.paths.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString path = QStringLiteral("[]$Prog_Dir$\\") + folders.dataFolderName + QStringLiteral("\\\\")
            + lastPathElement(folders.paths.at(i)) + u'\\';
        result = ReplaceAllText(result, folders.names.at(i), path);
        result = ReplaceOutsideQuotes(result, QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    return result;
}

void PrepareBuildCodeList(QStringList &lines)
{
    const BuildConstants &constants = BuildConstantsOfRun();
    const EnvironmentFolders &folders = ProjectEnvironmentFolders();
    for (QString &line : lines)
        line = ReplaceEnvironmentFolders(ReplaceConstants(line, constants), folders);
}

void SetPrepareBuildCodeList(CodeListHook hook)
{
    buildHook() = std::move(hook);
}

void RunPrepareBuildCodeList(QStringList &lines)
{
    if (buildHook())
        buildHook()(lines);
}

void InstallBuildPrePass(const QString &programDir)
{
    SetBuildProgramDir(programDir);
    SetPrepareBuildCodeList(PrepareBuildCodeList);
}

} // namespace vrl
