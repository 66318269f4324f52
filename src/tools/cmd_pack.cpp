// vrltool pack DIR OUT: the project folder DIR packed into OUT as the designer's save-as
// writes it, printing the log lines.
#include "platform/files.h"
#include "projectfiles/packedproject.h"
#include "tools/command.h"

namespace {

int runPack(const QStringList &args)
{
    if (args.size() != 2) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool pack DIR OUT\n"));
        return 2;
    }
    vrl::PackObserver log;
    log.logLine = [](const QString &line) { vrl::tool::writeOut((line + u'\n').toUtf8()); };
    const auto bytes = vrl::packProjectFolder(args[0], log).SaveToStream();
    vrl::writeFileAtomically(args[1], bytes.value_or(QByteArray()));
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("pack", "DIR OUT  (the project folder packed as a .vln file)", vrl::tool::AppKind::Core, runPack)
