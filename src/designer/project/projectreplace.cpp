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
#include <QLockFile>
#include <QPair>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace vrl {

namespace {

constexpr QDir::Filters kAllEntries = QDir::AllEntries | QDir::Hidden | QDir::System;

// What a staging folder holds beside the new project (new/) and the old one (old/).
const QString kNewFolder = QStringLiteral("new");
const QString kOldFolder = QStringLiteral("old");
const QString kManifestFile = QStringLiteral("manifest");
const QString kJournalFile = QStringLiteral("moves");
const QString kLockFile = QStringLiteral("lock");

// The phases of a commit the manifest names.
const QString kPhaseCommit = QStringLiteral("commit");
const QString kPhaseCommitted = QStringLiteral("committed");
const QString kPhaseRollback = QStringLiteral("rollback");

// Paths in the manifest and the journal: relative to the target folder, percent-encoded UTF-8,
// so that any name fits on its line.
QByteArray encodePath(const QString &relative)
{
    return relative.toUtf8().toPercentEncoding("/");
}

std::optional<QString> decodePath(const QByteArray &text)
{
    const QString relative = QString::fromUtf8(QByteArray::fromPercentEncoding(text));
    if (!isSafeRelativePath(relative))
        return std::nullopt;
    return relative;
}

struct Manifest {
    QString phase;
    QStringList going;      // the old project's entries that go, relative
    QStringList replaced;   // files of the folder that new ones of the same path replace, relative
    QMap<QString, qint64> files;   // the new project's files and their sizes, relative
};

QByteArray manifestBytes(const Manifest &m)
{
    QByteArray out = "phase " + m.phase.toLatin1() + '\n';
    for (const QString &entry : m.going)
        out += "going " + encodePath(entry) + '\n';
    for (const QString &entry : m.replaced)
        out += "replaced " + encodePath(entry) + '\n';
    for (auto it = m.files.cbegin(); it != m.files.cend(); ++it)
        out += "file " + QByteArray::number(it.value()) + ' ' + encodePath(it.key()) + '\n';
    return out;
}

struct ManifestRead {
    bool present = false;
    bool valid = false;
    Manifest manifest;
};

ManifestRead readManifest(const QString &root)
{
    ManifestRead read;
    const QString file = joinPath(root, kManifestFile);
    if (!isThere(file))
        return read;
    read.present = true;
    QByteArray bytes;
    try {
        bytes = readFileBytes(file);
    } catch (const Exception &) {
        return read;
    }
    Manifest &m = read.manifest;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        const qsizetype blank = line.indexOf(' ');
        const QByteArray word = line.left(blank), rest = blank < 0 ? QByteArray() : line.mid(blank + 1);
        if (word == "phase") {
            m.phase = QString::fromLatin1(rest);
            continue;
        }
        if (word == "file") {
            const qsizetype gap = rest.indexOf(' ');
            bool number = false;
            const qint64 size = rest.left(gap).toLongLong(&number);
            const auto path = decodePath(rest.mid(gap + 1));
            if (gap < 0 || !number || size < 0 || !path)
                return read;
            m.files.insert(*path, size);
            continue;
        }
        const auto path = decodePath(rest);
        if (!path || (word != "going" && word != "replaced"))
            return read;
        (word == "going" ? m.going : m.replaced) << *path;
    }
    read.valid = m.phase == kPhaseCommit || m.phase == kPhaseCommitted || m.phase == kPhaseRollback;
    return read;
}

// The renames of one commit: the old project's entries aside into the staging folder, the new
// ones in from it. Each is written to the journal before it is made and goes through the gate;
// a commit broken off goes on from where it stopped, and every rename is undone last first.
class ReplaceRun {
public:
    ReplaceRun(const QString &target, const QString &root, const QStringList &allowed)
        : m_target(target), m_root(root), m_new(joinPath(root, kNewFolder)), m_old(joinPath(root, kOldFolder)),
          m_allowed(allowed), m_why(Why::stagedReplace(target, root, allowed))
    {
    }

