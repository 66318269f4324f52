// vrltool make-runtime OUT [VERSION]: writes the stand-in runtime module (default: our version).
#include "platform/files.h"
#include "platform/pe/runtimemodule.h"
#include "tools/command.h"

namespace {

int makeRuntime(const QStringList &args)
{
    if (args.isEmpty() || args.size() > 2) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool make-runtime OUT [VERSION]\n"));
        return 2;
    }
    const QString version = args.size() == 2 ? args[1] : QStringLiteral(VRL_VERSION_TEXT);
    vrl::writeFileAtomically(args[0], vrl::pe::makeRuntimeModule(version));
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("make-runtime", "OUT [VERSION]", vrl::tool::AppKind::Core, makeRuntime)
