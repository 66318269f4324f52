/*
 * Copies and deletes files, folders and masked names without prompts. entriesMatching turns a path
 * or mask into the entries it names. shellCopy and copyEntryWhole both send each entry through
 * copyEntry and differ only in the failure callback: shellCopy swallows each failure and goes on,
 * while copyEntryWhole rethrows and stops. shellDelete removes what entriesMatching lists, and
 * collisionFreeName settles name clashes for shellCopy.
 */
#include "platform/shellfiles.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "text/exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace vrl {

namespace {

bool hasMask(const QString &name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// Examples: "a/b/" gives "a", "/x" gives "/", and a bare "x" gives ".".
QString parentOf(const QString &path)
{
    const QString p = withoutTrailingSlash(path);
    const qsizetype slash = p.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : p.left(slash);
}

QString lastElement(const QString &path)
{
    const QString p = withoutTrailingSlash(path);
    return p.mid(p.lastIndexOf(u'/') + 1);
}

bool isInside(const QString &path, const QString &folder)
{
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Equality counts as inside, so copying a folder onto itself is caught as well as copying it
    // into one of its subfolders.
    return p == f || p.startsWith(withTrailingSlash(f));
}

// Copies a file or a folder tree; `failed` is called inside the handler of each failure, and
// the copy goes on with the next entry unless it rethrows.
bool copyEntry(const QString &source, const QString &target, const std::function<void(const Exception &)> &failed)
{
    const QFileInfo info(source);
    if (!info.isDir()) {
        // Devices and pipes are never read: their content may not end.
        try {
            copyFileAtomically(source, target);
        } catch (const Exception &e) {
            failed(e);
            return false;
        }
        // Permissions follow the copied content; a failure to set them does not count as a failed
        // copy.
        QFile::setPermissions(target, info.permissions());
        return true;
    }
    if (!QDir().mkpath(target)) {
        // Thrown and caught here only so that `failed` runs inside a handler, where
        // copyEntryWhole's bare rethrow works.
        try {
            throw EFCreateError(createErrorMessage(target, folderNotCreatedReason()));
        } catch (const Exception &e) {
            failed(e);
        }
        return false;
    }
    bool ok = true;
    for (const QString &name : sortedEntries(source, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        const QString from = joinPath(source, name);
        if (QFileInfo(from).isSymLink())
            continue;   // never follow links out of the tree, nor copy what they point at
        // The recursive call comes first so that every entry is still tried after an earlier
        // failure.
        ok = copyEntry(from, joinPath(target, name), failed) && ok;
    }
    return ok;
}

} // namespace

QStringList entriesMatching(const QString &mask, QDir::Filters filters)
{
    const QString name = lastElement(mask);
    if (!hasMask(name)) {
        const QFileInfo info(mask);
        if (!info.exists() || (info.isDir() && !(filters & QDir::Dirs)) || (!info.isDir() && !(filters & QDir::Files)))
            return {};
        return {withoutTrailingSlash(mask)};
    }
    const QString folder = parentOf(mask);
    // "*.*" becomes "*" so that names without a dot match too.
    const QString pattern = name == QLatin1String("*.*") ? QStringLiteral("*") : name;
    QStringList out;
    for (const QString &entry : sortedEntries(folder, filters | QDir::Hidden | QDir::System, {pattern})) {
        const QString full = joinPath(folder, entry);
        const QFileInfo info(full);
        if (info.isSymLink() && info.isDir())
            continue;
        out << full;
    }
    return out;
}

QString collisionFreeName(const QString &folder, const QString &name)
{
    // A dangling link makes a name taken as well, although exists() is false for it. Example: with
    // "a.txt" and "Copy of a.txt" present, the result is "Copy (2) of a.txt".
    if (!QFileInfo::exists(joinPath(folder, name)) && !QFileInfo(joinPath(folder, name)).isSymLink())
        return name;
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? QStringLiteral("Copy of %1").arg(name)
                                         : QStringLiteral("Copy (%1) of %2").arg(n).arg(name);
        const QString full = joinPath(folder, candidate);
        if (!QFileInfo::exists(full) && !QFileInfo(full).isSymLink())
            return candidate;
    }
}

bool shellCopy(const QString &from, const QString &to, QStringList *written)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    const bool many = hasMask(lastElement(from));
    const QStringList sources = entriesMatching(from, QDir::Files | QDir::Dirs);
    if (sources.isEmpty())
        return false;
    const QString target = withoutTrailingSlash(to);
    const bool intoFolder = many || to.endsWith(u'/') || QFileInfo(target).isDir();
    if (intoFolder && !QDir().mkpath(target))
        return false;
    bool ok = true;
    for (const QString &source : sources) {
        const QString folder = intoFolder ? target : parentOf(target);
        if (!intoFolder && !QDir().mkpath(folder))
            return false;
        const QString wanted = intoFolder ? lastElement(source) : lastElement(target);
        const QString dest = joinPath(folder, collisionFreeName(folder, wanted));
        if (QFileInfo(source).isDir() && isInside(dest, source)) {
            ok = false;   // a folder copied into itself would never end
            continue;
        }
        const bool copied = copyEntry(source, dest, [](const Exception &) {});
        // An entry is reported whenever it exists afterwards, even when only part of a folder got
        // copied.
        if (written && QFileInfo(dest).exists())
            *written << dest;
        ok = copied && ok;
    }
    return ok;
}

void copyEntryWhole(const QString &source, const QString &target)
{
    if (QFileInfo(source).isDir() && isInside(target, source))
        throw EFCreateError(createErrorMessage(target, QStringLiteral("Папку нельзя скопировать в нее саму.")));
    copyEntry(source, target, [](const Exception &) { throw; });
}

bool shellDelete(const QString &path)
{
    if (path.isEmpty() || isProtectedFolder(path))
        return false;
    if (hasMask(lastElement(path)) && isProtectedFolder(parentOf(path)))
        return false;   // never empty the root or the home folder by a mask
    const QStringList entries = entriesMatching(path, QDir::Files | QDir::Dirs);
    bool ok = true;
    for (const QString &entry : entries) {
        const QFileInfo info(entry);
        // A link to a folder is removed as a link, so the tree it points at is left alone.
        if (info.isDir() && !info.isSymLink())
            ok = deleteFolderTree(entry) && ok;
        else
            ok = QFile::remove(entry) && ok;
    }
    // For a single name the result is whether it is gone, not how each removal went; for a mask it
    // is whether every listed removal succeeded.
    if (!hasMask(lastElement(path)))
        return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    return ok;
}

} // namespace vrl
