#pragma once
// What the script engine needs from the program it runs in: the error dialog, message boxes,
// platform values and the controls of the running program. The core has no widgets; the
// runtime gives a host with dialogs, tests a recording one, vrltool the console one.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>

namespace vrl::script {

class ScriptEngine;

// The buttons of the script-error box. Escape or closing the box counts as Ignore.
enum class ErrorChoice { Ignore = 0, Retry = 1, Abort = 2 };

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // The error box (error icon; Abort, Retry, Ignore) with the text the engine composed.
    virtual ErrorChoice askScriptError(const QString &text) = 0;
    // A plain message box with one OK button.
    virtual void showMessage(const QString &text) = 0;

    // Platform values. The defaults answer for the machine we run on (Linux included);
    // the engine asks each fixed one once and keeps the answer.
    virtual QString programPath();                 // full path of the running program
    // The folder of the program's resources ($RESDIR$, which the value picker writes before a
    // resource's path), without a trailing separator: Res beside the program.
    virtual QString resourceFolder();
    virtual QString specialFolder(int csidl);      // "" for folders that have no path here
    virtual QString windowsFolder();               // "" where there is none
    virtual QString tempFolder();                  // with a trailing separator
    virtual QString userName();
    virtual QString computerName();                // "" when the system gives none
    virtual QStringList commandLineArguments();    // element 0 is the program
    virtual QString commandLine();
    virtual QString currentFolder();
    virtual uint32_t processId();
    virtual uint32_t threadId();
    virtual int lowestKeyDown();                   // virtual-key code 1..254, 0 when none
    virtual QString dateText();                    // the user's short date format
    virtual QString timeText();                    // the user's long time format
    virtual int systemLanguageId();
    virtual int consoleCodePage();

    // An engine made with this host starts and stops; hosts that run scripts from events of
    // their own (controls, timers) keep track of the engines they serve.
    virtual void engineStarted(ScriptEngine &engine);
    virtual void engineStopped(ScriptEngine &engine);

    // Controls and forms of the running program; the core has none.
    // The value of an object path such as FORM1.BUTTON1.CAPTION, or "%%none%%".
    virtual QString objectPathValue(const QString &path);
    // The form or control an object path names, and the property part after it; nullptr when none.
    virtual QObject *findObjectByPath(const QString &path, QString &property);
    // The form or control a path names (#FIND_OBJECT); nullptr when none. The default takes
    // the object of findObjectByPath.
    virtual QObject *findComponentByPath(const QString &path);
    virtual QString getControlProperty(QObject *control, const QString &name);
    virtual void setControlProperty(QObject *control, const QString &name, const QString &value);
    virtual void runControlMethod(QObject *control, const QString &method);
    // A component of a registered class, or nullptr when no class of that name is known.
    virtual QObject *createComponent(const QString &className, QObject *owner);
};

// vrltool's host: messages to standard output, errors to standard error, every error ignored.
class ConsoleScriptHost : public ScriptHost {
public:
    ErrorChoice askScriptError(const QString &text) override;
    void showMessage(const QString &text) override;
};

// Tests' host: remembers what would have been shown and answers the error box from a queue
// (Ignore once the queue is empty). Platform values can be fixed per test.
class RecordingScriptHost : public ScriptHost {
public:
    QStringList messages;
    QStringList errors;
    std::deque<ErrorChoice> answers;
    int platformQueries = 0;   // how often a fixed platform value was asked for

    ErrorChoice askScriptError(const QString &text) override;
    void showMessage(const QString &text) override;

    QString programPathValue = QStringLiteral("/opt/app/Menu");
    QString specialFolder(int csidl) override;
    QString programPath() override;
    QString userName() override;
    QString computerName() override;
    QString tempFolder() override;
};

} // namespace vrl::script
