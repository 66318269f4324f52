/*
 * Places files into the project's Res folder and answers questions about what lies there.
 * Additions go through placeResource. It refuses a Res subfolder that a link leads to, makes the
 * name storable, and walks candidate names with FirstFittingName until one is free or already
 * holds the same content; it writes only when the chosen name is free. FindResourceByContent,
 * UsedResourcesAt, RenameRefusal and DeleteFolderTreeExcept read the tree, and links are skipped
 * or handled as single entries, never walked. ProjectResDir is shared state, refreshed from
 * TAnyForm::ResourceFolder by ResetProjectResDir before several of its readers use it.
 */
#include "designer/resources/resourcefiles.h"

#include "builder/projectbuild.h"
#include "common/anyform.h"
#include "common/resourcetree.h"
#include "common/runstate.h"
#include "common/sytax.h"
#include "designer/designerservices.h"
#include "designer/resourceplaces.h"
#include "platform/filegate.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/safepath.h"
#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vrl {

namespace {

// One regular file under Res: its path relative to the walked folder with "/" between elements,
// and its size in bytes for the quick size filter.
struct SizedFile {
    QString relative;
    qint64 size = 0;
};

// Every regular file below the folder with its size, in the order of ListFilesRecursive
// (entries sorted, a folder's files where its name falls); links are left out.
void collectFiles(const QString &folder, const QString &relative, QList<SizedFile> &out)
{
    // Entries are fetched unsorted and sorted with lessText, which fixes which duplicate
    // FindResourceByContent reports first.
    QFileInfoList infos = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                     QDir::NoSort);
    std::sort(infos.begin(), infos.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return lessText(a.fileName(), b.fileName()); });
    for (const QFileInfo &info : std::as_const(infos)) {
        // Links to files and to folders are dropped before isDir, which would follow them.
        if (info.isSymLink())
            continue;
        // Example: relative "Sprites" and the file "a.png" give "Sprites/a.png"; at the top level
        // the name alone.
        const QString rel = relative.isEmpty() ? info.fileName() : relative + u'/' + info.fileName();
        if (info.isDir())
            collectFiles(info.filePath(), rel, out);
        else if (info.isFile())
            out << SizedFile{rel, info.size()};
    }
}

// The MD5 digest of a file's content in hexadecimal; "" when it cannot be read.
QString md5OfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    // A read error gives "" like an unopened file; for a candidate that never equals the wanted
    // non-empty digest.
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// The first and last bytes of a file: files whose ends differ cannot share a digest, so most
// files of the same size are told apart without reading them whole.
constexpr qint64 kEndBytes = 4096;

QByteArray endsOfFile(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // For a 10000-byte file: bytes 0 to 4095, then a seek to max(4096, 5904) = 5904 for the last
    // 4096. For 5000 bytes the seek goes to 4096, so only the 904 unread bytes are added and no
    // byte is read twice.
    QByteArray ends = file.read(kEndBytes);
    if (size > kEndBytes) {
        file.seek(std::max(kEndBytes, size - kEndBytes));
        ends += file.read(kEndBytes);
    }
    return ends;
}

// A character no file name may hold where the built program runs, a separator or a control
// character (a line break among them).
bool isForbiddenInName(QChar c)
{
    // 0x20 is the space, so every ASCII control character, tab and line breaks included, is
    // forbidden, while the space itself is allowed.
    return QStringLiteral("<>:\"/\\|?*").contains(c) || c.unicode() < 0x20;
}

QString cleanAbsolute(const QString &path)
{
    // Relative paths are resolved against the current directory and ".", ".." and doubled
    // separators removed; links are not resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether two regular files hold the same bytes.
bool sameContent(const QString &a, const QString &b)
{
    QFile first(a), second(b);
    // Sizes are compared before opening, so files of different lengths give false without a read.
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    for (;;) {
        // Both files are read in step in 64 KiB chunks; equal sizes keep the chunks aligned, and
        // the first unequal pair ends the comparison.
        const QByteArray x = first.read(1 << 16), y = second.read(1 << 16);
        if (x != y)
            return false;
        // Two empty chunks mean the end, but a read error also yields an empty chunk, hence the
        // error checks before calling the files equal.
        if (x.isEmpty())
            return first.error() == QFileDevice::NoError && second.error() == QFileDevice::NoError;
    }
}

} // namespace

