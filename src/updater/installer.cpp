/*
 * Puts downloaded files in place for the update window. backupFile renames a path to path.bak and,
 * while the rename fails, asks Abort, Retry or Ignore through InstallUi. replaceFile and
 * extractArchive build on it, first saving the target's permission bits so the new copy gets them
 * back. A failure after the move puts the .bak back where nothing took the target's place, and
 * Abort always ends in an Exception with an empty message.
 */
#include "updater/installer.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/zip.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace vrl::updater {

namespace {

// Counts a dangling symlink as present, which QFileInfo::exists alone does not, so such a link is
// still moved or removed.
bool existsOrLink(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A real folder is removed as a whole tree; a file or any symlink, even one to a folder, is only
// unlinked. Nothing there counts as success.
bool removeAny(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return deleteFolderTree(path);
    return !existsOrLink(path) || QFile::remove(path);
}

// Copied beside the target and renamed over it, so the target is never half written; the
// failure's message (naming the file and the cause) when it fails.
std::optional<QString> copyOver(const QString &from, const QString &to)
{
    try {
        copyFileAtomically(from, to);
        return std::nullopt;
    } catch (const Exception &e) {
        return e.message();
    }
}

// Nothing for a missing path or a folder, so callers then leave the new file's default bits.
std::optional<QFileDevice::Permissions> permissionsOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return std::nullopt;
    return QFile::permissions(path);
}

} // namespace

bool Installer::backupFile(const QString &path)
{
    if (!existsOrLink(path))
        return false;
    const QString backup = path + QStringLiteral(".bak");
    // QFile::rename does not overwrite, so an older backup has to go first, and it is removed
    // again before each retry.
    removeAny(backup);
    while (!QFile::rename(path, backup)) {
        const auto choice = m_ui.askAbortRetryIgnore(
            QStringLiteral("Файл \"%1\" занят каким то приложением, закройте все лишние программы и нажмите повтор.").arg(path),
            QStringLiteral("Ошибка"));
        if (choice == InstallUi::Choice::Abort)
            throw Exception(QString());
        // Ignore leaves the file in place and reports false, so replaceFile later has nothing to
        // restore.
        if (choice == InstallUi::Choice::Ignore)
            return false;
        removeAny(backup);
    }
    return true;
}

void Installer::replaceFile(const QString &download, const QString &target)
{
    // Read before the backup, while the target still exists under its name.
    const auto mode = permissionsOf(target);
    const bool movedAside = backupFile(target);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // A copy given up leaves the old file where it was.
    const auto restore = [&] {
        // Only a target that was moved aside and is now missing is renamed back, so a copy that
        // did land is never replaced by the backup.
        if (movedAside && !existsOrLink(target))
            QFile::rename(target + QStringLiteral(".bak"), target);
    };
    while (true) {
        const std::optional<QString> failure = copyOver(download, target);
        if (!failure) {
            if (mode)
                QFile::setPermissions(target, *mode);
            m_ui.setStatus(QStringLiteral("Файл \"%1\" обновлен...").arg(target));
            return;
        }
        const auto choice = m_ui.askAbortRetryIgnore(
            QStringLiteral("Файл \"%1\" невозможно скопировать.\n%2").arg(target, *failure), QStringLiteral("Ошибка"));
        if (choice == InstallUi::Choice::Abort) {
            restore();
            throw Exception(QString());
        }
        if (choice == InstallUi::Choice::Ignore) {
            restore();
            return;
        }
    }
}

void Installer::extractArchive(const QString &archive, const QString &target)
{
    m_ui.setStatus(QStringLiteral("Распаковка и установка архива ") + QFileInfo(archive).fileName());
    ZipArchive zip(archive);
    const QFileInfo info(target);
    const QString backup = target + QStringLiteral(".bak");

    if (info.isFile()) {
        const QString base = info.absolutePath();
        // Every entry is checked against the target's folder before the backup, so a rejected
        // archive leaves the target untouched.
        zip.checkEntries(base);
        const auto mode = permissionsOf(target);
        backupFile(target);
        const QString targetName = info.fileName();
        try {
            zip.extractAll(base, [&](const QString &rel) -> std::optional<QFileDevice::Permissions> {
                return rel == targetName ? mode : std::nullopt;
            });
        } catch (...) {
            if (!existsOrLink(target) && existsOrLink(backup))
                QFile::rename(backup, target);
            throw;
        }
        return;
    }

    zip.checkEntries(target);
    bool movedAside = false;
    if (existsOrLink(target)) {
        removeAny(backup); // the backup is always the content just replaced
        // If this rename fails, the archive is unpacked over the old content and the catch below
        // restores nothing.
        movedAside = QFile::rename(target, backup);
    }
    try {
        zip.extractAll(target, [&](const QString &rel) -> std::optional<QFileDevice::Permissions> {
            // Each unpacked file takes the bits of the file at the same relative path in the old
            // content, which now sits under .bak.
            return movedAside ? permissionsOf(joinPath(backup, rel)) : std::nullopt;
        });
    } catch (...) {
        if (movedAside) {
            deleteFolderTree(target);
            QFile::rename(backup, target);
        }
        throw;
    }
}

} // namespace vrl::updater