    // The renames the journal names (a replace broken off); false when it cannot be read.
    bool readJournal()
    {
        const QString file = joinPath(m_root, kJournalFile);
        if (!isThere(file))
            return true;
        QByteArray bytes;
        try {
            bytes = readFileBytes(file);
        } catch (const Exception &) {
            return false;
        }
        const QDir target(m_target);
        for (const QByteArray &line : bytes.split('\n')) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> parts = line.split(' ');
            const auto from = parts.size() == 2 ? decodePath(parts[0]) : std::nullopt;
            const auto to = parts.size() == 2 ? decodePath(parts[1]) : std::nullopt;
            if (!from || !to)
                return false;
            m_moves.append({target.filePath(*from), target.filePath(*to)});
        }
        return true;
    }

    // Moves `going` aside and the new entries in, as far as they are not yet.
    void forward(const QStringList &going)
    {
        replaceFormList();
        for (const QString &entry : going) {
            const QString aside = joinPath(m_old, QFileInfo(entry).fileName());
            // Moved aside already, or gone by itself.
            if (isThere(aside) || !isThere(entry))
                continue;
            move(entry, aside, m_why);
        }
        for (const QString &name : sortedEntries(m_new, kAllEntries))
            moveInto(joinPath(m_new, name), joinPath(m_target, name), joinPath(m_old, name));
    }

    // Undoes every rename made, last first; one that fails is logged. True when all went back.
    bool backward()
    {
        QStringList allowed = m_allowed;
        for (const auto &move : std::as_const(m_moves))
            allowed << move.second;
        const Why back = Why::stagedReplace(m_target, m_root, allowed);
        bool all = true;
        for (qsizetype i = m_moves.size() - 1; i >= 0; --i) {
            const auto &[from, to] = m_moves.at(i);
            // Not made (the journal is written first), or undone already.
            if (!isThere(to) || isThere(from))
                continue;
            QDir().mkpath(QFileInfo(from).absolutePath());
            if (const GateResult done = gate::move(to, from, back); !done) {
                LogLine(QStringLiteral("Could not move back \"%1\" to \"%2\": %3").arg(to, from, done.message));
                all = false;
            }
        }
        m_moves.clear();
        return all;
    }

private:
    void journal(const QString &from, const QString &to)
    {
        const QDir target(m_target);
        QFile file(joinPath(m_root, kJournalFile));
        const QByteArray line =
            encodePath(target.relativeFilePath(from)) + ' ' + encodePath(target.relativeFilePath(to)) + '\n';
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size() || !file.flush())
            throw EFCreateError(createErrorMessage(m_target, file.errorString()));
    }

    void move(const QString &from, const QString &to, const Why &why)
    {
        journal(from, to);
        if (ProjectStaging::commitStepHook)
            ProjectStaging::commitStepHook(++m_step);
        if (const GateResult done = gate::move(from, to, why); !done)
            throw EFCreateError(createErrorMessage(to, done.message));
        m_moves.append({from, to});
    }

    // The folder's form list is replaced in one rename, its old copy kept aside first: the
    // folder never lacks the list that tells an open (also the start's) there is a project.
    void replaceFormList()
    {
        const QString incoming = joinPath(m_new, kProjectFormListFile);
        const QString there = joinPath(m_target, kProjectFormListFile);
        const QString aside = joinPath(m_old, kProjectFormListFile);
        if (!isRegularFile(incoming) || !isRegularFile(there))
            return;
        if (!isThere(aside)) {
            journal(there, aside);
            try {
                copyFileAtomically(there, aside);
            } catch (const Exception &e) {
                QString message = e.message();
                message.replace(m_root, m_target);
                throw EFCreateError(message);
            }
            // Undone as a move: the copy takes the list's place again once the new one is out.
            m_moves.append({there, aside});
        }
        journal(incoming, there);
        if (ProjectStaging::commitStepHook)
            ProjectStaging::commitStepHook(++m_step);
        if (const GateResult done = gate::move(incoming, there, m_why); !done)
            throw EFCreateError(createErrorMessage(there, done.message));
        m_moves.append({incoming, there});
    }

    void moveInto(const QString &from, const QString &to, const QString &aside)
    {
        if (!isThere(to)) {
            move(from, to, m_why);
            return;
        }
        const bool incomingFolder = isRealFolder(from);
        const bool thereFolder = isRealFolder(to);
        if (incomingFolder && thereFolder) {
            for (const QString &name : sortedEntries(from, kAllEntries))
                moveInto(joinPath(from, name), joinPath(to, name), joinPath(aside, name));
            return;
        }
        if (incomingFolder || thereFolder)
            throw EFCreateError(createErrorMessage(to, incomingFolder ? QStringLiteral("На месте папки лежит файл.")
                                                                      : QStringLiteral("На месте файла лежит папка.")));
        // A file (or a link, moved as it is, never written through) of the same path.
        if (!QDir().mkpath(QFileInfo(aside).absolutePath()))
            throw EFCreateError(createErrorMessage(aside, folderNotCreatedReason()));
        move(to, aside, m_why);
        move(from, to, m_why);
    }

    QString m_target, m_root, m_new, m_old;
    QStringList m_allowed;
    Why m_why;
    QList<QPair<QString, QString>> m_moves;   // made, from and to
    int m_step = 0;
};

