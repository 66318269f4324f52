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

void ReplaceConstants(QStringList &lines, const BuildConstants &constants)
{
    // Names are replaced in code only. Text in back quotes and raw text after "[]" is the
    // user's: only a placeholder that is no name (<Prog_Dir>) is replaced there. Text in
    // double or single quotes and comments are left whole.
    const std::vector<script::SourceKind> kinds = script::ReadSourceKinds(joinLines(lines));
    qsizetype at = 0;
    for (QString &line : lines) {
        QString result;
        for (qsizetype start = 0; start < line.size();) {
            const script::SourceKind kind = kinds[size_t(at + start)];
            qsizetype end = start + 1;
            while (end < line.size() && kinds[size_t(at + end)] == kind)
                ++end;
            const QString run = line.mid(start, end - start);
            switch (kind) {
            case script::SourceKind::Code: result += replaceConstantNames(run, constants, false); break;
            case script::SourceKind::BackQuoted:
            case script::SourceKind::Raw: result += replaceConstantNames(run, constants, true); break;
            case script::SourceKind::Quoted:
            case script::SourceKind::Comment: result += run; break;
            }
            start = end;
        }
        at += line.size() + 2;   // the line and its CR LF
        line = result;
    }
}

QString ReplaceConstants(const QString &line, const BuildConstants &constants)
{
    QStringList lines{line};
    ReplaceConstants(lines, constants);
    return lines.constFirst();
}

void ReplaceEnvironmentFolders(QStringList &lines, const EnvironmentFolders &folders)
{
    const qsizetype count = qMin(folders.names.size(), folders.paths.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString &name = folders.names.at(i);
        if (name.isEmpty())
            continue;
        // In double or single quotes the path keeps its doubled backslash; elsewhere it has
        // single ones. The user's own text around it stays as written.
        const QString head = QStringLiteral("[]$Prog_Dir$\\") + folders.dataFolderName;
        const QString tail = lastPathElement(folders.paths.at(i)) + u'\\';
        const QString plain = head + u'\\' + tail;
        const QString quoted = head + QStringLiteral("\\\\") + tail;
        std::vector<script::SourceKind> kinds;
        qsizetype at = 0;
        for (QString &line : lines) {
            qsizetype found = indexOfText(name, line);
            if (found >= 0 && kinds.empty())
                kinds = script::ReadSourceKinds(joinLines(lines));
            QString result;
            qsizetype from = 0;
            for (; found >= 0; found = indexOfText(name, line, from)) {
                result += QStringView(line).mid(from, found - from);
                result += kinds[size_t(at + found)] == script::SourceKind::Quoted ? quoted : plain;
                from = found + name.size();
            }
            at += line.size() + 2;   // in the text read before this folder's replacements
            if (from > 0)
                line = result + line.mid(from);
        }
    }
}

QString ReplaceEnvironmentFolders(const QString &line, const EnvironmentFolders &folders)
{
    QStringList lines{line};
    ReplaceEnvironmentFolders(lines, folders);
    return lines.constFirst();
}

void PrepareBuildCodeList(QStringList &lines)
{
    ReplaceConstants(lines, BuildConstantsOfRun());
    ReplaceEnvironmentFolders(lines, ProjectEnvironmentFolders());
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
