// vrltool swf-join SWF PLAYER OUT: the SWF-to-EXE joiner of the designer's dialog. Silent on
// success; "Convertation error!" when it fails (an input missing, OUT being an input, ...).
#include "builder/swfprojector.h"
#include "tools/command.h"

namespace {

int swfJoin(const QStringList &args)
{
    using namespace vrl::tool;
    if (args.size() != 3) {
        writeErr(QStringLiteral("usage: vrltool swf-join SWF PLAYER OUT\n"));
        return 2;
    }
    if (!vrl::BuildSwfProjector(args[0], args[2], args[1]).isEmpty()) {
        writeErr(QStringLiteral("Convertation error!\n"));
        return 1;
    }
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("swf-join", "SWF PLAYER OUT  (player, movie and trailer joined into OUT)", vrl::tool::AppKind::Core,
                 swfJoin)