// The files of the folder that entries of `from` (the new project) will replace: those at the
// same path below folders on both sides; entries in `going` are out of the way by then.
void plannedReplacements(const QString &from, const QString &to, const QStringList &going, QStringList &out)
{
    for (const QString &name : sortedEntries(from, kAllEntries)) {
        const QString incoming = joinPath(from, name), there = joinPath(to, name);
        if (going.contains(there) || !isThere(there))
            continue;
        const bool incomingFolder = isRealFolder(incoming), thereFolder = isRealFolder(there);
        if (incomingFolder && thereFolder)
            plannedReplacements(incoming, there, going, out);
        else if (!incomingFolder && !thereFolder)
            out << there;
    }
}

QStringList relativeTo(const QString &folder, const QStringList &paths)
{
    QStringList out;
    const QDir dir(folder);
    for (const QString &path : paths)
        out << dir.relativeFilePath(path);
    return out;
}

QStringList absoluteIn(const QString &folder, const QStringList &relative)
{
    QStringList out;
    for (const QString &path : relative)
        out << joinPath(folder, path);
    return out;
}

void writeManifest(const QString &root, const Manifest &m)
{
    writeFileAtomically(joinPath(root, kManifestFile), manifestBytes(m));
}

// A later phase in the manifest; when it cannot be written the earlier one stands, which the
// recovery reads as well.
// The target folder a replace made, which goes again (when empty) if its project does not come.
Why madeTargetWhy(const QString &target)
{
    return Why::stagedReplace(target, joinPath(target, QLatin1String(kStagingMarker) + QStringLiteral("XXXXXX")), {target});
}

void notePhase(const QString &root, Manifest &m, const QString &phase)
{
    m.phase = phase;
    try {
        writeManifest(root, m);
    } catch (const Exception &e) {
        LogLine(e.message());
    }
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
    for (const QString &entry : sortedEntries(folder, kAllEntries)) {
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

bool WipeFolder(const QString &folderIn, bool resources)
{
    if (isProtectedFolder(folderIn))
        return false;
    const QString folder = withoutTrailingSlash(folderIn);
    const QStringList own = ProjectOwnEntries(folder, resources);
    if (own.isEmpty())
        return true;
    try {
        ProjectStaging staging(folder);
        staging.commit(own);
    } catch (const Exception &e) {
        LogLine(e.message());
        return false;
    }
    return true;
}

// --- the staging ------------------------------------------------------------------------------

ProjectStaging::ProjectStaging(const QString &target)
    : m_target(withoutTrailingSlash(QDir::cleanPath(QDir(target).absolutePath())))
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
            gate::removeEmptyFolder(m_target, madeTargetWhy(m_target));
        throw EFCreateError(createErrorMessage(m_target, reason));
    }
    staging.setAutoRemove(false);
    m_root = staging.path();
    m_new = joinPath(m_root, kNewFolder);
    m_old = joinPath(m_root, kOldFolder);
    // Tells a recovery in another designer that this replace still runs.
    m_lock = std::make_unique<QLockFile>(joinPath(m_root, kLockFile));
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0);
    if (!QDir().mkpath(m_new) || !QDir().mkpath(m_old)) {
        dropStaging();
        throw EFCreateError(createErrorMessage(m_target, folderNotCreatedReason()));
    }
}

