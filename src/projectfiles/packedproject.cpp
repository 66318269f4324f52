#include "projectfiles/packedproject.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "projectfiles/formfile.h"
#include "projectfiles/projectconfig.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vrl {

namespace {

void say(const std::function<void(const QString &)> &f, const QString &text)
{
    if (f)
        f(text);
}

// The names of the folder's regular files; links of any kind (QDir lists those that lead
// nowhere whatever NoSymLinks says) are never packed, and named to `skipped`.
QStringList regularFiles(const QString &folder, const std::function<void(const QString &link)> &skipped)
{
    QStringList out;
    for (const QString &name : sortedEntries(folder, QDir::Files | QDir::Hidden | QDir::System)) {
        const QFileInfo info(joinPath(folder, name));
        if (info.isSymLink())
            skipped(name);
        else if (info.isFile())
            out << name;
    }
    return out;
}

QStringList filesWithExt(const QStringList &names, const QString &ext)
{
    QStringList out;
    for (const QString &name : names)
        if (endsWithText(name, ext))
            out << name;
    return out;
}

// One step of the packing: a log line, or an entry read from a file.
struct PackStep {
    QString logLine;
    QString entry;
    QString file;
};

// Everything the packing will do, gathered before a single file is read.
struct PackPlan {
    QString root;
    std::vector<PackStep> steps;

    void log(const QString &line) { steps.push_back({line, {}, {}}); }
    void add(const QString &entry, const QString &file) { steps.push_back({{}, entry, file}); }
};

PackPlan planPacking(const QString &root)
{
    PackPlan plan;
    plan.root = root;
    const auto skipped = [&plan](const QString &link) {
        plan.log(QStringLiteral("Link not packed (links are never followed): ") + link);
    };
    // What a save broken off left beside its target is no file of the project.
    const auto addUnlessLeftover = [&plan](const QString &entry, const QString &file) {
        if (isSaveTemporaryName(QFileInfo(file).fileName()))
            plan.log(QStringLiteral("Not packed, left by a broken-off save: ") + entry);
        else
            plan.add(entry, file);
    };
    plan.log(QStringLiteral("Begin of Writing VLN File"));
    plan.add(kProjectFormListFile, resolveCaseInsensitive(root, kProjectFormListFile));
    const QStringList rootFiles = regularFiles(root, [&](const QString &name) {
        if (endsWithText(name, QStringLiteral(".vnb")) || endsWithText(name, QStringLiteral(".vnf")))
            skipped(name);
    });
    for (const QString &name : filesWithExt(rootFiles, QStringLiteral(".vnb")))
        plan.add(name, joinPath(root, name));
    plan.log(QStringLiteral("------------------"));
    plan.log(QStringLiteral("VLN File write *.vnf files"));
    for (const QString &name : filesWithExt(rootFiles, QStringLiteral(".vnf")))
        plan.add(name, joinPath(root, name));
    plan.log(QStringLiteral("VLN File write all resources files"));
    const QString res = resolveCaseInsensitive(root, kProjectResFolder);
    QStringList resLinks;
    for (const QString &file : listFilesRecursive(res, {}, &resLinks))
        addUnlessLeftover(QStringLiteral("$R\\") + toStoredPath(QDir(res).relativeFilePath(file)), file);
    for (const QString &link : std::as_const(resLinks))
        skipped(QStringLiteral("$R\\") + toStoredPath(QDir(res).relativeFilePath(link)));
    plan.log(QStringLiteral("VLN File write temp\\*.* files"));
    const QString temp = resolveCaseInsensitive(root, kProjectTempFolder);
    if (QFileInfo(temp).isDir())
        for (const QString &name : regularFiles(temp, [&](const QString &link) { skipped(QStringLiteral("$T\\") + link); }))
            if (name.contains(u'.'))
                addUnlessLeftover(QStringLiteral("$T\\") + name, joinPath(temp, name));
    plan.log(QStringLiteral("End of VLN Writing file"));
    plan.log(QStringLiteral("-----------------------"));
    return plan;
}

// A path of the project folder as the user finds it there.
QString shownPath(const QString &root, const QString &path)
{
    return QDir::toNativeSeparators(QDir(root).relativeFilePath(path));
}

// "" when the file can be read whole; otherwise why not.
QString unreadableReason(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return QStringLiteral("файла нет");
    if (info.size() > kWholeFileLimit)
        return QStringLiteral("файл больше %1 байт").arg(kWholeFileLimit);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString();
    return {};
}

// Whether this process can list the folder and open what is in it (by its effective rights, as
// the listing will).
bool canList(const QString &folder)
{
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), R_OK | X_OK, AT_EACCESS) == 0;
#else
    const QFileInfo info(folder);
    return info.isReadable() && info.isExecutable();
