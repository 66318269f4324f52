// vrltool resave DIR: every form of the project folder DIR loaded onto a design surface
// (offscreen) and saved again into its .vnf and .vnb files, as the designer's save does (the
// build copy's scripts after the pre-pass with the program folder's constants);
// Project.vlnpr and Temp/Project.cfg are rewritten on the way.
#include "build/envfolders.h"
#include "build/prebuild.h"
#include "designer/designglobals.h"
#include "designer/designsurface.h"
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
    vrl::RecordFormIoAdapter io;
    vrl::tool::openProjectRecord(args[0], io);
    vrl::InstallBuildPrePass(QStringLiteral(VRL_DIST_DIR));
    vrl::readVarPath(io.projectDir, vrl::ProjectEnvironmentFolders());
    vrl::TForm2 surface(nullptr);
    for (const QString &name : io.formNames) {
        vrl::tool::loadProjectForm(surface, io, name);
        vrl::SaveFormToStores(surface, io, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
        vrl::SaveFormFiles(name, io.projectDir);
        vrl::tool::writeOut(QStringLiteral("%1: %2 objects\n")
                                .arg(name)
                                .arg(surface.ComponentCount() - vrl::SurfaceOwnComponentCount)
                                .toUtf8());
    }
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("resave", "DIR  (every form of the project loaded onto a surface and saved again)",
                 vrl::tool::AppKind::Gui, runResave)
