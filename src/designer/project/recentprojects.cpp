/*
 * Keeps the recent-project list. Each added file is made absolute and cleaned, then moved to the
 * front, unless it is a working folder's own list or a gallery template.
 */
#include "designer/project/recentprojects.h"

#include "common/runstate.h"
#include "designer/project/workingfolder.h"
#include "platform/paths.h"
#include "projectfiles/projectconfig.h"

#include <QDir>
#include <QFileInfo>

namespace vrl {

namespace {

bool inWorkingFolder(const QString &file)
{
    const QFileInfo info(file);
    // The list's file name is compared without case; the folder is checked through
    // IsWorkingProjectFolder.
    return info.fileName().compare(kProjectFormListFile, Qt::CaseInsensitive) == 0
        && IsWorkingProjectFolder(info.absolutePath());
}

} // namespace

void AddRecentProject(const QString &file)
{
    if (file.isEmpty())
        return;
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    if (inWorkingFolder(path) || IsGalleryTemplate(path))
        return;
    // removeAll then prepend keeps each path once: adding "b" to [a, b] gives [b, a].
    RecentProjects.removeAll(path);
    RecentProjects.prepend(path);
}

void AddRecentOpened(const QString &file, const QString &folder)
{
    // A template is listed as the project list in the folder it was opened into.
    AddRecentProject(IsGalleryTemplate(file) ? joinPath(folder, kProjectFormListFile) : file);
}

} // namespace vrl