#endif
}

// The folders whose files would be left out unseen: Res and Temp, and every folder below Res.
void checkFolders(const QString &root, PackProblems &problems)
{
    QStringList folders;
    const QString res = resolveCaseInsensitive(root, kProjectResFolder);
    for (const QString &top : {res, resolveCaseInsensitive(root, kProjectTempFolder)}) {
        const QFileInfo info(top);
        if (info.isDir() && !info.isSymLink())
            folders << top;
    }
    if (!folders.isEmpty() && folders.front() == res) {
        QDirIterator it(res, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            if (!info.isSymLink())
                folders << info.filePath();
        }
    }
    sortTexts(folders);
    for (const QString &folder : std::as_const(folders)) {
        if (!canList(folder))
            problems.unreadable << QStringLiteral("%1: папку не удается прочитать").arg(shownPath(root, folder));
    }
}

// The forms of the list, as the opening of the project takes them: trimmed, blank lines and
// names that are no file names left out, each form once.
QStringList formsOfList(const QString &listFile)
{
    QStringList forms;
    QFile f(listFile);
    if (!f.open(QIODevice::ReadOnly))
        return forms;
    for (const QString &line : splitLines(fromCp1251(f.readAll()))) {
        const QString name = trim(line);
        if (name.isEmpty() || !isPlainName(name))
            continue;
        if (std::none_of(forms.cbegin(), forms.cend(), [&](const QString &known) { return sameText(known, name); }))
            forms << name;
    }
    return forms;
}

void checkForms(const QString &root, const QString &listFile, PackProblems &problems)
{
    for (const QString &form : formsOfList(listFile)) {
        QStringList missing;
        for (const QLatin1StringView ext : {formfile::kDesignExt, formfile::kBuildExt}) {
            // A linked form file is never packed: the packed project would lack it.
            const QFileInfo info(resolveCaseInsensitive(root, form + ext));
            if (!info.isFile() || info.isSymLink())
                missing << form + ext;
        }
        if (missing.size() == 1)
            problems.formsWithoutFiles << QStringLiteral("%1: нет файла %2").arg(form, missing.front());
        else if (missing.size() == 2)
            problems.formsWithoutFiles << QStringLiteral("%1: нет файлов %2 и %3").arg(form, missing[0], missing[1]);
    }
}

// The length of the path an entry stands for inside its folder ("$R\" and "$T\" left out).
qsizetype pathLength(const QString &entry)
{
    const bool prefixed = entry.startsWith(QLatin1String("$R\\")) || entry.startsWith(QLatin1String("$T\\"));
    return toCp1251(entry).size() - (prefixed ? 3 : 0);
}

PackProblems problemsOf(const PackPlan &plan)
{
    PackProblems problems;
    problems.folder = plan.root;
    checkForms(plan.root, resolveCaseInsensitive(plan.root, kProjectFormListFile), problems);
    checkFolders(plan.root, problems);
    for (const PackStep &step : plan.steps) {
        if (step.entry.isEmpty())
            continue;
        const QString shown = shownPath(plan.root, step.file);
        if (!isCp1251Encodable(step.entry))
            problems.outsideCodePage << shown;
        else if (!TStreamDirector::fitsNameField(step.entry))
            problems.tooLong << QStringLiteral("%1 (%2 знаков)").arg(shown).arg(pathLength(step.entry));
        if (const QString why = unreadableReason(step.file); !why.isEmpty())
            problems.unreadable << QStringLiteral("%1: %2").arg(shown, why);
    }
    return problems;
}

// At most this many lines of each list are shown; the rest are counted.
constexpr qsizetype kShownPerList = 20;

