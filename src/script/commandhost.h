#pragma once
// What the statement commands ask of the program a script runs in: dialogs, forms, timers,
// sounds and programs. A host that can do these things implements this interface beside
// ScriptHost; the executor finds it on the engine's host. Hosts without it (the core's own
// console and test hosts) get a stand-in that does nothing.
#include "script/scripthost.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace vrl::script {

class PObj;
class ScriptEngine;

// MESSAGE kinds 1 to 4.
enum class MessageKind { Information = 1, Error = 2, Warning = 3, Confirmation = 4 };

class ScriptCommandHost {
public:
    virtual ~ScriptCommandHost() = default;

    // The script-error box with the parts of its text; the default composes the engine's text
    // and asks ScriptHost::askScriptError.
    virtual ErrorChoice scriptError(ScriptHost &host, const QString &lineText, const QString &message,
                                    int lineIndex);

    // A message dialog with an icon and one OK button.
    virtual void messageDialog(const QString &text, MessageKind kind) = 0;
    virtual void messageBeep(int64_t sound) = 0;
    virtual void repaintActiveForm() = 0;
    // The active form is closed, then the application's main form.
    virtual void closeForms() = 0;
    virtual void minimizeApplication() = 0;
    // A command line started as a program with its arguments (never through a shell).
    virtual void winExec(const QString &commandLine, int64_t show) = 0;
    // A file opened: programs are started, documents open with the desktop's handler.
    virtual void shellExecute(const QString &file, const QString &parameters, int64_t show) = 0;
    // Only windows of this program are touched.
    virtual void showWindow(int64_t handle, int64_t show) = 0;
    // The first form of that name (without regard to case): mode 7 hides, others close.
    virtual void hideForm(const QString &name, int64_t mode) = 0;
    // Mode 7 shows, other modes show modally and wait until the form is closed.
    virtual void showForm(const QString &name, int64_t mode) = 0;
    // LOAD_FORM: the form takes the active form's place (mode 1: left and top, 2: also the
    // size) and every other form is hidden.
    virtual void loadForm(const QString &name, int64_t mode) = 0;
    // The script timer object of SETTIMER, SETTIMEOUT and their built-ins. The default makes a
    // script object with FuncName, Interval and IsOut and hands its tick to setTimer; a host with
    // timers of its own makes its own timer object.
    virtual std::shared_ptr<PObj> createScriptTimer(ScriptEngine &engine, const QString &functionText,
                                                    int64_t interval, bool oneShot);
    // A timer that calls tick every interval milliseconds (once when oneShot); tick gives false
    // once the script's timer object is gone, and the timer then stops. Nothing by default.
    virtual void setTimer(const QString &functionText, int64_t interval, bool oneShot,
                          std::function<bool()> tick);
};

// The command host of the engine's host, or a stand-in that does nothing.
ScriptCommandHost &commandHost(ScriptEngine &engine);

} // namespace vrl::script
