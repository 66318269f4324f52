/*
 * Wraps one script engine for a host program. The constructor builds the engine, defines the
 * registry-root constants, makes the engine current and registers FindFiles. After that the host
 * sets Script and BaseFolder, calls Compile, then Run. Run copies the script and folder into the
 * engine on every call, so changes made between runs take effect. FindFiles is a host routine that
 * fills a script array with file names found by a mask.
 */
#include "script/tvlnscript.h"

#include "platform/paths.h"
#include "platform/shellfiles.h"
#include "script/loopblocks.h"
#include "text/exceptions.h"

#include <QFileInfo>

namespace vrl::script {

TVLNScript::TVLNScript(ScriptHost *host) : m_engine(std::make_unique<ScriptEngine>(host))
{
    // SetConst writes to m_engine directly, so the roots can be defined before this engine becomes
    // current.
    DefineRegistryRoots();
    makeCurrent();
    RegisterFunction(QStringLiteral("FindFiles"), FindFiles, {256, 1004, 256});
}

TVLNScript::~TVLNScript() = default;   // the engine goes with its component, and only it

void TVLNScript::makeCurrent()
{
    setCurrentEngine(m_engine.get());
}

void TVLNScript::RegisterFunction(const QString &name, HostRoutine callback, const ParamKinds &kinds)
{
    m_engine->RegisterHostFunction(name, std::move(callback), kinds);
}

void TVLNScript::RegisterValueFunction(const QString &name, HostRoutine callback, const ParamKinds &kinds)
{
    m_engine->RegisterHostValueFunction(name, std::move(callback), kinds);
}

void TVLNScript::SetConst(const QString &name, const QVariant &value)
{
    m_engine->SetConst(name, VariantToString(value));
}

void TVLNScript::DefineRegistryRoots()
{
    static const char *const roots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                        "HKEY_USERS", "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG",
                                        "HKEY_DYN_DATA"};
    // The roots get consecutive handles in array order: HKEY_CLASSES_ROOT gets 2147483648,
    // HKEY_CURRENT_USER 2147483649, and so on. Each is stored as its text through VariantToString.
    quint32 handle = 2147483648u;
    for (const char *root : roots)
        SetConst(QString::fromLatin1(root), QVariant::fromValue<quint32>(handle++));
}

void TVLNScript::Compile()
{
    CompileRefusingEndlessLoops(Script);
}

void FindFiles(HostCall &call)
{
    // Without an array in the second argument nothing is listed and nothing is cleared.
    const auto array = call.args.value(1).value<ArrayArg>().array;
    if (!array)
        return;
    const QString mask = fromStoredPath(call.args.value(0).toString());
    // Cleared before any listing, so a walk that gives up by throwing leaves the array empty, not
    // with its old lines.
    array->setLines({});
    // A missing third argument reads as empty text, which takes the recursive branch: subfolders
    // are included unless FALSE or 0 is passed.
    const QString subfolders = call.args.value(2).toString().trimmed().toUpper();
    if (subfolders == QLatin1String("FALSE") || subfolders == QLatin1String("0")) {
        // The mask's own folder only: its subfolders are never entered, however full.
        QStringList names;
        for (const QString &path : entriesMatching(mask, QDir::Files))
            names.append(QFileInfo(path).fileName());
        array->setLines(names);
        return;
    }
    const QFileInfo info(mask);
    // Subfolders included, links not followed, names only. A disc's files are far fewer than
    // the limit; a search from the root of this system's whole file system stops at it.
    const auto paths = listFilesRecursiveWithin(info.path(), {info.fileName()}, kFindFilesLimit);
    if (!paths)
        throw Exception(QStringLiteral("FindFiles: в папке «%1» и её вложенных папках больше %2 файлов и папок; "
                                       "укажите папку ближе к нужным файлам")
                            .arg(info.path())
                            .arg(kFindFilesLimit));
    QStringList names;
    // Only names are kept, so equal names from different subfolders each appear as their own line.
    for (const QString &path : *paths)
        names.append(QFileInfo(path).fileName());
    array->setLines(names);
}

void TVLNScript::Run(int startLine, int endLine, QString &result)
{
    // With no lines or no executor, result is left as the caller passed it.
    if (Script.isEmpty() || !m_engine->blockExecutor)
        return;
    // This engine is made current for the free routines while the script runs.
    CurrentEngineScope current(*m_engine);
    m_engine->baseFolder = BaseFolder;
    m_engine->SourceLines = Script;
    m_engine->LoadCompiledLines();
    try {
        int status = 0;
        // The status the executor reports is local and not passed on.
        m_engine->blockExecutor(status, startLine, endLine, false, true, result);
    } catch (const std::exception &) {
        // Nothing that leaves the executor reaches the host.
    }
}

} // namespace vrl::script
