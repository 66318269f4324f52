#pragma once
// The designer's start-up: splash, config.ini, versions, the runtime module check, the forms
// in their order, the working project folder, the default form files, then the main window's
// first show. main() runs it and then the event loop; tests run it in a temporary folder.
#include <QString>
#include <QStringList>

#include <functional>

namespace vrl {

class TForm1;

// config.ini [main] lng and [Main] CharSet into LanguageName and UICharSet.
void ReadStartupConfig(const QString &programDir);
// ProgramVersion from the program file; the splash gets it and the file's date.
void ReadProgramVersion(const QString &programFile);
// The code in parentheses at the end of the language name ("Russian (RU)" is "ru"); "" when
// there is none.
QString qtLanguageCode(const QString &languageName);
// The interface follows the language: Qt's own texts (standard buttons, Qt's dialogs) and the
// locale of dates, sizes and file kinds. A language Qt does not know keeps the system's locale
// and Qt's English.
void ApplyInterfaceLanguage(const QString &languageName);
// ScriptVersion from run.dll beside the program; false (after the message) when it is missing.
bool CheckRuntimeModule(const QString &programDir);

// One step of the start-up: a form to create (null `create` while that window does not exist
// yet), or a change of the splash's progress or status.
struct StartupStep {
    const char *name;                  // the form's class, or nullptr for a splash step
    std::function<void()> create;
    int progress = -1;                 // -1: unchanged
    const char *status = nullptr;
};
// The creation order of the designer's forms, one line per form.
const QList<StartupStep> &startupSteps();

enum class StartupResult { Running, Stopped };

// Runs start-up for the program file (ProgramDir is its folder) and the command line (program
// name not included). When it returns Running, Form1 is shown and the event loop may run.
StartupResult runStartup(const QString &programFile, const QStringList &arguments);

// The designer's windows for vrltool, offscreen: the main window, the surface, the project
// dialogs and the compile settings, made as start-up makes them but without the splash and
// without touching the program folder (its working project, default form files, config.ini
// and Close.sys stay as they are). shutdownForms ends the session.
void OpenToolSession(const QString &programDir);

// Frees the windows start-up made (tests; the program ends with its process).
void shutdownForms();

} // namespace vrl
