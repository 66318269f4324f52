/*
 * Reads a project folder's form list and settings into a RecordFormIoAdapter and saves every
 * listed form again through one offscreen surface, without the designer's windows.
 */
#include "tools/projectfolder.h"

#include "builder/envfolders.h"
#include "builder/prebuild.h"
#include "designer/formio/offscreenform.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "projectfiles/formfile.h"
#include "projectfiles/projectconfig.h"
#include "text/exceptions.h"

#include <QFileInfo>

namespace vrl::tool {

void openProjectRecord(const QString &dir, RecordFormIoAdapter &io)
{
    io.projectDir = withTrailingSlash(dir);
    io.programVersion = QStringLiteral(VRL_VERSION_TEXT);
    // The list and the config are found whatever the case of their file names.
    io.formNames = readProjectFormList(resolveCaseInsensitive(io.projectDir, kProjectFormListFile));
    // A blank line names no form, as the designer's list and the build read it.
    io.formNames.removeAll(QString());
    io.project = readProjectConfigFile(
        resolveCaseInsensitive(io.projectDir, kProjectTempFolder + QStringLiteral("/") + kProjectConfigFile));
    // Checked after the whole list is read but before resaveProjectForms touches any form, so one
    // unsafe name leaves every file unwritten.
    for (const QString &name : io.formNames)
        if (!isPlainName(name))
            throw EFCreateError(QStringLiteral("The form list names an unsafe form: \"%1\"").arg(name));
}

void resaveProjectForms(const QString &dir, const std::function<void(const QString &form, int objects)> &saved,
                        const QString &prePassProgramDir)
{
    RecordFormIoAdapter io;
    openProjectRecord(dir, io);
    // Only when a program folder is given is the build pre-pass installed and the environment
    // folders read.
    if (!prePassProgramDir.isEmpty()) {
        InstallBuildPrePass(prePassProgramDir);
        readVarPath(io.projectDir, ProjectEnvironmentFolders());
    }
    TForm2 surface(nullptr);
    for (const QString &name : io.formNames) {
        LoadProjectForm(surface, io, name);
        SaveFormToStores(surface, io, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
        SaveFormFiles(name, io.projectDir);
        if (saved)
            saved(name, surface.ComponentCount() - SurfaceOwnComponentCount);
    }
}

} // namespace vrl::tool
