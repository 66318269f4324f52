#pragma once
// Path rules: native "/" in memory, "\" in what Windows machines read, names resolved
// without regard to case, sorted listings, and walks that never follow links.
#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

namespace vrl {

// Joins two parts with exactly one "/" between them (an empty part adds nothing).
QString joinPath(const QString &a, const QString &b);
QString joinPath(const QString &a, const QString &b, const QString &c);
// Folder paths kept as globals end with "/".
QString withTrailingSlash(const QString &folder);
QString withoutTrailingSlash(const QString &path);
// A path as it is on disk (links followed), or cleaned as typed when it is not there yet.
QString pathOnDisk(const QString &path);

// Stored relative paths use "\"; readers accept both.
QString toStoredPath(const QString &path);
QString fromStoredPath(const QString &path);

// The entry of `folder` whose name equals `name` without regard to case (an exact match
// wins); `name` may be a relative path, resolved element by element. When nothing matches,
// the plain join of the two.
QString resolveCaseInsensitive(const QString &folder, const QString &name);

// Orders names case-insensitively and by code (the order of every folder listing).
bool lessText(const QString &a, const QString &b);
void sortTexts(QStringList &names);

// Entry names of a folder, sorted; `filters` as QDir's (no "." and ".." ever).
QStringList sortedEntries(const QString &folder, QDir::Filters filters, const QStringList &nameFilters = {});

// All regular files below a folder (full paths), sorted folder by folder. Links are neither
// followed nor listed (also one that leads nowhere or round in a loop); linked files that match
// and every linked folder go to `skippedLinks` when it is given.
QStringList listFilesRecursive(const QString &folder, const QStringList &nameFilters = {},
                               QStringList *skippedLinks = nullptr);
// The same for a walk that must stay small: nullopt once it has met more than `limit` files
// and folders (those that match the filters, and every folder it enters).
std::optional<QStringList> listFilesRecursiveWithin(const QString &folder, const QStringList &nameFilters,
                                                    qsizetype limit);

// Whether an entry is at `path`: a file, a folder, or a link (also one that leads nowhere).
bool isThere(const QString &path);
// A folder that is no link.
bool isRealFolder(const QString &path);
// A regular file that is no link.
bool isRegularFile(const QString &path);

// Deletes a folder and everything in it without following links. Refuses "", "/" and the
// home folder. True when the folder is gone afterwards.
bool deleteFolderTree(const QString &folder);
bool isProtectedFolder(const QString &folder);

// Outside input: a single path element (no separator, no ":", not "." or "..", not empty,
// no control characters).
bool isPlainName(const QString &name);
// A relative path (either separator) whose every element is a plain name.
bool isSafeRelativePath(const QString &path);

} // namespace vrl
