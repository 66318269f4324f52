#pragma once
// Subcommands of vrltool. A command file registers itself with VRL_TOOL_COMMAND.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vrl::tool {

enum class AppKind { Core, Gui };

using CommandFn = int (*)(const QStringList &args);

struct Command {
    QString name;
    QString usage;  // shown by "vrltool help"
    AppKind app;    // Gui commands get a QApplication (offscreen unless a platform is set)
    CommandFn run;
};

bool registerCommand(const Command &command);
const Command *findCommand(const QString &name);
QList<Command> allCommands();

// Raw bytes to standard output / standard error.
void writeOut(const QByteArray &bytes);
void writeErr(const QString &text);

// Whether an option's value is "yes" or "no".
bool isYesNo(const QString &value);

// Escapes characters below 0x20 and the backslash as \xNN, for line-based golden output.
QString escapeControl(const QString &text);

} // namespace vrl::tool

#define VRL_TOOL_CONCAT2(a, b) a##b
#define VRL_TOOL_CONCAT(a, b) VRL_TOOL_CONCAT2(a, b)
#define VRL_TOOL_COMMAND(name, usage, app, fn)                                                     \
    static const bool VRL_TOOL_CONCAT(vrl_tool_registered_, __LINE__) =                            \
        ::vrl::tool::registerCommand({QStringLiteral(name), QStringLiteral(usage), app, fn});
