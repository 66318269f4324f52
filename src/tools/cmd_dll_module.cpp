// vrltool dll-module FILE: what a script extension module offers, as the module navigator
// asks it: "function NAME" per function, then "command NAME" per command (UTF-8). A module
// that cannot be loaded or lacks an export: the navigator's status text on standard error,
// exit 1.
#include "scripteditors/scriptmodule.h"
#include "tools/command.h"

#include <QFileInfo>

namespace {

int dllModule(const QStringList &args)
{
    using namespace vrl::tool;
    if (args.size() != 1) {
        writeErr(QStringLiteral("usage: vrltool dll-module FILE\n"));
        return 2;
    }
    const QFileInfo file(args.at(0));
    const vrl::ScriptModuleInfo info = vrl::QueryScriptModule(file.absoluteFilePath(), file.fileName());
    if (!info.error.isEmpty()) {
        writeErr(QStringLiteral("[Error]: ") + info.error + u'\n');
        return 1;
    }
    QByteArray out;
    for (const QString &name : info.functions)
        out += "function " + name.toUtf8() + '\n';
    for (const QString &name : info.commands)
        out += "command " + name.toUtf8() + '\n';
    writeOut(out);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("dll-module", "FILE", vrl::tool::AppKind::Core, dllModule)