QString ResetProjectResDir()
{
    // The shared ProjectResDir is refreshed here so readers such as UniqueResourceName see the
    // current project's folder.
    ProjectResDir = TAnyForm::ResourceFolder();
    return ProjectResDir;
}

QString ResourceFolderRefusal(const QString &subFolder)
{
    const QString resDir = TAnyForm::ResourceFolder();
    const QString folder = joinPath(resDir, subFolder);
    // The folder passes only when no link lies between Res and it and a file placed in it stays
    // inside ProjectDir; "x" stands for any file name put there.
    const QString below = linkOnTheWay(folder, resDir);
    if (below.isEmpty() && pathStaysInside(joinPath(folder, QStringLiteral("x")), ProjectDir))
        return {};
    // The message prefers a link found below Res, else one found from the project folder; with no
    // link found the folder itself is named.
    const QString link = below.isEmpty() ? linkOnTheWay(folder, ProjectDir) : below;
    const QString shown = link.isEmpty() ? folder : link;
    return QStringLiteral("Папка \"%1\" - ссылка на папку \"%2\": файл, скопированный через нее, не попадет в "
                          "программу. Замените ссылку обычной папкой и добавьте файл снова.")
        .arg(QDir::toNativeSeparators(withoutTrailingSlash(shown)),
             QDir::toNativeSeparators(QFileInfo(shown).symLinkTarget()));
}

QString StorableResourceName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A character beyond the basic plane is one character however it is held.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            out += u'_';
            ++i;
        } else if (isForbiddenInName(c) || !isCp1251Encodable(QString(c))) {
            out += u'_';
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// Where a resource of that name goes in Res/<subFolder>: the name made storable, or the first
// free "_2", "_3", ... of it; a file there for which `same` holds is taken as it is.
QString placeResource(const QString &subFolder, const QString &ownName,
                      const std::function<bool(const QString &path)> &same,
                      const std::function<void(const QString &dest)> &write)
{
    // The refusal is checked before any name is chosen or folder made, so a refused folder gets
    // nothing written.
    if (const QString refusal = ResourceFolderRefusal(subFolder); !refusal.isEmpty())
        throw EFCreateError(refusal);
    const QString folder = joinPath(TAnyForm::ResourceFolder(), subFolder);
    const QString name = StorableResourceName(ownName);
    QString dest;
    // A candidate is taken when no entry of that name exists, or when it is a regular file that
    // `same` matches; a link or a file of other content moves on to the next "_n". Example:
    // "a.png" of other content present and "a_2.png" absent give dest "a_2.png".
    FirstFittingName(folder, name, true, [&](const QString &path) {
        const QFileInfo entry(path);
        if (entry.isSymLink() || (entry.exists() && !(entry.isFile() && same(path))))
            return false;
        dest = path;
        return true;
    });
    // A dest that already holds the same content is reused unwritten; otherwise the folders are
    // made and the bytes written.
    if (!QFileInfo::exists(dest)) {
        QDir().mkpath(folder);
        write(dest);
    }
    // Logged only when StorableResourceName changed the name; a "_n" suffix alone is not logged.
    if (name != ownName)
        LogLine(QStringLiteral("\"%1\" copied into Res as \"%2\": a project file cannot hold its name")
                    .arg(ownName, ResourceRelativePath(dest)));
    return dest;
}

} // namespace

QString AddResource(const QString &source, const QString &subFolder)
{
    // Same content means byte for byte equal to the source; CopyFileForceDirs writes the copy.
    return placeResource(
        subFolder, QFileInfo(source).fileName(), [&](const QString &path) { return sameContent(source, path); },
        [&](const QString &dest) { CopyFileForceDirs(source, dest); });
}

QString AddResourceBytes(const QByteArray &bytes, const QString &subFolder, const QString &name)
{
    return placeResource(
        subFolder, name,
        [&](const QString &path) {
            QFile file(path);
            // Size first, then the whole file is read and compared with the bytes in memory.
            return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
        },
        [&](const QString &dest) { writeFileAtomically(dest, bytes); });
}

