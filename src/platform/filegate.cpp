/*
 * Guards every removal and move of files behind a Why, a reason object that decides whether a path
 * may be touched. A Why is one of three kinds: names the program makes itself, matched by wildcard
 * patterns on the tail of the path; the staging folder and the listed entries of a project being
 * replaced; or the entries the user agreed to. Each gate function first asks the Why for a refusal
 * text and acts only when that text is empty; otherwise it returns a GateResult carrying the
 * message. Paths are compared after being cleaned to absolute form, and a link on the way below
 * the allowed place refuses the path.
 */
#include "platform/filegate.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/safepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vrl {

namespace {

QString cleanAbsolute(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    // Backslashes become slashes first, so Windows-style paths clean the same way; relative paths
    // resolve against the current folder.
    return QDir::cleanPath(QDir(p).absolutePath());
}

// `path` is `place` or lies below it.
bool atOrBelow(const QString &path, const QString &place)
{
    // The trailing slash keeps /a/bc from counting as below /a/b.
    return path == place || path.startsWith(withTrailingSlash(place));
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString linkRefusal(const QString &path, const QString &link)
{
    return QStringLiteral("\"%1\" не тронут: путь к нему идет через ссылку \"%2\".").arg(shown(path), shown(link));
}

// The place below which `path` is reached: a link on the way from it refuses.
QString refusalBelow(const QString &path, const QString &place)
{
    // The place itself is allowed; only the way below it is checked.
    if (path == place)
        return {};
    const QString link = linkOnTheWay(path, place);
    // The entry itself may be a link: it goes as the link.
    return link.isEmpty() || link == path ? QString() : linkRefusal(path, link);
}

std::filesystem::path fsPath(const QString &path)
{
    // encodeName gives the same bytes for the name that the Qt file calls use.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString systemReason(const std::error_code &error)
{
    return QString::fromLocal8Bit(error.message());
}

GateResult failed(const QString &path, const QString &reason)
{
    return GateResult::no(QStringLiteral("\"%1\" не удалось удалить или переместить: %2").arg(shown(path), reason));
}

// Folders without write access for their owner cannot lose their entries (a file's own
// permissions never block its removal here).
void makeFoldersWritable(const QString &folder)
{
    const QFile::Permissions perms = QFile::permissions(folder);
    const QFile::Permissions needed = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Adds only the owner bits that are missing; every other permission bit is kept.
    if ((perms & needed) != needed)
        QFile::setPermissions(folder, perms | needed);
    for (const QString &name : QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = joinPath(folder, name);
        // Descends only into what isRealFolder accepts, matching removeWalk, which removes
        // everything else as a single entry.
        if (isRealFolder(path))
            makeFoldersWritable(path);
    }
}

// Entries below `folder` first, then the folder; links go as links. False at the first entry
// that stays.
bool removeWalk(const QString &folder, QString &stuck, std::error_code &error)
{
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = joinPath(folder, name);
        if (isRealFolder(path)) {
            if (!removeWalk(path, stuck, error))
                return false;
        } else if (!std::filesystem::remove(fsPath(path), error) && error) {
            stuck = path;
            return false;
        }
    }
    // The folder goes last, once its entries are gone.
    if (!std::filesystem::remove(fsPath(folder), error) && error) {
        stuck = folder;
        return false;
    }
    return true;
}

// A rename that never replaces what is at `to` (where the system can say so).
bool renameNoReplace(const QString &from, const QString &to, std::error_code &error)
{
#if defined(Q_OS_LINUX) && defined(SYS_renameat2)
    constexpr unsigned kNoReplace = 1;   // RENAME_NOREPLACE
    if (syscall(SYS_renameat2, AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                QFile::encodeName(to).constData(), kNoReplace) == 0)
        return true;
    // EINVAL or ENOSYS mean the kernel or the file system lacks the flag; then the check followed
    // by a plain rename below is used.
    if (errno != EINVAL && errno != ENOSYS) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
#endif
    if (isThere(to)) {
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    return !error;
}

} // namespace

// --- reasons ----------------------------------------------------------------------------------

Why Why::ownName(const QString &what, const QStringList &patterns, Qt::CaseSensitivity cs)
{
    Why why(Kind::OwnName);
    why.m_case = cs;
    why.m_what = what;
    why.m_patterns = patterns;
    return why;
}

Why Why::stagedReplace(const QString &target, const QString &staging, const QStringList &going)
{
    Why why(Kind::StagedReplace);
    // Stored cleaned, so refusal can compare paths as text.
    why.m_target = cleanAbsolute(target);
    why.m_staging = cleanAbsolute(staging);
    for (const QString &entry : going)
        why.m_listed << cleanAbsolute(entry);
    return why;
}

Why Why::userAgreed(const QStringList &listed)
{
    Why why(Kind::UserAgreed);
    for (const QString &entry : listed)
        if (!entry.trimmed().isEmpty())
            why.m_listed << cleanAbsolute(entry);
    return why;
}

namespace {

// Whether the last elements of `place` match the elements of `pattern` ("Temp/Menu.exe" names
// Menu.exe in a folder Temp), each a wildcard.
bool tailMatches(const QString &place, const QString &pattern, Qt::CaseSensitivity cs)
{
    // For example, the pattern "Temp/Menu.exe" against /home/u/Temp/Menu.exe compares Temp with
    // Temp and Menu.exe with Menu.exe.
    const QStringList want = pattern.split(u'/', Qt::SkipEmptyParts);
    const QStringList have = place.split(u'/', Qt::SkipEmptyParts);
    // A pattern with more elements than the path has can never match.
    if (want.isEmpty() || want.size() > have.size())
        return false;
    for (qsizetype i = 0; i < want.size(); ++i) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(want.at(i)),
                                    cs == Qt::CaseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                              : QRegularExpression::NoPatternOption);
        if (!re.match(have.at(have.size() - want.size() + i)).hasMatch())
            return false;
    }
    return true;
}

} // namespace

