// vrltool main-commands: the designer's main window made offscreen, and one line per menu item,
// action and command button (palette included), in the order of the commands' table: name,
// TAB, caption or hint, TAB, shortcut, TAB, the window it opens or the routine it runs.
#include "designer/shell/maincommands.h"
#include "designer/shell/mainwindow.h"
#include "tools/command.h"
#include "tools/designersession.h"

#include <QTemporaryDir>

namespace {

int mainCommands(const QStringList &args)
{
    if (!args.isEmpty()) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool main-commands\n"));
        return 2;
    }
    // An empty program folder: nothing the session writes reaches a real one.
    QTemporaryDir programDir;
    if (!programDir.isValid()) {
        vrl::tool::writeErr(QStringLiteral("vrltool main-commands: cannot make a temporary folder\n"));
        return 1;
    }
    vrl::tool::DesignerSession session(programDir.path());
    QByteArray out;
    for (const vrl::CommandLine &line : vrl::Form1->commands()->lines()) {
        for (const QString &field : {line.name, line.text, line.shortcut})
            out += (vrl::tool::escapeControl(field) + u'\t').toUtf8();
        out += (vrl::tool::escapeControl(line.target) + u'\n').toUtf8();
    }
    vrl::tool::writeOut(out);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("main-commands", "(every menu item, action and button of the main window: name, text, key, what it does)",
                 vrl::tool::AppKind::Gui, mainCommands)