QString FirstFittingName(const QString &folder, const QString &name, bool beforeExtension,
                         const std::function<bool(const QString &path)> &fits)
{
    // resolveCaseInsensitive gives the entry of that name in any case, so an existing "A.PNG" is
    // what `fits` judges for "a.png".
    if (fits(resolveCaseInsensitive(folder, name)))
        return name;
    // dot > 0 ignores a leading dot: ".hidden" becomes ".hidden_2", and "a.b.png" becomes
    // "a.b_2.png" because the last dot is used.
    const qsizetype dot = beforeExtension ? name.lastIndexOf(u'.') : -1;
    const QString stem = dot > 0 ? name.left(dot) : name, extension = dot > 0 ? name.mid(dot) : QString();
    // The loop has no bound and ends only when `fits` accepts a candidate.
    for (int n = 2;; ++n)
        if (const QString candidate = stem + u'_' + QString::number(n) + extension;
            fits(resolveCaseInsensitive(folder, candidate)))
            return candidate;
}

QString FindResourceByContent(const QString &fileName)
{
    const QString resDir = ResetProjectResDir();
    const QFileInfo wanted(fileName);
    if (!wanted.isFile())
        return {};
    QList<SizedFile> files;
    collectFiles(withoutTrailingSlash(resDir), QString(), files);
    QString digest;
    QByteArray ends;
    for (const SizedFile &file : std::as_const(files)) {
        // Sizes filter first; the wanted file's digest and ends are computed only when some file
        // has its size, so a file of unique size is never read.
        if (file.size != wanted.size())
            continue;
        if (digest.isEmpty()) {
            digest = md5OfFile(fileName);
            ends = endsOfFile(fileName, wanted.size());
            // An unreadable wanted file ends the search with "" at once.
            if (digest.isEmpty())
                return {};
        }
        const QString path = joinPath(resDir, file.relative);
        // The cheap test on the ends comes before the full digest, and the first match in sorted
        // order is returned.
        if (endsOfFile(path, file.size) == ends && md5OfFile(path) == digest)
            return toStoredPath(file.relative);
    }
    return {};
}

QString UniqueResourceName(const QString &suffix)
{
    // ProjectResDir is used as it stands, not refreshed. Example: suffix ".bmp" with RFile1.bmp
    // present gives "RFile2.bmp"; after 100000000 tries the result is "".
    for (int i = 1; i <= 100000000; ++i) {
        const QString name = QStringLiteral("RFile") + QString::number(i) + suffix;
        const QString path = joinPath(ProjectResDir, name);
        // A link whose target is missing also counts as taken.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return name;
    }
    return {};
}

QString ResourceRelativePath(const QString &fullPath)
{
    const QString resDir = ResetProjectResDir();
    const QString path = fromStoredPath(fullPath);
    if (PathIsInside(path, resDir)) {
        // Example: Res at /p/Res and the path /p/Res/Sprites/a.png leave "/Sprites/a.png"; the
        // leading "/" is dropped and the rest stored as "Sprites\a.png". Res itself gives "".
        const QString rest = cleanAbsolute(path).mid(cleanAbsolute(resDir).size());
        return toStoredPath(rest.startsWith(u'/') ? rest.mid(1) : rest);
    }
    return toStoredPath(path);
}

bool IsPlainResourceName(const QString &name)
{
    // ".." is refused anywhere in the name, so "a..b" fails as well.
    if (!isPlainName(name) || name.contains(QLatin1String("..")))
        return false;
    return std::none_of(name.cbegin(), name.cend(), isForbiddenInName);
}

QString PlainNameMessage(const QString &name)
{
    return QStringLiteral("Недопустимое имя \"%1\": имя не может быть пустым, содержать \"..\" "
                          "и символы \\ / : * ? \" < > |")
        .arg(name);
}

QString NameTakenMessage(const QString &name, bool folder)
{
    return QStringLiteral("В этой папке уже есть %1 \"%2\". Выберите другое имя.")
        .arg(folder ? QStringLiteral("папка") : QStringLiteral("файл"), name);
}

QString DeleteResourceQuestion(const QString &path)
{
    const QFileInfo info(path);
    // cleanPath drops a trailing "/" or "." so the entry is named by its relative path.
    const QString name = ResourceRelativePath(QDir::cleanPath(path));
    // Links are tested first because isDir follows them.
    if (info.isSymLink())
        return QStringLiteral("Удалить ссылку \"%1\"? То, на что она указывает, останется.").arg(name);
    if (!info.isDir())
        return QStringLiteral("Удалить файл \"%1\"? Вернуть его будет нельзя.").arg(name);
    QStringList deadLinks;
    // Dead links reported apart are added to the count, since they go with the folder too.
    const qsizetype files = ListFilesRecursive(path, false, &deadLinks).size() + deadLinks.size();
    return QStringLiteral("Удалить папку \"%1\" со всем, что в ней есть? %2 Вернуть их будет нельзя.")
        .arg(name, files == 0 ? QStringLiteral("Файлов в ней нет.") : QStringLiteral("Файлов в ней: %1.").arg(files));
}

