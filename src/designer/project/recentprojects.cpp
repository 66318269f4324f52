#include "designer/project/recentprojects.h"

#include "common/runstate.h"
#include "platform/paths.h"
#include "projectfiles/projectconfig.h"

#include <QDir>
#include <QFileInfo>

namespace vrl {

namespace {

bool sameFolder(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

bool inWorkingFolder(const QString &file)
{
    const QFileInfo info(file);
    return info.fileName().compare(kProjectFormListFile, Qt::CaseInsensitive) == 0 && !ProgramDir.isEmpty()
        && sameFolder(info.absolutePath(), joinPath(ProgramDir, QStringLiteral("Project")));
}

} // namespace

void AddRecentProject(const QString &file)
{
    if (file.isEmpty())
        return;
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    if (inWorkingFolder(path))
        return;
    RecentProjects.removeAll(path);
    RecentProjects.prepend(path);
}

} // namespace vrl