bool Why::ownNameCovers(const QString &clean) const
{
    QString place = clean;
    // Tries the path and then each parent up to the root, so a pattern that names a folder covers
    // what lies inside it; the first place that matches decides, and the link check runs from
    // there.
    while (!place.isEmpty() && place != QLatin1String("/")) {
        for (const QString &pattern : m_patterns)
            if (tailMatches(place, pattern, m_case))
                return refusalBelow(clean, place).isEmpty();
        // The parent of "/a" is "/", which ends the loop.
        place = QFileInfo(place).path();
    }
    return false;
}

QString Why::refusal(const QString &path) const
{
    // Blank paths are refused before cleaning, which would turn them into the current folder.
    if (path.trimmed().isEmpty())
        return QStringLiteral("Пустой путь не удаляется.");
    const QString clean = cleanAbsolute(path);
    switch (m_kind) {
    case Kind::OwnName:
        if (ownNameCovers(clean))
            return {};
        return QStringLiteral("\"%1\" не тронут: это не %2, а файл пользователя.").arg(shown(clean), m_what);
    case Kind::StagedReplace: {
        const QString stagingName = QFileInfo(m_staging).fileName();
        // The staging folder must sit directly in the target and carry the staging marker;
        // otherwise nothing is allowed under this reason.
        if (QFileInfo(m_staging).path() != m_target || !stagingName.startsWith(QLatin1String(kStagingMarker)))
            return QStringLiteral("\"%1\" не тронут: \"%2\" не папка замены проекта.").arg(shown(clean), shown(m_staging));
        // What lies inside the staging folder is allowed unless it is reached through a link below
        // the staging folder.
        if (atOrBelow(clean, m_staging) && clean != m_staging)
            return refusalBelow(clean, m_staging);
        if (clean == m_staging)
            return {};
        // Otherwise only the listed entries of the old project and what lies below them.
        for (const QString &entry : m_listed)
            if (atOrBelow(clean, entry))
                return refusalBelow(clean, entry);
        return QStringLiteral("\"%1\" не тронут: он не из файлов заменяемого проекта.").arg(shown(clean));
    }
    case Kind::UserAgreed:
        for (const QString &entry : m_listed)
            if (atOrBelow(clean, entry))
                return refusalBelow(clean, entry);
        return QStringLiteral("\"%1\" не тронут: его не было в списке, на который вы согласились.").arg(shown(clean));
    }
    return QStringLiteral("\"%1\" не тронут.").arg(shown(clean));
}

