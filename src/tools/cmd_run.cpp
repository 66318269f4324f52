// vrltool run [--repeat N] FILE: compiles and runs a Windows-1251 script with a console host.
// Each message prints its text on one line (UTF-8, control characters and backslashes as
// \xNN), a script error prints "Error: " and its message and the script goes on, other host
// actions print one line naming the action and its arguments. --repeat runs the compiled
// script N times as a control's event script runs on each click (a scope of its own each
// time: STATIC and GLOBAL names keep their values). Exit status 0 unless the file cannot be
// read.
#include "tools/command.h"

#include "platform/files.h"
#include "script/consolehost.h"
#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QFileInfo>

namespace {

constexpr const char *kUsage = "usage: vrltool run [--repeat N] FILE\n";

int runScript(const QStringList &args)
{
    using namespace vrl::tool;
    int runs = 1;
    QStringList rest = args;
    if (rest.size() == 3 && rest.at(0) == QLatin1String("--repeat")) {
        bool ok = false;
        runs = rest.at(1).toInt(&ok);
        if (!ok || runs < 1) {
            writeErr(QString::fromLatin1(kUsage));
            return 2;
        }
        rest = rest.mid(2);
    }
    if (rest.size() != 1) {
        writeErr(QString::fromLatin1(kUsage));
        return 2;
    }
    QString text;
    try {
        text = vrl::fromCp1251(vrl::readFileBytes(rest.at(0)));
    } catch (const vrl::Exception &e) {
        writeErr(e.message() + u'\n');
        return 1;
    }
    vrl::script::ConsoleRunHost host([](const QString &line) { writeOut((escapeControl(line) + u'\n').toUtf8()); });
    const QString folder = QFileInfo(rest.at(0)).absolutePath();
    if (args.size() == 3)
        vrl::script::runScriptAsEvents(text, folder, host, runs);
    else
        vrl::script::runScriptText(text, folder, host);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("run", "[--repeat N] FILE", vrl::tool::AppKind::Core, runScript)
