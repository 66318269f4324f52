/*
 * Claims one working project folder per run and answers which folders belong to the program.
 * ClaimWorkingFolder tries "Project" first, then "Project-2" to "Project-99", through take. take
 * holds a HeldLock on the folder's lock file and records the folder and its crash marker in a
 * Claim kept in a function-local static. WorkingProjectFolder and CrashMarkerFile use that claim
 * only while it was made for the current ProgramDir and is held; otherwise they fall back to
 * "Project" and its marker. workingFolderNumber recognizes a working folder by its on-disk path.
 * The remaining helpers build names and patterns from fixed names.
 */
#include "designer/project/workingfolder.h"

#include "common/runstate.h"
#include "platform/heldlock.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace vrl {

namespace {

const QString kWorkingFolder = QStringLiteral("Project");
// Folders of their own of second designers: "Project-2" up to this.
constexpr int kLastOwnFolder = 99;

QString folderName(int number)
{
    // 1 gives "Project", 3 gives "Project-3".
    return number == 1 ? kWorkingFolder : kWorkingFolder + u'-' + QString::number(number);
}

QString lockFile(const QString &programDir, int number)
{
    return joinPath(programDir, folderName(number) + QStringLiteral(".vrllock"));
}

QString crashMarker(const QString &programDir, int number)
{
    // Folder 1 uses kCloseMarker; folder 4 uses "Close-4.sys".
    return joinPath(programDir, number == 1 ? QLatin1String(kCloseMarker) : QStringLiteral("Close-%1.sys").arg(number));
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(withoutTrailingSlash(path));
}

// One run's claim, tied to the ProgramDir it was made for. The lock object lives exactly as long
// as the claim.
struct Claim {
    QString programDir;
    WorkingFolderClaim claim;
    std::unique_ptr<HeldLock> lock;
};

std::unique_ptr<Claim> &current()
{
    // Empty until the first ClaimWorkingFolder; ReleaseWorkingFolder resets it.
    static std::unique_ptr<Claim> claim;
    return claim;
}

// The number of the working folder `folder` of the program folder (1 for "Project"), or 0 when
// it is none: a folder "Project-<n>" is one only when the system made it, with its lock file.
int workingFolderNumber(const QString &folder)
{
    // Without a program folder or a path, no folder counts.
    if (ProgramDir.isEmpty() || folder.isEmpty())
        return 0;
    // Compared as on-disk paths, so different spellings of the same folder match.
    const QString onDisk = pathOnDisk(folder);
    const auto is = [&](int number) { return onDisk == pathOnDisk(joinPath(ProgramDir, folderName(number))); };
    if (is(1))
        return 1;
    static const QRegularExpression own(QStringLiteral("^Project-([1-9][0-9]?)$"));
    // Only the name part is matched. "/x/Project-12/" gives 12; "Project-012" and "Project-100" do
    // not match.
    const QRegularExpressionMatch match = own.match(QFileInfo(withoutTrailingSlash(QDir::cleanPath(folder))).fileName());
    const int number = match.hasMatch() ? match.captured(1).toInt() : 0;
    // A number counts only from 2 up, and only for that program folder's own entry. That entry
    // must be no symlink and have its lock file beside it.
    return number >= 2 && is(number) && !QFileInfo(joinPath(ProgramDir, folderName(number))).isSymLink()
            && QFileInfo::exists(lockFile(ProgramDir, number))
        ? number
        : 0;
}

// Why the folder `number` cannot be this run's (for the note), "" when it is held now.
QString take(Claim &claim, int number)
{
    const QString folder = joinPath(claim.programDir, folderName(number));
    // A folder of the same name that the system did not make is the user's, and so is a link.
    const QFileInfo there(folder);
    if (number > 1
        && (there.isSymLink() || (there.exists() && !QFileInfo::exists(lockFile(claim.programDir, number)))))
        return QStringLiteral("\"%1\" не рабочая папка программы").arg(shown(folder));
    // Constructing the lock tries to take it, and state() reports the outcome.
    auto lock = std::make_unique<HeldLock>(lockFile(claim.programDir, number));
    switch (lock->state()) {
    case HeldLock::State::Held:
        // Moving the lock into the claim keeps it held. On the other branches the local lock is
        // destroyed on return.
        claim.lock = std::move(lock);
        claim.claim.folder = withTrailingSlash(folder);
        claim.claim.crashMarker = crashMarker(claim.programDir, number);
        return {};
    case HeldLock::State::TakenByAnother:
        return QStringLiteral("ее занимает другая запущенная копия Vorlane VRL");
    case HeldLock::State::Failed:
        break;
    }
    // Failed ends here, with the lock's own error text in the reason.
    return QStringLiteral("ее не удается закрепить за этой копией Vorlane VRL: %1").arg(lock->error());
}

} // namespace

