#include "designer/project/workingfolder.h"

#include "common/runstate.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace vrl {

QString WorkingProjectFolder()
{
    return withTrailingSlash(joinPath(ProgramDir, QStringLiteral("Project")));
}

bool IsWorkingProjectFolder(const QString &folder)
{
    return !ProgramDir.isEmpty() && !folder.isEmpty() && pathOnDisk(folder) == pathOnDisk(WorkingProjectFolder());
}

bool IsGalleryTemplate(const QString &file)
{
    if (ProgramDir.isEmpty() || file.isEmpty())
        return false;
    return pathOnDisk(QFileInfo(file).absolutePath()) == pathOnDisk(resolveCaseInsensitive(ProgramDir, QStringLiteral("Demos")));
}

} // namespace vrl
