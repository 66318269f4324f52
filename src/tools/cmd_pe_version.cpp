// vrltool pe-version FILE: the product version text of a program file (empty line when none).
#include "platform/versioninfo.h"
#include "tools/command.h"

namespace {

int peVersion(const QStringList &args)
{
    if (args.size() != 1) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool pe-version FILE\n"));
        return 2;
    }
    vrl::tool::writeOut(vrl::productVersionText(args[0]).toUtf8() + '\n');
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("pe-version", "FILE", vrl::tool::AppKind::Core, peVersion)
