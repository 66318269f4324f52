#pragma once
// The recent-project list RecentProjects (Last.lst, newest first): every project the designer
// opens or saves under a file name comes to its top, so that "Последние" offers it again.
#include <QString>

namespace vrl {

// The file (a packed project or a project list) at the top of RecentProjects, listed once,
// with its absolute path. The working project folder's own list is not listed: an orderly
// start empties that folder, so the entry would open an empty project. Nor is a template of
// the gallery: it is no project of the user's, and opened it would unpack the template again.
void AddRecentProject(const QString &file);

// A project opened from `file` (a packed project or a project list) into `folder`: the file
// is listed, or for a template of the gallery the folder's project list.
void AddRecentOpened(const QString &file, const QString &folder);

} // namespace vrl
