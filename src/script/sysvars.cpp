/*
 * Gives every new scope its system variables, in three kinds. Computed text and arrays are
 * registered as callbacks on the engine that ask the host when read. Fixed texts are worked out
 * once here and stored as plain cells. Platform values that cannot change go through the engine's
 * platformValue cache under a text key, so each is asked of the host once per engine however often
 * scopes are rebuilt. Every callback captures the scope's engine by reference, so the engine must
 * outlive the scope.
 */
#include "script/sysvars.h"

#include "script/engine.h"
#include "script/varlist.h"

namespace vrl::script {

// Built once on first call; the list order is the order of the keys in $_DIRS.
const QList<SpecialFolderKey> &specialFolderKeys()
{
    static const QList<SpecialFolderKey> keys = {
        {"DESKTOP", 0}, {"INTERNET", 1}, {"PROGRAMS", 2}, {"CONTROLS", 3}, {"PRINTERS", 4},
        {"PERSONAL", 5}, {"FAVORITES", 6}, {"STARTUP", 7}, {"RECENT", 8}, {"SENDTO", 9},
        {"BITBUCKET", 10}, {"STARTMENU", 11}, {"DESKTOPDIRECTORY", 16}, {"DRIVES", 17},
        {"NETWORK", 18}, {"NETHOOD", 19}, {"FONTS", 20}, {"TEMPLATES", 21},
        {"COMMON_STARTMENU", 22}, {"COMMON_PROGRAMS", 23}, {"COMMON_STARTUP", 24},
        {"COMMON_DESKTOPDIRECTORY", 25}, {"APPDATA", 26}, {"PRINTHOOD", 27},
        {"COMMON_FAVORITES", 31}, {"INTERNET_CACHE", 32}, {"COOKIES", 33}, {"HISTORY", 34},
    };
    return keys;
}

namespace {

// The fixed platform values are asked of the host once per engine: scopes are cleared on every
// user-function call and would otherwise ask again each time.
QString specialFolder(ScriptEngine &e, int csidl)
{
    // The folder's number is part of the cache key, so each folder is kept apart: folder 20 is
    // cached as "folder:20".
    return e.platformValue(QStringLiteral("folder:") + QString::number(csidl),
                           [&e, csidl] { return e.host().specialFolder(csidl); });
}

QString programPath(ScriptEngine &e)
{
    return e.platformValue(QStringLiteral("program"), [&e] { return e.host().programPath(); });
}

QString tempFolder(ScriptEngine &e)
{
    return e.platformValue(QStringLiteral("temp"), [&e] { return e.host().tempFolder(); });
}

QString windowsFolder(ScriptEngine &e)
{
    return e.platformValue(QStringLiteral("windows"), [&e] { return e.host().windowsFolder(); });
}

QString programFolder(ScriptEngine &e)
{
    const QString path = programPath(e);
    // The later of the last '/' and the last '\' wins, so mixed separators work. The kept
    // separator ends the folder: "C:\App\run.exe" gives "C:\App\". With no separator the cut is -1
    // and the result is empty.
    qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.left(cut + 1);
}

// The drive root of the program's folder ("D:\"); "/" for a folder without a drive.
QString driveRoot(const QString &folder)
{
    // "D:\App\" gives "D:\", and a bare "D:" stays "D:". A folder that neither has a drive nor
    // starts with '/' keeps its first three characters, and an empty one stays empty.
    if (folder.size() >= 2 && folder.at(1) == u':')
        return folder.left(3);
    return folder.startsWith(u'/') ? QStringLiteral("/") : folder.left(3);
}

// Items are added in the order of the list, so the array's positions follow it.
std::shared_ptr<TArrayList> keyedArray(const QList<std::pair<QString, QString>> &entries)
{
    auto array = std::make_shared<TArrayList>();
    for (const auto &[key, value] : entries)
        array->SetItem(key, value);
    return array;
}

} // namespace

void defineSystemVariables(TVarList &scope)
{
    ScriptEngine &e = scope.engine();
    scope.SetFunc(QStringLiteral("$_VK_KEY"), [&e] {
        // Zero or a negative key means none is down, and the variable reads as empty text.
        const int key = e.host().lowestKeyDown();
        return key > 0 ? QString::number(key) : QString();
    });
    scope.SetFunc(QStringLiteral("$_DATE"), [&e] { return e.host().dateText(); });
    scope.SetFunc(QStringLiteral("$_TIME"), [&e] { return e.host().timeText(); });
    scope.SetFunc(QStringLiteral("$_PROCESS_ID"), [&e] { return QString::number(e.host().processId()); });

    scope.SetFuncArray(QStringLiteral("$_PARAMS"), [&e] {
        // A new array on every read, one line per argument.
        auto array = std::make_shared<TArrayList>();
        array->setLines(e.host().commandLineArguments());
        return array;
    });
    scope.SetFuncArray(QStringLiteral("$_APPINFO"), [&e] {
        // The pseudo handles of the current process and thread, as the system writes them.
        return keyedArray({{QStringLiteral("CURRENT_DIR"), e.host().currentFolder()},
                           {QStringLiteral("PROCESS_ID"), QString::number(e.host().processId())},
                           {QStringLiteral("PROCESS"), QString::number(0xFFFFFFFFu)},
                           {QStringLiteral("THREAD_ID"), QString::number(e.host().threadId())},
                           {QStringLiteral("THREAD"), QString::number(0xFFFFFFFEu)}});
    });
    scope.SetFuncArray(QStringLiteral("$_SYS"), [&e] {
        return keyedArray({{QStringLiteral("DIR"), windowsFolder(e)},
                           {QStringLiteral("TEMP"), tempFolder(e)},
                           {QStringLiteral("LNG"), QString::number(e.host().systemLanguageId())},
                           {QStringLiteral("CONSOLE_CP"), QString::number(e.host().consoleCodePage())},
                           {QStringLiteral("COMMAND_LINE"), e.host().commandLine()}});
    });
    // Each folder comes through the same cache as $DESKTOP$ and the other fixed folders, so both
    // give the same text.
    scope.SetFuncArray(QStringLiteral("$_DIRS"), [&e] {
        auto array = std::make_shared<TArrayList>();
        for (const SpecialFolderKey &k : specialFolderKeys())
            array->SetItem(QString::fromLatin1(k.name), specialFolder(e, k.csidl));
        return array;
    });

    // Shares the "windows" cache key with $_SYS's DIR entry, and $TEMP$ shares "temp" with its
    // TEMP entry.
    scope.SetFunc(QStringLiteral("$WINDOWS$"), [&e] { return windowsFolder(e); });
    scope.SetFunc(QStringLiteral("$TEMP$"), [&e] { return tempFolder(e); });
    scope.SetFunc(QStringLiteral("$USERNAME$"), [&e] {
        return e.platformValue(QStringLiteral("user"), [&e] { return e.host().userName(); });
    });
    scope.SetFunc(QStringLiteral("$COMPUTERNAME$"), [&e] {
        return e.platformValue(QStringLiteral("computer"), [&e] { return e.host().computerName(); });
    });

    // Stored as plain text cells: a path is never taken for a reference or an alias.
    const auto fixed = [&scope](const char *name, const QString &value) {
        scope.SetVariable(QString::fromLatin1(name), std::make_shared<TextCell>(TextCell{value}));
    };
    // Read once and used both for $PROG_DIR$ and for the drive root behind $CD_ROM$.
    const QString folder = programFolder(e);
    fixed("$PROG_DIR$", folder);
    fixed("$CD_ROM$", driveRoot(folder));
    fixed("$DESKTOP$", specialFolder(e, 0));
    fixed("$FONTS$", specialFolder(e, 20));
    fixed("$STARTUP$", specialFolder(e, 7));
    fixed("$EXENAME$", programPath(e));
    fixed("$RESDIR$", e.platformValue(QStringLiteral("resources"), [&e] { return e.host().resourceFolder(); }));
}

} // namespace vrl::script
