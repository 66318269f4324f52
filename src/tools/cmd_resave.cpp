// vrltool resave DIR: every form of the project folder DIR loaded onto a design surface
// (offscreen) and saved again into its .vnf and .vnb files, as the designer's save does;
// Project.vlnpr and Temp/Project.cfg are rewritten on the way.
#include "designer/designglobals.h"
#include "designer/designsurface.h"
#include "designer/formio/formio.h"
#include "platform/paths.h"
#include "projectfiles/projectconfig.h"
#include "text/exceptions.h"
#include "tools/command.h"

namespace {

int runResave(const QStringList &args)
{
    if (args.size() != 1) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool resave DIR\n"));
        return 2;
    }
    const QString dir = vrl::withTrailingSlash(args[0]);
    vrl::RecordFormIoAdapter io;
    io.projectDir = dir;
    io.programVersion = QStringLiteral(VRL_VERSION_TEXT);
    io.formNames = vrl::readProjectFormList(vrl::resolveCaseInsensitive(dir, vrl::kProjectFormListFile));
    io.project = vrl::readProjectConfigFile(
        vrl::resolveCaseInsensitive(dir, vrl::kProjectTempFolder + QStringLiteral("/") + vrl::kProjectConfigFile));
    for (const QString &name : io.formNames)
        if (!vrl::isPlainName(name))
            throw vrl::EFCreateError(QStringLiteral("The form list names an unsafe form: \"%1\"").arg(name));

    vrl::TForm2 surface(nullptr);
    surface.SizeCtrl1->setGridSize(io.project.Editor.GridSize);
    surface.MenuStyle = io.project.Compil.MenuStyle;
    for (const QString &name : io.formNames) {
        vrl::LoadFormFiles(name, dir);
        io.currentForm = name;
        vrl::LoadForm(surface, io, QStringLiteral("DEF"), true, false, true);
        vrl::SaveFormToStores(surface, io, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
        vrl::SaveFormFiles(name, dir);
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
