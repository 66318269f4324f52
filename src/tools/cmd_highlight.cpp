// vrltool highlight FILE: the stretches the code editor highlights in a Windows-1251 script,
// one "LINE:COL:LENGTH:KIND" line each (1-based; KIND keyword, comment, string or symbol).
#include "platform/files.h"
#include "scripteditors/scripthighlighter.h"
#include "text/cp1251.h"
#include "text/strings.h"
#include "tools/command.h"

namespace {

// Maps a token kind to the word printed in the fourth field; a kind not listed here returns an
// empty string, leaving that field blank.
const char *kindName(vrl::ScriptTokenKind kind)
{
    switch (kind) {
    case vrl::ScriptTokenKind::Keyword: return "keyword";
    case vrl::ScriptTokenKind::Comment: return "comment";
    case vrl::ScriptTokenKind::String: return "string";
    case vrl::ScriptTokenKind::Symbol: return "symbol";
    }
    return "";
}

int highlight(const QStringList &args)
{
    using namespace vrl::tool;
    if (args.size() != 1) {
        writeErr(QStringLiteral("usage: vrltool highlight FILE\n"));
        return 2;
    }
    const QStringList lines = vrl::splitLines(vrl::fromCp1251(vrl::readFileBytes(args.at(0))));
    // One state, starting at Code, is handed to every line's call in file order rather than reset
    // per line.
    auto state = vrl::ScriptLineState::Code;
    QByteArray out;
    // Line index and token start are 0-based, so a keyword of length 5 at start 0 on the first
    // line prints "1:1:5:keyword".
    for (qsizetype n = 0; n < lines.size(); ++n)
        for (const vrl::ScriptToken &t : vrl::HighlightScriptLine(lines.at(n), state))
            out += QByteArray::number(n + 1) + ':' + QByteArray::number(t.start + 1) + ':'
                   + QByteArray::number(t.length) + ':' + kindName(t.kind) + '\n';
    writeOut(out);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("highlight", "FILE", vrl::tool::AppKind::Core, highlight)
