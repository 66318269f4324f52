/*
 * Path helpers used across the program: joining and trimming slashes, converting between "/" in
 * memory and "\" in stored text, matching names regardless of case, and walking or deleting folder
 * trees. Folder listings go through sortedEntries, so walks and name resolution see names in
 * lessText order and give the same result on every run. The recursive walk and the delete both
 * test each entry with isSymLink before anything else, so neither enters a linked folder nor
 * touches what a link points to. The validators at the end accept only plain names and relative
 * paths built from them.
 */
#include "platform/paths.h"

#include "text/casefold.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace vrl {

// ("a/", "/b") gives "a/b" by dropping b's leading slash, ("a", "b") gives "a/b" by inserting one,
// and ("", "b") gives "b" with no slash added.
QString joinPath(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    const bool aSlash = a.endsWith(u'/');
    const bool bSlash = b.startsWith(u'/');
    if (aSlash && bSlash)
        return a + b.mid(1);
    if (aSlash || bSlash)
        return a + b;
    return a + u'/' + b;
}

QString joinPath(const QString &a, const QString &b, const QString &c)
{
    return joinPath(joinPath(a, b), c);
}

QString withTrailingSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

QString withoutTrailingSlash(const QString &path)
{
    QString p = path;
    // The size check keeps the root "/" intact, while "x//" loses both slashes and becomes "x".
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

QString pathOnDisk(const QString &path)
{
    // canonicalFilePath is empty when the path does not exist, so a new path falls back to its
    // absolute form with "." and ".." segments removed.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

QString toStoredPath(const QString &path)
{
    QString p = path;
    p.replace(u'/', u'\\');
    return p;
}

QString fromStoredPath(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

QString resolveCaseInsensitive(const QString &folder, const QString &name)
{
    // Backslashes become slashes and empty elements are dropped, so "Sub\File.TXT" resolves "Sub"
    // first and then "File.TXT" inside whatever "Sub" became.
    const QStringList parts = fromStoredPath(name).split(u'/', Qt::SkipEmptyParts);
    QString current = folder;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        QString candidate = joinPath(current, part);
        // An element that exists as typed is kept without listing the folder; only otherwise are
        // the entries compared with sameText.
        if (!QFileInfo::exists(candidate)) {
            const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QStringList matches;
            for (const QString &e : entries)
                if (sameText(e, part))
                    matches << e;
            if (!matches.isEmpty()) {
                // Several entries can match on a case-sensitive disk, such as "sub" and "SUB";
                // sorting picks the first in lessText order, so the choice is the same on every
                // run.
                sortTexts(matches);
                candidate = joinPath(current, matches.first());
            }
        }
        // With no match the plain join is kept; later elements then list a folder that does not
        // exist, find nothing, and are joined as typed too.
        current = candidate;
    }
    // A name that is empty or made only of separators yields the folder itself.
    return parts.isEmpty() ? folder : current;
}

bool lessText(const QString &a, const QString &b)
{
    // Names equal under compareText fall back to QString's code-unit order, so distinct names
    // never compare equal and std::sort gives one fixed order.
    const int c = compareText(a, b);
    if (c != 0)
        return c < 0;
    return a < b;
}

void sortTexts(QStringList &names)
{
    std::sort(names.begin(), names.end(), lessText);
}

QStringList sortedEntries(const QString &folder, QDir::Filters filters, const QStringList &nameFilters)
{
    QDir dir(folder);
    // QDir's own sorting is turned off because lessText replaces it; "." and ".." are excluded
    // whatever the caller passes.
    QStringList names = dir.entryList(nameFilters, filters | QDir::NoDotAndDotDot, QDir::NoSort);
    sortTexts(names);
    return names;
}

namespace {

// False once the walk has met more files and folders than `budget` allows (nullptr: no bound).
bool collectFiles(const QString &folder, const QStringList &nameFilters, QStringList &out, QStringList *skippedLinks,
                  qsizetype *budget)
{
    // The budget is tested before it is decremented: with 2 left, the first two entries pass and
    // the third returns false.
    const auto spend = [budget] { return !budget || (*budget)-- > 0; };
    // QDir lists a link that leads nowhere among the system entries, whatever NoSymLinks says.
    const QDir::Filters base = QDir::Hidden | QDir::System;
    // Only files matching nameFilters are counted; a link whose target is missing also shows up
    // here and goes to skippedLinks.
    for (const QString &f : sortedEntries(folder, QDir::Files | base, nameFilters)) {
        if (!spend())
            return false;
        const QString path = joinPath(folder, f);
        const QFileInfo info(path);
        if (info.isSymLink()) {
            if (skippedLinks)
                *skippedLinks << path;
        } else if (info.isFile()) {
            out << path;
        }
    }
    // Folders are listed without nameFilters, so every subfolder is walked whatever the file
    // filters are, and a folder's files come before its subfolders.
    for (const QString &d : sortedEntries(folder, QDir::Dirs | base)) {
        const QString path = joinPath(folder, d);
        const QFileInfo info(path);
        if (info.isSymLink()) {
            // Not entered, nor counted; a link that leads nowhere is among the files above.
            if (skippedLinks && info.isDir())
                *skippedLinks << path;
            continue;
        }
        if (!spend())
            return false;
        // A false from any depth ends the whole walk at once, leaving out partly filled.
        if (info.isDir() && !collectFiles(path, nameFilters, out, skippedLinks, budget))
            return false;
    }
    return true;
}

bool removeTree(const QString &path)
{
    const QFileInfo info(path);
    // Links are removed as entries themselves, never followed, so what they point to survives.
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(path);
    bool ok = true;
    const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        ok = removeTree(joinPath(path, e)) && ok;
    return QDir().rmdir(path) && ok;
}

} // namespace

QStringList listFilesRecursive(const QString &folder, const QStringList &nameFilters, QStringList *skippedLinks)
{
    QStringList out;
    // A folder that is a link, or no folder at all, yields an empty list.
    if (QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink())
        collectFiles(withoutTrailingSlash(folder), nameFilters, out, skippedLinks, nullptr);
    return out;
}

std::optional<QStringList> listFilesRecursiveWithin(const QString &folder, const QStringList &nameFilters,
                                                    qsizetype limit)
{
    QStringList out;
    qsizetype budget = limit;
    // Only a walk that runs out of budget gives nullopt; a missing folder gives an empty list.
    if (QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink()
        && !collectFiles(withoutTrailingSlash(folder), nameFilters, out, nullptr, &budget))
        return std::nullopt;
    return out;
}

bool isThere(const QString &path)
{
    const QFileInfo info(path);
    // exists follows the link and is false for one that leads nowhere, which isSymLink still
    // reports.
    return info.exists() || info.isSymLink();
}

bool isRealFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

bool isRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

bool isProtectedFolder(const QString &folder)
{
    const QString trimmed = folder.trimmed();
    if (trimmed.isEmpty())
        return true;
    // absoluteFilePath resolves a relative path against the current folder and cleanPath strips
    // ".", ".." and a trailing slash, so "/home/u/" compares equal to "/home/u"; links are not
    // resolved.
    const QString canonical = QFileInfo(trimmed).absoluteFilePath();
    const QString clean = QDir::cleanPath(canonical);
    return clean == QLatin1String("/") || clean == QDir::cleanPath(QDir::homePath());
}

bool deleteFolderTree(const QString &folder)
{
    if (isProtectedFolder(folder))
        return false;
    const QString path = withoutTrailingSlash(folder);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    // A link to a folder is removed itself rather than emptied.
    if (info.isSymLink())
        return QFile::remove(path);
    removeTree(path);
    // Success is judged by whether the folder is gone, not by removeTree's result.
    return !QFileInfo::exists(path);
}

bool isPlainName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            return false;
    return true;
}

bool isSafeRelativePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.startsWith(u'\\'))
        return false;
    // The split keeps empty parts, so "a//b" or a trailing separator produces an empty element
    // that isPlainName rejects, just as it rejects any ".." element.
    const QStringList parts = fromStoredPath(path).split(u'/');
    for (const QString &p : parts)
        if (!isPlainName(p))
            return false;
    return true;
}

} // namespace vrl
