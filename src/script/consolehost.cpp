/*
 * Runs script text on the console: every error, message and host action is turned into one line
 * through the output callback, with a host action printed as its name and its arguments in
 * parentheses, text arguments in double quotes. Both entry points build a TVLNScript on this host,
 * install the executor and the shown runtime commands, and set the base folder and error display.
 * They then split the text into lines and compile it; a compile error is printed and nothing runs.
 */
#include "script/consolehost.h"

#include "script/executor.h"
#include "script/loopblocks.h"
#include "script/runtimecommands.h"
#include "script/tvlnscript.h"
#include "text/strings.h"

#include <optional>

namespace vrl::script {

namespace {
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// A script the compiler refuses prints its error and does not run.
bool compiled(TVLNScript &script, ConsoleRunHost &host)
{
    try {
        script.Compile();
        return true;
    } catch (const ECompileError &error) {
        host.askScriptError(error.message());
        return false;
    }
}

} // namespace

ErrorChoice ConsoleRunHost::askScriptError(const QString &text)
{
    m_out(QStringLiteral("Error: ") + text);
    return ErrorChoice::Ignore;
}

// The line text and line index are dropped, so only the message is printed, not the engine's full
// error box text.
ErrorChoice ConsoleRunHost::scriptError(ScriptHost &, const QString &, const QString &message, int)
{
    m_out(QStringLiteral("Error: ") + message);
    return ErrorChoice::Ignore;
}

void ConsoleRunHost::showMessage(const QString &text)
{
    m_out(text);
}

void ConsoleRunHost::messageDialog(const QString &text, MessageKind)
{
    m_out(text);
}

void ConsoleRunHost::action(const QString &name, const QStringList &arguments)
{
    // Example: name "WINEXEC" with arguments {"\"calc\"", "1"} prints WINEXEC("calc", 1); an empty
    // list prints NAME().
    m_out(name + u'(' + arguments.join(QStringLiteral(", ")) + u')');
}

void ConsoleRunHost::showRuntimeCommands(TVLNScript &script)
{
    RegisterShownRuntimeCommands(script,
                                 [this](const QString &name, const QStringList &arguments) { action(name, arguments); });
}

void ConsoleRunHost::messageBeep(int64_t sound)
{
    action(QStringLiteral("MESSAGE_BEEP"), {QString::number(sound)});
}

void ConsoleRunHost::repaintActiveForm()
{
    action(QStringLiteral("REPAINT"), {});
}

void ConsoleRunHost::closeForms()
{
    action(QStringLiteral("CLOSE"), {});
}

void ConsoleRunHost::minimizeApplication()
{
    action(QStringLiteral("HIDE"), {});
}

void ConsoleRunHost::winExec(const QString &commandLine, int64_t show)
{
    action(QStringLiteral("WINEXEC"), {quoted(commandLine), QString::number(show)});
}

void ConsoleRunHost::shellExecute(const QString &file, const QString &parameters, int64_t show)
{
    action(QStringLiteral("SHELLEXECUTE"), {quoted(file), quoted(parameters), QString::number(show)});
}

void ConsoleRunHost::showWindow(int64_t handle, int64_t show)
{
    action(QStringLiteral("SHOWWINDOW"), {QString::number(handle), QString::number(show)});
}

void ConsoleRunHost::hideForm(const QString &name, int64_t mode)
{
    action(QStringLiteral("HIDEFORM"), {quoted(name), QString::number(mode)});
}

void ConsoleRunHost::showForm(const QString &name, int64_t mode)
{
    action(QStringLiteral("SHOWFORM"), {quoted(name), QString::number(mode)});
}

void ConsoleRunHost::loadForm(const QString &name, int64_t mode)
{
    action(QStringLiteral("LOADFORM"), {quoted(name), QString::number(mode)});
}

// The tick callback is neither stored nor called, so a timer set from a console run prints once
// and never ticks.
void ConsoleRunHost::setTimer(const QString &functionText, int64_t interval, bool oneShot, std::function<bool()>)
{
    action(oneShot ? QStringLiteral("SETTIMEOUT") : QStringLiteral("SETTIMER"),
           {functionText, QString::number(interval)});
}

void runScriptText(const QString &text, const QString &baseFolder, ConsoleRunHost &host)
{
    TVLNScript script(&host);
    installExecutor(script.engine());
    host.showRuntimeCommands(script);
    script.BaseFolder = baseFolder;
    script.setShowError(true);
    script.Script = splitLines(text);
    if (!compiled(script, host))
        return;
    QString result;
    // The result text that Run fills is not used.
    script.Run(-1, -1, result);
}

void runScriptAsEvents(const QString &text, const QString &baseFolder, ConsoleRunHost &host, int runs)
{
    TVLNScript script(&host);
    ScriptEngine &e = script.engine();
    installExecutor(e);
    host.showRuntimeCommands(script);
    script.BaseFolder = baseFolder;
    script.setShowError(true);
    script.Script = splitLines(text);
    if (!compiled(script, host))
        return;
    // The engine stays current for the whole loop so that the free routines RunLineList uses reach
    // this engine; the lines run directly through RunLineList rather than through Run.
    CurrentEngineScope current(e);
    e.baseFolder = baseFolder;
    // One copy of the compiled script is taken and swapped in as the source lines of every run.
    const QStringList lines = script.Script;
    for (int run = 0; run < runs; ++run) {
        // A console_event frame is pushed only when the engine has none; like the swap and guards
        // below it, it is undone at the end of each iteration, so each run starts from the same
        // frames, line and scope depth.
        std::optional<CallFrameScope> frame;
        if (e.frames.empty())
            frame.emplace(e, QStringLiteral("console_event"), e.SourceLines);
        SourceLinesSwap source(e, lines);
        StateRestore<int> currentLine(e.currentLine);
        ScopeFrame scope(e);
        try {
            RunLineList(lines);
        } catch (const std::exception &) {
            // Nothing that leaves the run reaches the host, as with a click.
        }
    }
}

} // namespace vrl::script
