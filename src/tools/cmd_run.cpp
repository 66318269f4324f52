// vrltool run FILE: compiles and runs a Windows-1251 script with a console host. Each message
// prints its text on one line (UTF-8, control characters and backslashes as \xNN), a script
// error prints "Error: " and its message and the script goes on, other host actions print one
// line naming the action and its arguments. Exit status 0 unless the file cannot be read.
#include "tools/command.h"

#include "platform/files.h"
#include "script/consolehost.h"
#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QFileInfo>

namespace {

int runScript(const QStringList &args)
{
    using namespace vrl::tool;
    if (args.size() != 1) {
        writeErr(QStringLiteral("usage: vrltool run FILE\n"));
        return 2;
    }
    QString text;
    try {
        text = vrl::fromCp1251(vrl::readFileBytes(args.at(0)));
    } catch (const vrl::Exception &e) {
        writeErr(e.message() + u'\n');
        return 1;
    }
    vrl::script::ConsoleRunHost host([](const QString &line) { writeOut((escapeControl(line) + u'\n').toUtf8()); });
    vrl::script::runScriptText(text, QFileInfo(args.at(0)).absolutePath(), host);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("run", "FILE", vrl::tool::AppKind::Core, runScript)
