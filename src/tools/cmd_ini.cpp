// vrltool ini FILE: the file parsed by the INI store and written out again, as the store
// saves it. vrltool ini-get FILE SECTION KEY: the value the store reads for a key (empty when
// missing), without a line end. Both write the store's own Windows-1251 bytes.
#include "projectfiles/virtualinifile.h"
#include "text/cp1251.h"
#include "tools/command.h"

namespace {

int runIni(const QStringList &args)
{
    if (args.size() != 1) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool ini FILE\n"));
        return 2;
    }
    vrl::TVirtualIniFile ini;
    ini.loadFromFile(args[0]);
    vrl::tool::writeOut(ini.saveToBytes());
    return 0;
}

int runIniGet(const QStringList &args)
{
    if (args.size() != 3) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool ini-get FILE SECTION KEY\n"));
        return 2;
    }
    vrl::TVirtualIniFile ini;
    ini.loadFromFile(args[0]);
    vrl::tool::writeOut(vrl::toCp1251(ini.readString(args[1], args[2], QString())));
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("ini", "FILE  (the file parsed and written back by the INI store)", vrl::tool::AppKind::Core, runIni)
VRL_TOOL_COMMAND("ini-get", "FILE SECTION KEY  (the value the INI store reads, no line end)",
                 vrl::tool::AppKind::Core, runIniGet)