ProjectStaging::~ProjectStaging()
{
    if (m_keep) {
        LogLine(QStringLiteral("The files of an unfinished replacement stay in ") + m_root);
        m_lock.reset();
        return;
    }
    dropStaging();
}

void ProjectStaging::dropStaging()
{
    // The lock goes first: it lies in the staging folder.
    m_lock.reset();
    if (const GateResult gone = gate::removeTree(m_root, Why::stagedReplace(m_target, m_root, {})); !gone)
        LogLine(QStringLiteral("Not everything of the staging folder could be removed: ") + gone.message);
    // A folder this made for a project that did not come stays only with something in it.
    if (m_madeTarget && !m_committed)
        gate::removeEmptyFolder(m_target, madeTargetWhy(m_target));
}

void ProjectStaging::writeInto(const QString &relative, const std::function<void(const QString &path)> &write)
{
    const QString path = joinPath(m_new, relative);
    // Only a replace names a folder so; one arriving with a project would be taken for its own.
    if (relative.section(u'/', 0, 0).startsWith(QLatin1String(kStagingMarker)))
        throw EFCreateError(createErrorMessage(joinPath(m_target, relative),
                                               QStringLiteral("Это имя служебной папки замены проекта.")));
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
    // Put on the disk all at once by commit(), before the first file of the project is touched.
    writeInto(relative, [&bytes](const QString &path) { writeFileAtomically(path, bytes, Durability::Later); });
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

void ProjectStaging::commit(const QStringList &goingAsGiven)
{
    // Full paths, as the staging's own are.
    QStringList going;
    for (const QString &entry : goingAsGiven)
        going << QDir::cleanPath(QFileInfo(entry).absoluteFilePath());
    for (auto it = m_expected.cbegin(); it != m_expected.cend(); ++it) {
        const QString &relative = it.key();
        const QFileInfo info(joinPath(m_new, relative));
        if (!info.isFile() || info.size() != it.value())
            throw EFCreateError(createErrorMessage(joinPath(m_target, relative),
                                                   QStringLiteral("Файл записан не целиком (или файловая система "
                                                                  "считает его имя и другое одним именем).")));
    }
    // The new project reaches the disk whole before the journal says it may replace the old.
    try {
        makeDurable(m_root);
    } catch (const Exception &e) {
        QString message = e.message();
        message.replace(m_root, m_target);
        throw EFCreateError(message);
    }
    QStringList replaced;
    plannedReplacements(m_new, m_target, going, replaced);
    Manifest manifest{kPhaseCommit, relativeTo(m_target, going), relativeTo(m_target, replaced), m_expected};
    try {
        writeManifest(m_root, manifest);
    } catch (const Exception &e) {
        QString message = e.message();
        message.replace(m_root, m_target);
        throw EFCreateError(message);
    }
    ReplaceRun run(m_target, m_root, going + replaced);
    try {
        run.forward(going);
    } catch (const Exception &e) {
        notePhase(m_root, manifest, kPhaseRollback);
        if (!run.backward()) {
            m_keep = true;
            throw EFCreateError(e.message()
                                + QStringLiteral("\nНе все файлы удалось вернуть на место: они лежат в папке \"%1\".")
                                      .arg(QDir::toNativeSeparators(m_root)));
        }
        throw;
    }
    notePhase(m_root, manifest, kPhaseCommitted);
    if (commitStepHook)
        commitStepHook(0);
    m_committed = true;
}

// --- a replace broken off ---------------------------------------------------------------------

namespace {

// Whether every file of the new project is there whole: still staged, or moved in.
bool newProjectWhole(const QString &target, const QString &root, const Manifest &m)
{
    const QString staged = joinPath(root, kNewFolder);
    for (auto it = m.files.cbegin(); it != m.files.cend(); ++it) {
        const QString waiting = joinPath(staged, it.key()), placed = joinPath(target, it.key());
        const QString &file = isThere(waiting) ? waiting : placed;
        if (!isRegularFile(file) || QFileInfo(file).size() != it.value())
            return false;
    }
    return true;
}

QString recoverStaging(const QString &target, const QString &root)
{
    const QString shownTarget = QDir::toNativeSeparators(target);
    const QString oldFolder = joinPath(root, kOldFolder);
    ManifestRead read = readManifest(root);
    // Only a project's staging holds these; a folder of that name without them is left alone.
    if (!read.present && !isRealFolder(joinPath(root, kNewFolder)) && !isRealFolder(oldFolder))
        return {};
    QLockFile lock(joinPath(root, kLockFile));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
        LogLine(QStringLiteral("A project replacement still runs in ") + root);
        return {};
    }
    LogLine(QStringLiteral("Putting right a project replacement broken off: ") + root);
    const auto drop = [&] {
        lock.unlock();
        if (const GateResult gone = gate::removeTree(root, Why::stagedReplace(target, root, {})); !gone)
            LogLine(gone.message);
    };
    const QString kept = QStringLiteral("Замена проекта в папке \"%1\" была прервана, и ее не удалось ни завершить, ни "
                                        "отменить. Файлы прежнего и нового проекта лежат в папке \"%2\"; из них ничего "
                                        "не удалено.")
                             .arg(shownTarget, QDir::toNativeSeparators(root));
    if (!read.present) {
        // Broken off before its commit: the folder's own files were not touched.
        const bool untouched = !isRealFolder(oldFolder) || QDir(oldFolder).isEmpty(kAllEntries | QDir::NoDotAndDotDot);
        if (!untouched)
            return kept;
        drop();
        return QStringLiteral("Замена проекта в папке \"%1\" была прервана до того, как его файлы были тронуты: проект "
                              "в папке остался как был, а недописанные файлы замены удалены.")
            .arg(shownTarget);
    }
    if (!read.valid)
        return kept;
    Manifest &m = read.manifest;
    if (m.phase == kPhaseCommitted) {
        drop();
        return QStringLiteral("Замена проекта в папке \"%1\" была прервана, когда новый проект уже был на месте; "
                              "оставшиеся служебные файлы замены удалены.")
            .arg(shownTarget);
    }
    ReplaceRun run(target, root, absoluteIn(target, m.going + m.replaced));
    const bool journalRead = run.readJournal();
    if (m.phase == kPhaseCommit && newProjectWhole(target, root, m)) {
        try {
            run.forward(absoluteIn(target, m.going));
            notePhase(root, m, kPhaseCommitted);
            drop();
            return QStringLiteral("Замена проекта в папке \"%1\" была прервана на середине. Новый проект был записан "
                                  "целиком, и замена завершена: в папке теперь новый проект.")
                .arg(shownTarget);
        } catch (const Exception &e) {
            LogLine(e.message());
        }
    }
    notePhase(root, m, kPhaseRollback);
    if (!journalRead || !run.backward())
        return kept;
    drop();
    return QStringLiteral("Замена проекта в папке \"%1\" была прервана на середине, и закончить ее было нельзя. "
                          "Прежний проект возвращен на место.")
        .arg(shownTarget);
}

} // namespace

QString RecoverBrokenReplace(const QString &folderIn)
{
    const QString folder = withoutTrailingSlash(QDir::cleanPath(QDir(folderIn).absolutePath()));
    if (folderIn.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        return {};
    QStringList told;
    for (const QString &name : sortedEntries(folder, QDir::Dirs | QDir::Hidden | QDir::System)) {
        const QString root = joinPath(folder, name);
        if (!name.startsWith(QLatin1String(kStagingMarker)) || !isRealFolder(root))
            continue;
        if (const QString said = recoverStaging(folder, root); !said.isEmpty()) {
            LogLine(said);
            told << said;
        }
    }
    return told.join(QStringLiteral("\n\n"));
}

} // namespace vrl
