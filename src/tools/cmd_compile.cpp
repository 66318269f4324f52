// vrltool compile FILE: the compiled lines of a Windows-1251 script, one per output line in
// UTF-8, control characters and backslashes written as \xNN.
#include "tools/command.h"

#include "platform/files.h"
#include "script/preprocessor.h"
#include "text/cp1251.h"
#include "text/strings.h"

namespace {

int compileScript(const QStringList &args)
{
    using namespace vrl::tool;
    if (args.size() != 1) {
        writeErr(QStringLiteral("usage: vrltool compile FILE\n"));
        return 2;
    }
    QStringList lines = vrl::splitLines(vrl::fromCp1251(vrl::readFileBytes(args.at(0))));
    vrl::script::PreprocessScript(lines);
    QByteArray out;
    for (const QString &line : lines) {
        out += escapeControl(line).toUtf8();
        out += '\n';
    }
    writeOut(out);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("compile", "FILE", vrl::tool::AppKind::Core, compileScript)
