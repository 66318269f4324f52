#pragma once
// The recent-project list RecentProjects (Last.lst, newest first): every project the designer
// opens or saves under a file name comes to its top, so that "Последние" offers it again.
#include <QString>

namespace vrl {

// The file (a packed project or a project list) at the top of RecentProjects, listed once,
// with its absolute path. The working project folder's own list is not listed: an orderly
// start empties that folder, so the entry would open an empty project.
void AddRecentProject(const QString &file);

} // namespace vrl
