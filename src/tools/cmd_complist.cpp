// vrltool complist FILE: the completion entries of a CompList.lst file (Windows-1251), one
// "insert TAB display" line each in UTF-8, the display with its tags turned into markup.
#include "scripteditors/completionlist.h"
#include "tools/command.h"

#include <QFileInfo>

namespace {

int compList(const QStringList &args)
{
    using namespace vrl::tool;
    if (args.size() != 1) {
        writeErr(QStringLiteral("usage: vrltool complist FILE\n"));
        return 2;
    }
    if (!QFileInfo(args.at(0)).isFile()) {
        writeErr(QStringLiteral("vrltool complist: no file %1\n").arg(args.at(0)));
        return 1;
    }
    QByteArray out;
    for (const vrl::CompletionItem &item : vrl::loadCompList(args.at(0)))
        out += (item.insert + u'\t' + item.display).toUtf8() + '\n';
    writeOut(out);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("complist", "FILE", vrl::tool::AppKind::Core, compList)
