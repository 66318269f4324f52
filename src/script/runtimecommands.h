#pragma once
// The commands of the runtime module: what the action dialogs and the code editor write besides
// the language's own statements (CopyFile, IniWrite, IfSaveDialog's SaveDialog, ...). The built
// program carries them out; a console host cannot, and shows each as one line instead.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vrl::script {

class TVLNScript;

struct RuntimeCommand {
    const char *name;   // as compiled lines call it
    // Per parameter how the line shows it: 'T' a text (its value, in double quotes), 'V' a value
    // (as it evaluates), 'N' a name (as written: an object, a variable, a choice of a list).
    // Arguments beyond these are shown as texts.
    const char *params;
    // A dialog asked in a condition (IfOpenDialog and the like): it gives FALSE, as when the
    // person at the computer cancels it. The others are statements.
    bool dialog = false;
};

const std::vector<RuntimeCommand> &runtimeModuleCommands();

// Registers every command of the runtime module with the script: a call shows the command's
// name and its arguments (`show`) and does nothing more.
void RegisterShownRuntimeCommands(TVLNScript &script,
                                  std::function<void(const QString &name, const QStringList &arguments)> show);

} // namespace vrl::script
