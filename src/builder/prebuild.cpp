#include "builder/prebuild.h"

#include "builder/buildglobals.h"
#include "platform/paths.h"
#include "projectfiles/virtualinifile.h"
#include "script/preprocessor.h"
#include "text/casefold.h"
#include "text/strings.h"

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

// A letter, a digit, "_" or "$": a character that continues a name. A variable begins with "$".
bool continuesName(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// A constant that begins or ends like a name (mtInfo, VK_F1) is a name; one that does neither
// (<Prog_Dir>) is a placeholder.
bool isNameConstant(const QString &constant)
{
    return continuesName(constant.front()) || continuesName(constant.back());
}

// Whether the name stands at text[at], any case.
bool standsAt(const QString &text, qsizetype at, const QString &name)
{
    if (name.isEmpty() || at + name.size() > text.size())
        return false;
    for (qsizetype k = 0; k < name.size(); ++k) {
        if (upperChar(text.at(at + k)) != upperChar(name.at(k)))
            return false;
    }
    return true;
}

// Whether the constant at text[at] stands as a whole name: an end of it that is part of a name
// touches no other character of a name.
bool standsAlone(const QString &text, qsizetype at, const QString &name)
{
    const qsizetype end = at + name.size();
    if (continuesName(name.front()) && at > 0 && continuesName(text.at(at - 1)))
        return false;
    return !(continuesName(name.back()) && end < text.size() && continuesName(text.at(end)));
}

// The constant that stands at text[at] where the compiler reads `kind`.
qsizetype constantAt(const BuildConstants &constants, const QString &text, qsizetype at,
                     script::TextKind kind, QString &with)
{
    if (script::isLiteralText(kind))
        return 0;
    const bool placeholdersOnly = kind != script::TextKind::Code;
    const qsizetype count = qMin(constants.consts.size(), constants.vals.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString &name = constants.consts.at(i);
        if (!standsAt(text, at, name) || (placeholdersOnly && isNameConstant(name)) || !standsAlone(text, at, name))
            continue;
        with = upperCaseAscii(constants.vals.at(i));
        return name.size();
    }
    return 0;
}

// The environment folder whose name stands at text[at] where the compiler reads `kind`: its
// copy's path, written for that place (envFolderPathInScript).
qsizetype folderAt(const EnvironmentFolders &folders, const QString &text, qsizetype at,
                   script::TextKind kind, QString &with)
{
    const qsizetype count = qMin(folders.names.size(), folders.paths.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString &name = folders.names.at(i);
        if (!standsAt(text, at, name))
            continue;
        const QChar next = at + name.size() < text.size() ? text.at(at + name.size()) : QChar();
        with = envFolderPathInScript(folders, int(i), kind, next);
        return name.size();
    }
    return 0;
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

script::ScriptNames BuildScriptNames(const BuildConstants &constants, const EnvironmentFolders &folders)
{
    script::ScriptNames names;
    names.source = [folders](const QString &text, qsizetype at, script::TextKind kind, QString &with) {
        return folderAt(folders, text, at, kind, with);
    };
    names.statements = [constants](const QString &text, qsizetype at, script::TextKind kind, QString &with) {
        return constantAt(constants, text, at, kind, with);
    };
    return names;
}

void PrepareBuildCodeList(QStringList &lines)
{
    script::PreprocessScript(lines, BuildScriptNames(BuildConstantsOfRun(), ProjectEnvironmentFolders()));
}

void SetPrepareBuildCodeList(CodeListHook hook)
{
    buildHook() = std::move(hook);
}

void RunPrepareBuildCodeList(QStringList &lines)
{
    if (buildHook())
        buildHook()(lines);
    else
        script::PreprocessScript(lines);
}

void InstallBuildPrePass(const QString &programDir)
{
    SetBuildProgramDir(programDir);
    SetPrepareBuildCodeList(PrepareBuildCodeList);
}

} // namespace vrl
