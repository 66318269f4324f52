#pragma once
// The designer's run state that every window reads: its folders, language, versions and log.
// Set during start-up (and by project and language changes); lives for the whole run. Folders
// are native paths ending with "/".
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

} // namespace vrl