const WorkingFolderClaim &ClaimWorkingFolder()
{
    std::unique_ptr<Claim> &claim = current();
    // Repeated calls for the same ProgramDir return the stored claim without trying again.
    if (claim && claim->programDir == ProgramDir)
        return claim->claim;
    // A claim made for another program folder, with its lock object, is dropped before a new one
    // is made.
    claim.reset();
    claim = std::make_unique<Claim>();
    claim->programDir = ProgramDir;
    const QString mainFolder = joinPath(ProgramDir, kWorkingFolder);
    // An empty reason means "Project" is held, so no note is written.
    const QString whyNot = take(*claim, 1);
    if (whyNot.isEmpty())
        return claim->claim;
    QString lastWhyNot;
    // Stops at the first folder held. lastWhyNot keeps only the last refusal, such as the one from
    // "Project-99" when none could be held.
    for (int number = 2; number <= kLastOwnFolder && !claim->claim.held(); ++number)
        lastWhyNot = take(*claim, number);
    // held() picks the note: working in a folder of its own, or having no folder at all, in which
    // case folder stays empty.
    claim->claim.note = claim->claim.held()
        ? QStringLiteral("Рабочая папка \"%1\": %2. Ее файлы остаются как есть. Эта копия программы работает в своей "
                         "рабочей папке \"%3\".")
              .arg(shown(mainFolder), whyNot, shown(claim->claim.folder))
        : QStringLiteral("Рабочая папка \"%1\": %2. Своей рабочей папки рядом с ней тоже не получилось (%3). Файлы "
                         "рабочих папок остаются как есть, а программа будет закрыта.")
              .arg(shown(mainFolder), whyNot, lastWhyNot);
    return claim->claim;
}

void ReleaseWorkingFolder()
{
    current().reset();
}

QString WorkingProjectFolder()
{
    const std::unique_ptr<Claim> &claim = current();
    if (claim && claim->programDir == ProgramDir && claim->claim.held())
        return claim->claim.folder;
    // The fallback is the main folder, also when another run holds it.
    return withTrailingSlash(joinPath(ProgramDir, kWorkingFolder));
}

bool IsWorkingProjectFolder(const QString &folder)
{
    return workingFolderNumber(folder) > 0;
}

bool IsGalleryTemplate(const QString &file)
{
    if (ProgramDir.isEmpty() || file.isEmpty())
        return false;
    // Only the file's own directory is compared, so a file in a subfolder of Demos is no template.
    // Demos is looked up under ProgramDir without regard to case.
    return pathOnDisk(QFileInfo(file).absolutePath()) == pathOnDisk(resolveCaseInsensitive(ProgramDir, QStringLiteral("Demos")));
}

QString CrashMarkerFile()
{
    const std::unique_ptr<Claim> &claim = current();
    if (claim && claim->programDir == ProgramDir && claim->claim.held())
        return claim->claim.crashMarker;
    return crashMarker(ProgramDir, 1);
}

void RemoveCrashMarker()
{
    // The names the gate lets this removal touch: the main marker or a numbered one.
    const Why marker = Why::ownName(QStringLiteral("метка незавершенной работы"),
                                    {QLatin1String(kCloseMarker), QStringLiteral("Close-[1-9]*.sys")});
    if (const GateResult gone = gate::removeFile(CrashMarkerFile(), marker); !gone)
        LogLine(gone.message);
}

Why WorkingFolderLeftovers(const QString &folder)
{
    const QString name = QFileInfo(withoutTrailingSlash(folder)).fileName();
    QStringList patterns;
    for (const char *own : {"*.vnf", "*.vnb", "Res", "Package", "Temp"})
        patterns << name + u'/' + QLatin1String(own);
    return Why::ownName(QStringLiteral("файл рабочей папки, оставшийся от завершенной работы"), patterns,
                        Qt::CaseInsensitive);
}

} // namespace vrl
