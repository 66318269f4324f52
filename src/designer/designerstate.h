#pragma once
// State of the designer that lives for the whole run, set during start-up and read by the
// other windows. Folders are native paths ending with "/"; the part the lower layers read is
// in common/runstate.h.
#include "common/runstate.h"

#include <QString>
#include <QStringList>

namespace vrl {

// Recent project files, newest first (Last.lst).
inline QStringList RecentProjects;
// Add-on packages of the project.
inline QStringList ProjectPlugins;
// The last save-as dialog was confirmed (read by the exit question).
inline bool SaveAsConfirmed = false;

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

} // namespace vrl