QString Why::targetRefusal(const QString &to) const
{
    // A target that already exists is judged like a path to be removed, since the move replaces
    // it; folders are never replaced.
    if (!isThere(to)) {
        // A free place, in the places the reason names and reached through no link below them.
        const QString clean = cleanAbsolute(to);
        const QString parent = QFileInfo(clean).path();
        const auto inside = [&](const QString &place) {
            // The new entry's parent must lie at or below the place, be reached through no link,
            // and not be a link itself.
            return atOrBelow(parent, place) && refusalBelow(parent, place).isEmpty()
                && !(parent != place && QFileInfo(parent).isSymLink());
        };
        switch (m_kind) {
        case Kind::OwnName:
            // Own names put no limit on where a new entry goes.
            return {};
        case Kind::StagedReplace:
            if (inside(m_target) || inside(m_staging))
                return {};
            break;
        case Kind::UserAgreed:
            for (const QString &entry : m_listed)
                if (inside(entry) || inside(QFileInfo(entry).path()))
                    return {};
            break;
        }
        return QStringLiteral("\"%1\" не создан: это место вне папки, о которой шла речь, или путь к нему идет "
                              "через ссылку.").arg(shown(clean));
    }
    if (isRealFolder(to))
        return QStringLiteral("На месте \"%1\" уже есть папка; она не заменяется.").arg(shown(to));
    return refusal(to);
}

Why ownSaveTemporaries()
{
    // Any name ending in the save-temporary marker and six more characters.
    return Why::ownName(QStringLiteral("временный файл сохранения"),
                        {QStringLiteral("*") + QLatin1String(kSaveTemporaryMarker) + QStringLiteral("??????")});
}

Why ownStagingFolders()
{
    return Why::ownName(QStringLiteral("папка замены проекта"),
                        {QLatin1String(kStagingMarker) + QStringLiteral("??????")});
}

// --- the gate ---------------------------------------------------------------------------------

namespace gate {

GateResult removeFile(const QString &path, const Why &why)
{
    if (const QString no = why.refusal(path); !no.isEmpty())
        return GateResult::no(no);
    // A missing file is success: the wanted state, no file, already holds.
    if (!isThere(path))
        return GateResult::ok();
    // Folders are left to removeTree and removeEmptyFolder.
    if (isRealFolder(path))
        return GateResult::no(QStringLiteral("\"%1\" не удален: это папка, а не файл.").arg(shown(path)));
    std::error_code error;
    if (!std::filesystem::remove(fsPath(path), error) && error)
        return failed(path, systemReason(error));
    return GateResult::ok();
}

GateResult removeTree(const QString &path, const Why &why)
{
    // The protected check comes before the reason, so no Why can allow such a folder.
    if (isProtectedFolder(path))
        return GateResult::no(QStringLiteral("Папка \"%1\" не удаляется никогда.").arg(shown(path)));
    if (const QString no = why.refusal(path); !no.isEmpty())
        return GateResult::no(no);
    const QString folder = withoutTrailingSlash(cleanAbsolute(path));
    if (!isThere(folder))
        return GateResult::ok();
    std::error_code error;
    // Anything that is not a real folder, a link included, is removed as one entry;
    // std::filesystem::remove deletes a link, not its target.
    if (!isRealFolder(folder)) {
        if (!std::filesystem::remove(fsPath(folder), error) && error)
            return failed(folder, systemReason(error));
        return GateResult::ok();
    }
    // Owner access is granted first; without write access on a folder its entries cannot be
    // removed.
    makeFoldersWritable(folder);
    QString stuck;
    if (!removeWalk(folder, stuck, error))
        return failed(stuck, systemReason(error));
    return GateResult::ok();
}

GateResult removeEmptyFolder(const QString &path, const Why &why)
{
    if (const QString no = why.refusal(path); !no.isEmpty())
        return GateResult::no(no);
    // A path that is not a folder or is not empty gives a refusal without text.
    if (!isRealFolder(path))
        return GateResult::no({});
    if (!QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return GateResult::no({});
    std::error_code error;
    if (!std::filesystem::remove(fsPath(path), error) && error)
        return failed(path, systemReason(error));
    return GateResult::ok();
}

GateResult move(const QString &from, const QString &to, const Why &why)
{
    if (const QString no = why.refusal(from); !no.isEmpty())
        return GateResult::no(no);
    // Unlike a removal, a missing source is a failure.
    if (!isThere(from))
        return failed(from, QStringLiteral("его нет."));
    if (const QString no = why.targetRefusal(to); !no.isEmpty())
        return GateResult::no(no);
    std::error_code error;
    // Only a target that targetRefusal let through reaches here, so a replacing rename is used; a
    // free target takes the rename that never replaces.
    if (isThere(to)) {
        std::filesystem::rename(fsPath(from), fsPath(to), error);   // a file `why` lets go
        if (error)
            return failed(from, systemReason(error));
        return GateResult::ok();
    }
    if (!renameNoReplace(from, to, error))
        return failed(from, systemReason(error));
    return GateResult::ok();
}

} // namespace gate

} // namespace vrl
