#include "designer/project/workingfolder.h"

#include "common/runstate.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace vrl {

namespace {

// The same folder: by their real paths where both exist (links resolved), else as written.
bool sameFolder(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

} // namespace

QString WorkingProjectFolder()
{
    return withTrailingSlash(joinPath(ProgramDir, QStringLiteral("Project")));
}

bool IsWorkingProjectFolder(const QString &folder)
{
    return !ProgramDir.isEmpty() && !folder.isEmpty() && sameFolder(folder, WorkingProjectFolder());
}

bool IsGalleryTemplate(const QString &file)
{
    if (ProgramDir.isEmpty() || file.isEmpty())
        return false;
    return sameFolder(QFileInfo(file).absolutePath(), resolveCaseInsensitive(ProgramDir, QStringLiteral("Demos")));
}

} // namespace vrl
