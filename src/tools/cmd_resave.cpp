// vrltool resave DIR: every form of the project folder DIR loaded onto a design surface
// (offscreen) and saved again into its .vnf and .vnb files, as the designer's save does (the
// build copy's scripts compiled with the program folder's constants put in);
// Project.vlnpr and Temp/Project.cfg are rewritten on the way.
#include "tools/command.h"
#include "tools/projectfolder.h"

#ifndef VRL_DIST_DIR
#define VRL_DIST_DIR ""
#endif

namespace {

int runResave(const QStringList &args)
{
    if (args.size() != 1) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool resave DIR\n"));
        return 2;
    }
    vrl::tool::resaveProjectForms(args[0], [](const QString &name, int objects) {
        vrl::tool::writeOut(QStringLiteral("%1: %2 objects\n").arg(name).arg(objects).toUtf8());
    }, QStringLiteral(VRL_DIST_DIR));
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("resave", "DIR  (every form of the project loaded onto a surface and saved again)",
                 vrl::tool::AppKind::Gui, runResave)
