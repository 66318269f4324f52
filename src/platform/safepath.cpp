/*
 * Decides whether a path may be written to without leaving its folder. It first compares cleaned
 * absolute names, then resolves through links that already exist on disk. linkOnTheWay names the
 * first link below the folder on a path's way. Both use the same helpers, so backslashes count as
 * separators and relative paths are resolved against the current directory.
 */
#include "platform/safepath.h"

#include <QDir>
#include <QFileInfo>

namespace vrl {

namespace {

QString cleanAbsolute(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(p).absolutePath());
}

// Example: "/a/b" is below "/a", but neither "/a" nor "/ab" is, since the folder must be followed
// by a slash and at least one more character.
bool strictlyBelow(const QString &path, const QString &folder)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.size() > prefix.size() && path.startsWith(prefix);
}

} // namespace

bool pathStaysInside(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString target = cleanAbsolute(path);
    const QString root = cleanAbsolute(folder);
    if (!strictlyBelow(target, root))
        return false;

    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return true; // nothing exists yet, so no link can lead elsewhere

    // Walk up to the deepest element that is on disk (a link counts even when dangling).
    QString existing = target;
    QString rest;
    // Example: for /r/x/y/z where only /r/x exists, the loop ends with existing /r/x and rest
    // /y/z, and the canonical form of /r/x plus /y/z is what gets checked.
    while (true) {
        const QFileInfo info(existing);
        if (info.exists() || info.isSymLink())
            break;
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return false;
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return false; // a dangling link
    const QString resolved = canonical + rest;
    return strictlyBelow(resolved, canonicalRoot);
}

QString linkOnTheWay(const QString &path, const QString &folder)
{
    const QString target = cleanAbsolute(path);
    const QString root = cleanAbsolute(folder);
    if (!strictlyBelow(target, root))
        return {};
    QString current = root;
    for (const QString &element : target.mid(root.size() + 1).split(QLatin1Char('/'))) {
        current += QLatin1Char('/') + element;
        if (QFileInfo(current).isSymLink())
            return current;
    }
    return {};
}

} // namespace vrl
