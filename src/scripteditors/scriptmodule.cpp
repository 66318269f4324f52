/*
 * Finds the extension modules of a project and asks one module what it offers. QueryScriptModule
 * loads the library and refuses any file other than the one asked for. It then resolves the four
 * text exports and calls them only when all four are present. It copies their texts before
 * unloading, and the error field names the first failure found.
 */
#include "scripteditors/scriptmodule.h"

#include "platform/paths.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/strings.h"

#include <QFileInfo>
#include <QLibrary>

namespace vrl {

namespace {

using TextExport = const char *(*)();

QString callText(TextExport fn)
{
    // A null return reads as an empty text, which for InfoFunc or InfoProc means "offers nothing".
    const char *text = fn();
    return text ? fromCp1251(QByteArray(text)) : QString();
}

} // namespace

QStringList ListScriptModules(const QString &projectDir)
{
    // The folder name is matched in any case, so "package" or "PACKAGE" are found as well.
    const QString folder = resolveCaseInsensitive(projectDir, QStringLiteral("Package"));
    QStringList modules;
    for (const QString &name : sortedEntries(folder, QDir::Files | QDir::Hidden | QDir::System))
        if (endsWithText(name, QStringLiteral(".dll")))
            modules << name;
    return modules;
}

ScriptModuleInfo QueryScriptModule(const QString &path, const QString &name)
{
    ScriptModuleInfo info;
    QLibrary library(path);
    // QLibrary tries other names when the exact one fails; only this very file may load.
    const QString expected = QFileInfo(path).canonicalFilePath();
    if (!library.load()) {
        info.error = QStringLiteral("can't loading ") + name;
        return info;
    }
    if (expected.isEmpty() || QFileInfo(library.fileName()).canonicalFilePath() != expected) {
        library.unload();
        info.error = QStringLiteral("can't loading ") + name;
        return info;
    }
    const auto infoFunc = TextExport(library.resolve("InfoFunc"));
    const auto infoProc = TextExport(library.resolve("InfoProc"));
    const auto nameProc = TextExport(library.resolve("NameProc"));
    const auto nameFunc = TextExport(library.resolve("NameFunc"));
    // The exports are checked in a fixed order and only the first missing one is reported.
    if (!infoFunc)
        info.error = QStringLiteral("Can't found Function InfoFunc:PChar");
    else if (!infoProc)
        info.error = QStringLiteral("Can't found Function InfoProc:PChar");
    else if (!nameProc)
        info.error = QStringLiteral("Can't found Function NameProc:PChar");
    else if (!nameFunc)
        info.error = QStringLiteral("Can't found Function NameFunc:PChar");
    if (info.error.isEmpty()) {
        // The texts live in the module: copied before it goes.
        info.offersFunctions = !callText(infoFunc).isEmpty();
        // The name list is fetched only when the matching info text is not empty, so the lists
        // stay empty otherwise.
        if (info.offersFunctions)
            info.functions = splitLines(callText(nameFunc));
        info.offersCommands = !callText(infoProc).isEmpty();
        if (info.offersCommands)
            info.commands = splitLines(callText(nameProc));
    }
    // The library is unloaded on every path after a successful load, including when an export is
    // missing.
    library.unload();
    return info;
}

} // namespace vrl
