#pragma once
// State of the designer that lives for the whole run: folders, language, versions, the
// session log and the options every window reads. Start-up and the main window set it; the
// editors and dialogs of the lower layers read it from here. Folders are native paths ending
// with "/".
#include <QString>
#include <QStringList>

namespace vrl {

// Folder of the designer's program file.
inline QString ProgramDir;
// The working project folder ("Project" under the program folder).
inline QString ProjectDir;
// config.ini [main] lng and [Main] CharSet.
inline QString LanguageName = QStringLiteral("Russian (RU)");
inline int UICharSet = 1;
// Product versions of the program file and of the runtime module ("%u.%u.%u.%u").
inline QString ProgramVersion;
inline QString ScriptVersion;
// config.ini [main] modul: the runtime module the build copies.
inline QString RuntimeModulePath;
// This run's log: LogLine appends, nothing writes it to a file.
inline QStringList SessionLog;
// Recent project files, newest first (Last.lst).
inline QStringList RecentProjects;
// Add-on packages of the project.
inline QStringList ProjectPlugins;
// The project's skin: a file name (with extension) in the program's Skins folder; "" for none.
inline QString ProjectSkinName;
// The last save-as dialog was confirmed (read by the exit question).
inline bool SaveAsConfirmed = false;
// The project's MagicQuites setting: action dialogs put a back quote at each end of the values
// of their quoting fields.
inline bool MagicQuotes = true;

// Options of the event editor and action dialogs (config.ini [actions]).
struct ActionEditorOptionsRecord {
    bool ToAll = true;
    bool SaveOpt = true;
    bool Commas = true;
    int TypeComma = 2;
    bool EasyParser = false;
};
inline ActionEditorOptionsRecord ActionEditorOptions;

// File names beside the program.
inline constexpr char kConfigIni[] = "config.ini";
inline constexpr char kLastList[] = "Last.lst";
inline constexpr char kCloseMarker[] = "Close.sys";
inline constexpr char kRuntimeModule[] = "run.dll";
// The registry key the update program reads CurrentPath from.
inline constexpr char kProgramRegistryKey[] = "Software\\Kalvern Software\\Vorlane VRL\\";

// LogLine: the time ("H:mm:ss"), ": " and the message, appended to SessionLog.
void LogLine(const QString &message);

} // namespace vrl
