/*
 * Loads a project's form onto a surface of its own and, from that load, remakes the form's build
 * copy without the designer's windows. LoadProjectForm checks the name and the design file, reads
 * both files into the stores, makes the form current in the record adapter and applies the grid
 * size and menu style before LoadForm. RemakeBuildCopy fills a fresh record adapter from the main
 * one, runs that load and a whole save, writes only the build store and passes the log on.
 */
#include "designer/formio/offscreenform.h"

#include "designer/formio/formbridge.h"
#include "designer/surface/designsurface.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "projectfiles/formfile.h"
#include "projectfiles/inibox.h"
#include "text/exceptions.h"

#include <QFileInfo>

namespace vrl {

void LoadProjectForm(TForm2 &surface, RecordFormIoAdapter &io, const QString &form)
{
    const QString design = resolveCaseInsensitive(io.projectDir, form + formfile::kDesignExt);
    // One EFOpenError covers both a name that is not plain and a missing design file, and its
    // message names the folder joined to the name rather than the case-resolved path.
    if (!isPlainName(form) || !QFileInfo(design).isFile())
        throw EFOpenError(openErrorMessage(io.projectDir + form + formfile::kDesignExt,
                                           QStringLiteral("No form of that name")));
    FormBridge::ReadFormFiles(form, io.projectDir);
    io.currentForm = form;
    // Grid size and menu style come from io.project, so the caller must fill the project settings
    // before this call.
    surface.SizeCtrl1->setGridSize(io.project.Editor.GridSize);
    surface.MenuStyle = io.project.Compil.MenuStyle;
    // "DEF" makes LoadForm read the adapter's current form, set just above.
    LoadForm(surface, io, QStringLiteral("DEF"), true, false, true);
}

void RemakeBuildCopy(FormIoAdapter &main, const QString &form)
{
    RecordFormIoAdapter io;
    io.projectDir = withTrailingSlash(main.ProjectDir());
    io.programVersion = main.ProgramVersion();
    io.makerSite = main.MakerSite();
    io.formNames = main.FormNames();
    io.project = main.ProjectSettingsFromControls();
    // The settings file was written with the save before the build.
    io.buildSettings = false;
    TForm2 surface(nullptr);
    LoadProjectForm(surface, io, form);
    SaveFormToStores(surface, io, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
    // Only the build store is written to disk; the design store that the save just refilled is not
    // saved, so the .vnf stays as it was.
    BuildFormStore().saveFile(form, joinPath(io.projectDir, form + formfile::kBuildExt));
    // The log is passed on only after a run that succeeded; an exception from the load or the save
    // leaves main's log without these lines.
    for (const QString &line : std::as_const(io.log))
        main.LogLine(line);
}

} // namespace vrl
