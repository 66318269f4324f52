// vrltool set-icon EXE ICO: replaces the MAINICON group of a Windows program as the build does.
#include "platform/pe/icons.h"
#include "tools/command.h"

namespace {

int setIcon(const QStringList &args)
{
    if (args.size() != 2) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool set-icon EXE ICO\n"));
        return 2;
    }
    vrl::pe::replaceExeIcon(args[0], args[1]);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("set-icon", "EXE ICO", vrl::tool::AppKind::Core, setIcon)
