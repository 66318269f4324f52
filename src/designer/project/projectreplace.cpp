#include "designer/project/projectreplace.h"

#include "common/runstate.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/shellfiles.h"
#include "projectfiles/formfile.h"
#include "projectfiles/projectconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace vrl {

namespace {

bool isThere(const QFileInfo &info)
{
    return info.exists() || info.isSymLink();
}

} // namespace

// --- the project's own entries ----------------------------------------------------------------

QStringList ProjectOwnEntries(const QString &folder, bool resources)
{
    QStringList folders{QString(kProjectTempFolder)};
    if (resources)
        folders << QString(kProjectResFolder) << QStringLiteral("Package");
    const QStringList files{QString(kProjectFormListFile), QStringLiteral("Menu.exe"), QStringLiteral("Autorun.inf")};
    QStringList own;
    // Links are listed as what they are, also one that leads nowhere.
    for (const QString &entry : sortedEntries(folder, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        const QString path = joinPath(folder, entry);
        const QFileInfo info(path);
        const bool link = info.isSymLink();
        const bool isFile = link || !info.isDir();
        const bool isFolder = link || info.isDir();
        const bool formFile = entry.endsWith(QLatin1String(formfile::kDesignExt))
            || entry.endsWith(QLatin1String(formfile::kBuildExt));
        if (((formFile || files.contains(entry)) && isFile) || (folders.contains(entry) && isFolder))
            own << path;
    }
    return own;
}

QString OpenProjectAmongOwnEntries(const QString &folder, const QString &project, bool resources)
{
    if (project.isEmpty())
        return {};
    const QString open = pathOnDisk(project);
    for (const QString &entry : ProjectOwnEntries(folder, resources)) {
        const QString going = pathOnDisk(entry);
        if (open == going || open.startsWith(withTrailingSlash(going)))
            return QStringLiteral("Проект нельзя поместить в папку \"%1\": открытый проект находится в ее папке \"%2\", "
                                  "которая была бы удалена. Выберите другую папку.")
                .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(entry));
    }
    return {};
}

QString ProjectOwnEntriesText(bool resources)
{
    return resources ? QStringLiteral("формы *.vnf и *.vnb, Project.vlnpr, Menu.exe, Autorun.inf, папки Res, Temp и Package")
                     : QStringLiteral("формы *.vnf и *.vnb, Project.vlnpr, Menu.exe, Autorun.inf, папка Temp");
}

bool WipeFolder(const QString &folder, bool resources)
{
    if (isProtectedFolder(folder))
        return false;
    bool all = true;
    for (const QString &entry : ProjectOwnEntries(withoutTrailingSlash(folder), resources))
        all = deleteFolderTree(entry) && all;
    return all;
}

// --- the staging ------------------------------------------------------------------------------

ProjectStaging::ProjectStaging(const QString &target)
    : m_target(withoutTrailingSlash(QDir(target).absolutePath()))
{
    if (!QFileInfo(m_target).isDir()) {
        if (!QDir().mkpath(m_target))
            throw EFCreateError(createErrorMessage(m_target, folderNotCreatedReason()));
        m_madeTarget = true;
    }
    QTemporaryDir staging(joinPath(m_target, QLatin1String(kStagingMarker) + QStringLiteral("XXXXXX")));
    if (!staging.isValid()) {
        const QString reason = staging.errorString();
        if (m_madeTarget)
            QDir().rmdir(m_target);
        throw EFCreateError(createErrorMessage(m_target, reason));
    }
    staging.setAutoRemove(false);
    m_root = staging.path();
    m_new = joinPath(m_root, QStringLiteral("new"));
    m_old = joinPath(m_root, QStringLiteral("old"));
    if (!QDir().mkpath(m_new) || !QDir().mkpath(m_old)) {
        deleteFolderTree(m_root);
        if (m_madeTarget)
            QDir().rmdir(m_target);
        throw EFCreateError(createErrorMessage(m_target, folderNotCreatedReason()));
    }
}

ProjectStaging::~ProjectStaging()
{
    if (m_keep) {
        LogLine(QStringLiteral("The files of an unfinished replacement stay in ") + m_root);
        return;
    }
    if (!deleteFolderTree(m_root))
        LogLine(QStringLiteral("Not everything of the staging folder could be removed: ") + m_root);
    if (m_madeTarget && !m_committed)
        QDir().rmdir(m_target);
}

