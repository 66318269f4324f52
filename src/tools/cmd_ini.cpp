// vrltool ini FILE: the file parsed by the INI store and written out again, as the store
// saves it. vrltool ini-get FILE SECTION KEY: the value the store reads for a key (empty when
// missing), without a line end. Both write the store's own Windows-1251 bytes.
#include "projectfiles/virtualinifile.h"
#include "text/cp1251.h"
#include "tools/command.h"

#include <optional>

namespace {

// The store parsed from the first argument; nothing (and the usage shown) for a wrong count.
std::optional<vrl::TVirtualIniFile> loadArgs(const QStringList &args, int count, const char *usage)
{
    if (args.size() != count) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool %1\n").arg(QLatin1String(usage)));
        return std::nullopt;
    }
    vrl::TVirtualIniFile ini;
    ini.loadFromFile(args[0]);
    return ini;
}

int runIni(const QStringList &args)
{
    const auto ini = loadArgs(args, 1, "ini FILE");
    if (!ini)
        return 2;
    vrl::tool::writeOut(ini->saveToBytes());
    return 0;
}

int runIniGet(const QStringList &args)
{
    const auto ini = loadArgs(args, 3, "ini-get FILE SECTION KEY");
    if (!ini)
        return 2;
    vrl::tool::writeOut(vrl::toCp1251(ini->readString(args[1], args[2], QString())));
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("ini", "FILE  (the file parsed and written back by the INI store)", vrl::tool::AppKind::Core, runIni)
VRL_TOOL_COMMAND("ini-get", "FILE SECTION KEY  (the value the INI store reads, no line end)",
                 vrl::tool::AppKind::Core, runIniGet)
