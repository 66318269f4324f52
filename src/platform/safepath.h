#pragma once
// Where outside input may make us write: a path must stay inside its folder, also once the
// links that already exist on disk are followed.
#include <QString>

namespace vrl {

// True when `path` (absolute, either separator) lies strictly inside `folder`: ".." is
// resolved, and the deepest element that exists is followed through its links; a dangling
// link on the way is refused, since writing through it could land anywhere.
bool pathStaysInside(const QString &path, const QString &folder);

// The first element of `path` below `folder` that is a symbolic link (its full path), "" when
// none is: what leads a path out of its folder although its name stays inside.
QString linkOnTheWay(const QString &path, const QString &folder);

} // namespace vrl