void ProjectStaging::writeInto(const QString &relative, const std::function<void(const QString &path)> &write)
{
    const QString path = joinPath(m_new, relative);
    try {
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw EFCreateError(createErrorMessage(path, folderNotCreatedReason()));
        write(path);
    } catch (const EFOpenError &) {
        throw;   // names a source, which the user knows
    } catch (const Exception &e) {
        // The user knows the folder the project goes to, not the staging folder.
        QString message = e.message();
        message.replace(m_new, m_target);
        throw EFCreateError(message);
    }
}

void ProjectStaging::writeFile(const QString &relative, const QByteArray &bytes)
{
    writeInto(relative, [&bytes](const QString &path) { writeFileAtomically(path, bytes); });
    m_expected.insert(relative, bytes.size());
}

void ProjectStaging::copyEntry(const QString &source, const QString &relative)
{
    writeInto(relative, [&source](const QString &path) { copyEntryWhole(source, path); });
    if (!QFileInfo(source).isDir()) {
        m_expected.insert(relative, QFileInfo(source).size());
        return;
    }
    for (const QString &file : listFilesRecursive(source))
        m_expected.insert(joinPath(relative, QDir(source).relativeFilePath(file)), QFileInfo(file).size());
}

void ProjectStaging::makeFolder(const QString &relative)
{
    const QString path = joinPath(m_new, relative);
    if (!QDir().mkpath(path))
        throw EFCreateError(createErrorMessage(joinPath(m_target, relative), folderNotCreatedReason()));
}

void ProjectStaging::move(const QString &from, const QString &to)
{
    if (isThere(QFileInfo(to)))
        throw EFCreateError(createErrorMessage(to, QStringLiteral("Файл или папка с этим именем уже есть.")));
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw EFCreateError(createErrorMessage(to, qt_error_string(errno)));
    m_moves.append({from, to});
}

void ProjectStaging::moveInto(const QString &from, const QString &to, const QString &aside)
{
    const QFileInfo incoming(from), there(to);
    if (!isThere(there)) {
        move(from, to);
        return;
    }
    const bool incomingFolder = incoming.isDir() && !incoming.isSymLink();
    const bool thereFolder = there.isDir() && !there.isSymLink();
    if (incomingFolder && thereFolder) {
        for (const QString &name : sortedEntries(from, QDir::AllEntries | QDir::Hidden | QDir::System))
            moveInto(joinPath(from, name), joinPath(to, name), joinPath(aside, name));
        return;
    }
    if (incomingFolder || thereFolder)
        throw EFCreateError(createErrorMessage(to, incomingFolder ? QStringLiteral("На месте папки лежит файл.")
                                                                  : QStringLiteral("На месте файла лежит папка.")));
    // A file (or a link, moved as it is, never written through) of the same path.
    if (!QDir().mkpath(QFileInfo(aside).absolutePath()))
        throw EFCreateError(createErrorMessage(aside, folderNotCreatedReason()));
    move(to, aside);
    move(from, to);
}

void ProjectStaging::moveBack()
{
    while (!m_moves.isEmpty()) {
        const auto [from, to] = m_moves.takeLast();
        if (std::rename(QFile::encodeName(to).constData(), QFile::encodeName(from).constData()) != 0) {
            LogLine(QStringLiteral("Could not move back \"%1\" to \"%2\": %3").arg(to, from, qt_error_string(errno)));
            m_keep = true;
        }
    }
}

void ProjectStaging::commit(const QStringList &going)
{
    for (auto it = m_expected.cbegin(); it != m_expected.cend(); ++it) {
        const QString &relative = it.key();
        const QFileInfo info(joinPath(m_new, relative));
        if (!info.isFile() || info.size() != it.value())
            throw EFCreateError(createErrorMessage(joinPath(m_target, relative),
                                                   QStringLiteral("Файл записан не целиком (или файловая система "
                                                                  "считает его имя и другое одним именем).")));
    }
    try {
        for (const QString &entry : going)
            move(entry, joinPath(m_old, QFileInfo(entry).fileName()));
        for (const QString &name : sortedEntries(m_new, QDir::AllEntries | QDir::Hidden | QDir::System))
            moveInto(joinPath(m_new, name), joinPath(m_target, name), joinPath(m_old, name));
    } catch (const Exception &e) {
        moveBack();
        if (m_keep)
            throw EFCreateError(e.message()
                                + QStringLiteral("\nНе все файлы удалось вернуть на место: они лежат в папке \"%1\".")
                                      .arg(QDir::toNativeSeparators(m_root)));
        throw;
    }
    m_committed = true;
    m_moves.clear();
}

} // namespace vrl
