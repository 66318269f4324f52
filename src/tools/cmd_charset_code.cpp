// vrltool charset-code INDEX: the Windows character-set number of an index of the settings'
// character-set list (0 for an index outside it).
#include "projectfiles/projectconfig.h"
#include "text/numbers.h"
#include "tools/command.h"

namespace {

int charsetCode(const QStringList &args)
{
    const std::optional<int32_t> index = args.size() == 1 ? vrl::tryStrToInt(args[0]) : std::nullopt;
    if (!index) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool charset-code INDEX\n"));
        return 2;
    }
    vrl::tool::writeOut(QByteArray::number(vrl::CharSetIndexToCode(*index)) + '\n');
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("charset-code", "INDEX  (the character-set number of the settings' list index)",
                 vrl::tool::AppKind::Core, charsetCode)
