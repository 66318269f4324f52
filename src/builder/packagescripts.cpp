#include "builder/packagescripts.h"

#include "builder/exestream.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "script/preprocessor.h"
#include "text/cp1251.h"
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

QList<CompiledPackageScript> compiledPackageScripts(const QString &folder)
{
    QList<CompiledPackageScript> compiledFiles;
    for (const QString &script : sortedEntries(folder, QDir::Files, {QStringLiteral("*.vlnsc")})) {
        const qsizetype dot = script.lastIndexOf(u'.');
        const QString base = dot >= 0 ? script.left(dot) : script;
        const QString name = base + QStringLiteral(".vlnscc");
        const QString compiled = resolveCaseInsensitive(folder, name);
        if (!QFileInfo(compiled).isFile())
            writeFileAtomically(compiled, stringListBytes(compiledScript(joinPath(folder, script))));
        compiledFiles.append({name, compiled});
    }
    return compiledFiles;
}

} // namespace vrl
