#pragma once
// The host of `vrltool run`: every message and every host action becomes one output line, and
// a script error prints "Error: " and its message and goes on as with Ignore.
#include "script/commandhost.h"
#include "script/scripthost.h"

#include <functional>

namespace vrl::script {

class TVLNScript;

class ConsoleRunHost : public ScriptHost, public ScriptCommandHost {
public:
    using Output = std::function<void(const QString &line)>;
    explicit ConsoleRunHost(Output out) : m_out(std::move(out)) {}

    ErrorChoice askScriptError(const QString &text) override;
    ErrorChoice scriptError(ScriptHost &host, const QString &lineText, const QString &message,
                            int lineIndex) override;
    void showMessage(const QString &text) override;

    void messageDialog(const QString &text, MessageKind kind) override;
    void messageBeep(int64_t sound) override;
    void repaintActiveForm() override;
    void closeForms() override;
    void minimizeApplication() override;
    void winExec(const QString &commandLine, int64_t show) override;
    void shellExecute(const QString &file, const QString &parameters, int64_t show) override;
    void showWindow(int64_t handle, int64_t show) override;
    void hideForm(const QString &name, int64_t mode) override;
    void showForm(const QString &name, int64_t mode) override;
    void loadForm(const QString &name, int64_t mode) override;
    void setTimer(const QString &functionText, int64_t interval, bool oneShot, std::function<bool()> tick) override;

    // Host procedures and functions a script calls print themselves the same way.
    void action(const QString &name, const QStringList &arguments);
    // The commands of the runtime module, registered with the script, print themselves as
    // actions (runtimecommands.h).
    void showRuntimeCommands(TVLNScript &script);

private:
    Output m_out;
};

// Compiles a script text and runs it with errors shown (to the host), BaseFolder set; the
// commands of the runtime module show themselves as the host's actions.
void runScriptText(const QString &text, const QString &baseFolder, ConsoleRunHost &host);

// Compiles a script text once and runs it `runs` times as a control's event runs its script on
// every click: each run gets a call frame (when none is active) and a scope of its own, so only
// names made STATIC or GLOBAL keep their values from one run to the next.
void runScriptAsEvents(const QString &text, const QString &baseFolder, ConsoleRunHost &host, int runs);

} // namespace vrl::script
