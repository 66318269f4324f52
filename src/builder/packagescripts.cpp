#include "builder/packagescripts.h"

#include "builder/exestream.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "script/preprocessor.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QFileInfo>

namespace vrl {

QStringList compiledScript(const QString &file)
{
    QStringList lines = splitLines(fromCp1251(readFileBytes(file)));
    script::PreprocessScript(lines);
    return lines;
}

QString packageFolder(const QString &programDir, const QString &package)
{
    if (!isPlainName(package))
        return {};
    const QString plugins = resolveCaseInsensitive(programDir, QStringLiteral("plugins"));
    const QString folder = resolveCaseInsensitive(plugins, package);
    return QFileInfo(folder).isDir() ? folder : QString();
}

namespace {

// The compiled file beside the script, when it is not what the script gives now. It is only a
// copy for those who look: nothing reads it back, so a write that fails loses nothing.
void refreshCompiledFile(const QString &folder, const QString &name, const QByteArray &lines)
{
    const QString file = resolveCaseInsensitive(folder, name);
    const QFileInfo info(file);
    if (info.isFile() && readFileBytes(file) == lines)
        return;
    if (!QFileInfo(folder).isWritable() || info.isSymLink() || (info.exists() && !info.isWritable()))
        return;
    try {
        writeFileAtomically(file, lines);
    } catch (const Exception &) {
    }
}

} // namespace

QList<CompiledPackageScript> compiledPackageScripts(const QString &folder)
{
    QList<CompiledPackageScript> compiledScripts;
    for (const QString &script : sortedEntries(folder, QDir::Files, {QStringLiteral("*.vlnsc")})) {
        const qsizetype dot = script.lastIndexOf(u'.');
        const QString base = dot >= 0 ? script.left(dot) : script;
        const QString name = base + QStringLiteral(".vlnscc");
        const QByteArray lines = stringListBytes(compiledScript(joinPath(folder, script)));
        refreshCompiledFile(folder, name, lines);
        compiledScripts.append({name, lines});
    }
    return compiledScripts;
}

} // namespace vrl
