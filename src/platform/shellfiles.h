#pragma once
// Stand-ins for the shell's file operations: copy and delete of files, folders and masks,
// silent and without confirmation.
#include <QDir>
#include <QString>
#include <QStringList>

namespace vrl {

// Full paths of the entries that a path with a mask in its last element ("*", "?") names, in
// listing order; "*.*" matches every name, as on Windows; case is ignored. A path without a
// mask gives itself when it exists. Links to folders are never listed.
QStringList entriesMatching(const QString &mask, QDir::Filters filters = QDir::Files | QDir::Dirs);

// The shell's copy. `from` is a file, a folder (copied with everything in it) or a mask.
// When `to` is an existing folder or ends with "/", or `from` is a mask, the entries go into `to` (made when
// missing); otherwise the one entry is copied under the name `to`. A name already taken gets
// "Copy of ", "Copy (2) of ", ... in front. Links inside folders are left out (never followed,
// never copied), and a folder is never copied into itself. True when everything was copied;
// `written`, when given, receives the full path of each entry as really written (its name
// after a clash).
bool shellCopy(const QString &from, const QString &to, QStringList *written = nullptr);

// A file, or a folder with everything in it, copied to `target` as shellCopy copies it (links
// left out, permissions kept, no name changed), stopping at the first failure: EFOpenError or
// EFCreateError naming the file. A folder is never copied into itself.
void copyEntryWhole(const QString &source, const QString &target);

// The shell's delete (never into a recycle bin): a file, a folder with everything in it, or
// the entries of a mask. Refuses "", "/" and the home folder. True when all of it is gone.
bool shellDelete(const QString &path);

// The free name in `folder` for `name` by the rule above.
QString collisionFreeName(const QString &folder, const QString &name);

} // namespace vrl