std::vector<UsedResource> UsedResourcesAt(const QString &path)
{
    // A link is an entry of its own name: nothing is read through it.
    const QFileInfo entry(path);
    // A folder is listed as its files; each is made relative to Res, the form the places lookup
    // compares against.
    const QStringList files = entry.isDir() && !entry.isSymLink() ? ListFilesRecursive(path, true) : QStringList{path};
    QStringList relative;
    for (const QString &file : files)
        relative << ResourceRelativePath(file);
    const std::vector<QList<ResourcePlace>> places =
        designerServices ? designerServices->ResourcePlaces(relative)
                         : ResourceUse(ProjectDir, readFormList(ProjectDir)).places(relative);
    std::vector<UsedResource> used;
    // Files and places pair by index; the loop stops at the shorter list and drops files used
    // nowhere.
    for (qsizetype i = 0; i < files.size() && size_t(i) < places.size(); ++i)
        if (!places[size_t(i)].isEmpty())
            used.push_back({files[i], places[size_t(i)]});
    return used;
}

QString RenameRefusal(const QString &path)
{
    const std::vector<UsedResource> used = UsedResourcesAt(path);
    if (used.empty())
        return {};
    const QFileInfo info(path);
    const QString name = ResourceRelativePath(QDir::cleanPath(path));
    // A link, even to a folder, is refused as a file, naming only the places of the one used
    // entry.
    if (!info.isDir() || info.isSymLink())
        return QStringLiteral("Файл \"%1\" используется: %2. Он не переименован: там осталось бы прежнее имя, и "
                              "программа собралась бы без него. Чтобы переименовать файл, сначала уберите его оттуда.")
            .arg(name, resourcePlacesText(used.front().places));
    QStringList lines;
    for (const UsedResource &file : used)
        lines << QStringLiteral("%1 (используется: %2)").arg(ResourceRelativePath(file.path), resourcePlacesText(file.places));
    return QStringLiteral("Папка \"%1\" не переименована: в ней есть файлы, которые используются в проекте, и там "
                          "остались бы прежние пути:\n%2")
        .arg(name, lines.join(u'\n'));
}

void DeleteFolderTreeExcept(const QString &folder, const QStringList &keep)
{
    // The user agreed to the folder in the delete question, which named what stays.
    const Why agreed = Why::userAgreed({folder});
    if (keep.isEmpty()) {
        // With nothing kept the whole tree goes in one call.
        gate::removeTree(folder, agreed);
        return;
    }
    QStringList deadLinks;
    // Dead links are appended so they are removed along with the files.
    const QStringList files = ListFilesRecursive(folder, true, &deadLinks) + deadLinks;
    for (const QString &file : files)
        if (!keep.contains(file))
            gate::removeFile(file, agreed);   // a link goes alone
    // The folders left empty, the deepest first; links to folders are no folders here.
    QStringList folders;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << it.next();
    // Longer paths first puts every subfolder before its parent, so a parent emptied by its
    // children's removal can be removed in turn.
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &empty : std::as_const(folders))
        gate::removeEmptyFolder(empty, agreed);
}

bool PathIsInside(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString p = cleanAbsolute(path);
    const QString f = cleanAbsolute(folder);
    // The trailing slash keeps /p/Res2 from counting as inside /p/Res; equal paths count as
    // inside.
    return p == f || p.startsWith(withTrailingSlash(f));
}

QString ResourceTargetFolder(const QString &currentPath, bool nodeSelected)
{
    if (!nodeSelected || currentPath.isEmpty())
        return ResetProjectResDir();
    const QFileInfo info(currentPath);
    // A link is never a way out of the resource folder.
    if (info.isDir() && !info.isSymLink())
        return withTrailingSlash(currentPath);
    // A file, a link or a path that does not exist gives its parent folder.
    return withTrailingSlash(info.absolutePath());
}

} // namespace vrl