QString block(const QString &title, const QStringList &lines)
{
    if (lines.isEmpty())
        return {};
    QString out = QStringLiteral("\n\n") + title;
    for (const QString &line : shownLines(lines, kShownPerList))
        out += QStringLiteral("\n    ") + line;
    return out;
}

} // namespace

bool PackProblems::isEmpty() const
{
    return formsWithoutFiles.isEmpty() && unreadable.isEmpty() && outsideCodePage.isEmpty() && tooLong.isEmpty();
}

QString PackProblems::message() const
{
    return QStringLiteral("Проект в папке \"%1\" нельзя упаковать целиком:").arg(QDir::toNativeSeparators(folder))
        + block(QStringLiteral("Формы списка без своих файлов:"), formsWithoutFiles)
        + block(QStringLiteral("Не удается прочитать:"), unreadable)
        + block(QStringLiteral("Имена, которых не передать в кодировке Windows-1251:"), outsideCodePage)
        + block(QStringLiteral("Пути длиннее, чем вмещает упакованный проект (путь в папке Res или Temp — не больше 252 знаков):"),
                tooLong);
}

EPackRefused::EPackRefused(PackProblems problems)
    : Exception(problems.message())
    , m_problems(std::move(problems))
{
}

TStreamDirector packProjectFolder(const QString &projectDir, const PackObserver &obs)
{
    // Entry names are taken relative to the folders below, which must not depend on the form
    // the caller wrote the project folder in.
    const PackPlan plan = planPacking(withoutTrailingSlash(QFileInfo(projectDir).absoluteFilePath()));
    // A project that is not whole is never packed: the packed file would stand for it.
    if (PackProblems problems = problemsOf(plan); !problems.isEmpty())
        throw EPackRefused(std::move(problems));
    TStreamDirector dir;
    for (const PackStep &step : plan.steps) {
        if (step.entry.isEmpty()) {
            say(obs.logLine, step.logLine);
            continue;
        }
        say(obs.entryAdded, step.entry);
        dir.AddFile(step.entry, step.file);
    }
    return dir;
}

QString packedEntryPath(const QString &entryName)
{
    if (!isSafeEntryName(entryName))
        return {};
    QString mapped = entryName;
    mapped.replace(QLatin1String("$R\\"), QLatin1String("Res\\"));
    mapped.replace(QLatin1String("$T\\"), QLatin1String("Temp\\"));
    mapped.replace(QLatin1String("$P\\"), QLatin1String("Package\\"));
    if (!isSafeEntryName(mapped))
        return {};
    return fromStoredPath(mapped);
}

QString unsafeEntryMessage(const QString &entryName)
{
    return QStringLiteral("В упакованном проекте недопустимое имя файла: \"%1\"").arg(entryName);
}

std::vector<size_t> unpackOrder(const QStringList &paths)
{
    std::vector<size_t> order;
    for (const bool buildCopies : {false, true})
        for (qsizetype i = 0; i < paths.size(); ++i)
            if (endsWithText(paths[i], formfile::kBuildExt) == buildCopies)
                order.push_back(size_t(i));
    return order;
}

TStreamDirector readPackedProjectFile(const QString &fileName)
{
    TStreamDirector container;
    try {
        container.LoadFromStream(readFileBytes(fileName));
    } catch (const EFOpenError &) {
        throw;
    } catch (const Exception &) {
        // The container's own error tells nothing a user can act on.
        throw EReadError(readErrorMessage(fileName, QStringLiteral("Файл поврежден или не является упакованным проектом.")));
    }
    for (const TStreamItem &item : container.Items())
        if (packedEntryPath(item.Name).isEmpty())
            throw EReadError(readErrorMessage(fileName, unsafeEntryMessage(item.Name)));
    return container;
}

void unpackProject(const TStreamDirector &container, const QString &folder)
{
    QStringList paths;
    for (const TStreamItem &item : container.Items()) {
        const QString path = packedEntryPath(item.Name);
        if (path.isEmpty())
            throw EFCreateError(unsafeEntryMessage(item.Name));
        paths << path;
    }
    for (const size_t i : unpackOrder(paths)) {
        const QString target = joinPath(folder, paths[qsizetype(i)]);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            throw EFCreateError(createErrorMessage(target, folderNotCreatedReason()));
        writeFileAtomically(target, container.Items()[i].Stream.value_or(QByteArray()));
    }
}

} // namespace vrl
