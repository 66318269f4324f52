// vrltool split-script FILE: the command lines the event editor makes of a Windows-1251
// script, one per output line in UTF-8.
#include "platform/files.h"
#include "scripteditors/actioncatalogue.h"
#include "text/cp1251.h"
#include "text/strings.h"
#include "tools/command.h"

namespace {

int splitScript(const QStringList &args)
{
    using namespace vrl::tool;
    if (args.size() != 1) {
        writeErr(QStringLiteral("usage: vrltool split-script FILE\n"));
        return 2;
    }
    QStringList lines = vrl::splitLines(vrl::fromCp1251(vrl::readFileBytes(args.at(0))));
    vrl::SplitScriptLines(lines);
    QByteArray out;
    for (const QString &line : std::as_const(lines))
        out += line.toUtf8() + '\n';
    writeOut(out);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("split-script", "FILE", vrl::tool::AppKind::Core, splitScript)
