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

// A letter, a digit, "_" or "$": a character that continues a name. A variable begins with "$".
bool continuesName(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Where the constant stands in the text as a whole name, from `from` on: an end of the constant
// that is part of a name touches no other character of a name. -1 when it does not stand there.
qsizetype indexOfWholeName(const QString &text, const QString &name, qsizetype from)
{
    const bool checkHead = continuesName(name.front());
    const bool checkTail = continuesName(name.back());
    for (qsizetype at = indexOfText(name, text, from); at >= 0; at = indexOfText(name, text, at + 1)) {
        const qsizetype end = at + name.size();
        if (checkHead && at > 0 && continuesName(text.at(at - 1)))
            continue;
        if (checkTail && end < text.size() && continuesName(text.at(end)))
            continue;
        return at;
    }
    return -1;
}

// A constant that begins or ends like a name (mtInfo, VK_F1) is a name; one that does neither
// (<Prog_Dir>) is a placeholder.
bool isNameConstant(const QString &constant)
{
    return continuesName(constant.front()) || continuesName(constant.back());
}

// Each constant, any case, standing as a whole name in the text replaced by its value
// upper-cased (a to z only); with `placeholdersOnly`, only the constants that are no names.
QString replaceConstantNames(const QString &text, const BuildConstants &constants, bool placeholdersOnly)
{
    QString result = text;
    const qsizetype count = qMin(constants.consts.size(), constants.vals.size());
    for (qsizetype i = 0; i < count && !result.isEmpty(); ++i) {
        const QString &name = constants.consts.at(i);
        if (name.isEmpty() || (placeholdersOnly && isNameConstant(name)))
            continue;
        const QString value = upperCaseAscii(constants.vals.at(i));
        QString out;
        qsizetype from = 0;
        for (qsizetype at = indexOfWholeName(result, name, 0); at >= 0; at = indexOfWholeName(result, name, from)) {
            out += QStringView(result).mid(from, at - from);
            out += value;
            from = at + name.size();
        }
        if (from > 0) {
            out += QStringView(result).mid(from);
            result = out;
        }
    }
    return result;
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
    // Text in back quotes is what the user wrote: no name is replaced there, only a placeholder
    // such as <Prog_Dir>, as in the rest of the line. Text in double or single quotes is left
    // whole; the inside of a quote that is never closed counts as unquoted.
    QString result;
    QString chunk;
    QChar quote;
    for (const QChar c : line) {
        if (quote.isNull() && (c == u'"' || c == u'\'' || c == u'`')) {
            result += replaceConstantNames(chunk, constants, false);
            quote = c;
        } else if (c == quote) {
            result += quote == u'`' ? replaceConstantNames(chunk, constants, true) : chunk;
            quote = QChar();
        } else {
            chunk += c;
            continue;
        }
        chunk.clear();
        result += c;
    }
    return result + replaceConstantNames(chunk, constants, false);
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
