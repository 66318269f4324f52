#pragma once
// The resource routines of the designer: files copied into the project's Res folder, an
// identical file found by its content, a fresh name, a path made relative to Res, and the
// checks on names the user types and on where a path lies. Paths are native ("/") in memory;
// relative paths that are stored use "\".
#include "builder/resourceuse.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vrl {

// The project's Res folder: ProjectDir + "Res/" (ProjectResDir is set to it).
QString ResetProjectResDir();

// "" when a file put into ProjectDir/Res/<subFolder>/ stays where the build takes the project's
// resources from; otherwise the message that refuses it, naming the link on the way: Res led
// out of the project, or a folder below Res that is a link (the build walks into none).
QString ResourceFolderRefusal(const QString &subFolder);

// The name under which a file is copied into the project: every character that a project
// file cannot hold (none of Windows-1251, a line break or another control character) or that
// no name may hold where the built program runs (< > : " / \ | ? *) becomes "_".
QString StorableResourceName(const QString &name);

// Tm_ResEdit.AddResource: `source` copied (folders made) into ProjectDir/Res/<subFolder>/
// under its own file name, made storable (StorableResourceName, with a log line when that
// changed it); the path of the resource. A file there of that name and the same
// content is taken as it is; one of other content is never replaced (pictures placed before
// show it): the copy takes the first free name of "<name>_2<ext>", "_3", ... (names that differ
// only in case clash, as where the built program runs), where a file of the same content is
// taken again. EFOpenError or EFCreateError when the copy fails; EFCreateError with the
// refusal above, and nothing written, when the folder lies where the build does not look.
QString AddResource(const QString &source, const QString &subFolder);
// The same for a resource made here (a button strip): `bytes` written as
// ProjectDir/Res/<subFolder>/<name>, by the same rules of names and content.
QString AddResourceBytes(const QByteArray &bytes, const QString &subFolder, const QString &name);

// The first of `name` and `name` with "_2", "_3", ... appended (before its extension when
// `beforeExtension`) for which `fits` holds of the entry of `folder` it names, found there
// without regard to case; `fits` is given that entry's path (the plain join when none).
QString FirstFittingName(const QString &folder, const QString &name, bool beforeExtension,
                         const std::function<bool(const QString &path)> &fits);

// The path, relative to the Res folder with "\" between elements, of the first file below it
// (sorted listing, depth first) whose MD5 digest is that of `fileName`; "" when none is. Only
// files of the same size are read, and only those whose first and last bytes match are read
// whole; links are neither walked nor read. Sets ProjectResDir.
QString FindResourceByContent(const QString &fileName);

// The first "RFile" + i + suffix (i = 1, 2, ...) that names no entry of ProjectResDir.
QString UniqueResourceName(const QString &suffix);

// A full path below ProjectResDir as the stored relative path ("Sprites\a.png"); a path
// outside it is given back whole. Sets ProjectResDir from ProjectDir.
QString ResourceRelativePath(const QString &fullPath);

// A name the user typed for a folder, a copy, a rename, a button or a text: not empty, no
// separator, no "..", none of < > : " / \ | ? * and no control character.
bool IsPlainResourceName(const QString &name);
// The message for a name that is not plain.
QString PlainNameMessage(const QString &name);
// The refusal of a name that another entry of the folder has ("папка" or "файл").
QString NameTakenMessage(const QString &name, bool folder);

// The question before the resource editor deletes the entry at `path`: it names the entry
// (relative to Res) and, for a folder, how many files go with it; a link goes alone.
QString DeleteResourceQuestion(const QString &path);

// A file of Res that the project uses (its full path) and where.
struct UsedResource {
    QString path;
    QList<ResourcePlace> places;
};
// The files at `path` (a file, or every file below a folder) that the project uses, asked of
// the designer (or, without one, of the project's files).
std::vector<UsedResource> UsedResourcesAt(const QString &path);
// "" when the entry at `path` may take another name; otherwise why not, in words: a file the
// project uses, or a folder that holds such files, each named with where it is used (a rename
// would leave those values naming nothing).
QString RenameRefusal(const QString &path);
// Deletes the folder with everything in it but the files `keep` names (full paths) and the
// folders that hold them; a link goes alone, nothing is deleted through one.
void DeleteFolderTreeExcept(const QString &folder, const QStringList &keep);

// Whether `path` lies inside `folder` (or is it): a prefix test on both paths made absolute
// and clean, element by element, case-sensitive.
bool PathIsInside(const QString &path, const QString &folder);

// Where the adding commands of the resource editor put what they add: the current path when
// it is an existing folder, else its parent; the Res folder when nothing is selected.
QString ResourceTargetFolder(const QString &currentPath, bool nodeSelected);

} // namespace vrl
