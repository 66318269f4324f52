#include "builder/envfolders.h"

#include "platform/filegate.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "projectfiles/formfile.h"
#include "projectfiles/projectconfig.h"
#include "projectfiles/virtualinifile.h"
#include "script/preprocessor.h"
#include "text/casefold.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vrl {

namespace {

const QString kDefaultDataFolder = QStringLiteral("Data");

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// "%Word%" with a plain word.
bool isValidEnvName(const QString &name)
{
    return name.size() > 2 && name.startsWith(u'%') && name.endsWith(u'%')
        && isPlainName(name.mid(1, name.size() - 2));
}

bool isValidSourceFolder(const QString &path)
{
    return isPlainName(lastPathElement(path));
}

int indexOfName(const QStringList &names, const QString &name)
{
    for (int i = 0; i < names.size(); ++i)
        if (sameText(names.at(i), name))
            return i;
    return -1;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(withoutTrailingSlash(path));
}

// `path` is `place` or lies below it (both as on disk).
bool atOrBelow(const QString &path, const QString &place)
{
    return path == place || path.startsWith(withTrailingSlash(place));
}

// The source folder of a stored path, as this machine names it.
QString sourceFolderOf(const QString &stored)
{
    return withoutTrailingSlash(fromStoredPath(stored));
}

// The sources of the list that this machine can reach, as on disk.
QStringList sourcesOnDisk(const QStringList &paths)
{
    QStringList out;
    for (const QString &path : paths) {
        const QString source = sourceFolderOf(path);
        if (QDir::isAbsolutePath(source))
            out << pathOnDisk(source);
    }
    return out;
}

// The first of `sources` that is `place` or lies below it; "" when none does.
QString sourceAtOrBelow(const QStringList &sources, const QString &place)
{
    const QString there = pathOnDisk(place);
    for (const QString &source : sources)
        if (atOrBelow(source, there))
            return source;
    return {};
}

// A folder with everything in it copied to `target`, links left out; the first file or folder
// that cannot be read or written ends it (EFOpenError, EFCreateError naming it). A folder
// that cannot be listed is a failure too, never an empty folder.
void copyTreeWhole(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    if (!info.isReadable() || !info.isExecutable())
        throw EFOpenError(openErrorMessage(source, QStringLiteral("Папку нельзя прочитать.")));
    if (!QDir().mkpath(target))
        throw EFCreateError(createErrorMessage(target, folderNotCreatedReason()));
    for (const QString &name : sortedEntries(source, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        const QString from = joinPath(source, name);
        const QString to = joinPath(target, name);
        const QFileInfo entry(from);
        if (entry.isSymLink())
            continue;   // never followed out of the tree, nor copied
        if (entry.isDir()) {
            copyTreeWhole(from, to);
        } else {
            copyFileAtomically(from, to);   // a device or a pipe is refused, never read
            QFile::setPermissions(to, entry.permissions());
        }
    }
}

// The files and links below `folder` (relative paths) whose path names no regular file in
// `reference`: what a copy of `reference` put in its place would not give back. The copy
// never makes links, so a link there is never one it made.
void collectNotIn(const QString &folder, const QString &relative, const QString &reference, QStringList &out)
{
    for (const QString &name : sortedEntries(folder, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        const QString path = joinPath(folder, name);
        const QString rel = relative.isEmpty() ? name : relative + u'/' + name;
        if (isRealFolder(path)) {
            collectNotIn(path, rel, reference, out);
            continue;
        }
        const QFileInfo twin(joinPath(reference, rel));
        if (QFileInfo(path).isSymLink() || !twin.isFile() || twin.isSymLink())
            out << rel;
    }
}

QStringList filesNotIn(const QString &folder, const QString &reference)
{
    QStringList out;
    if (isRealFolder(folder))
        collectNotIn(folder, QString(), reference, out);
    return out;
}

// Whether the files of the copy folder `copy` that `reference` would not give back may go: none
// there, or the user agrees to the question that lists them (`lost`).
bool mayLoseFilesOf(const QString &copy, const QString &reference, const QString &sourceLabel,
                    const EnvQuestion &ask, QStringList &lost)
{
    lost = filesNotIn(copy, reference);
    return lost.isEmpty() || (ask && ask(envLossQuestionText(copy, sourceLabel, lost)));
}

QString keptForLost(const QString &copy, const QStringList &lost)
{
    return QStringLiteral("В папке \"%1\" есть файлы, которых нет в папке-источнике (файлов: %2), поэтому она "
                          "осталась как была.")
        .arg(shown(copy))
        .arg(lost.size());
}

// A staging folder ".vrlstage-XXXXXX" in the data folder (a name only this system writes), so
// that the swap of a copy is a rename; "" when it cannot be made.
QString makeStaging(const QString &dataFolder)
{
    QTemporaryDir dir(joinPath(dataFolder, QLatin1String(kStagingMarker) + QStringLiteral("XXXXXX")));
    if (!dir.isValid())
        return {};
    dir.setAutoRemove(false);
    return dir.path();
}

QString oldCopyState(const QString &copy)
{
    return isThere(copy) ? QStringLiteral("Копия \"%1\" осталась как была.").arg(shown(copy))
                         : QStringLiteral("Копии нет.");
}

// The copy of `source` made whole in a staging folder, then put in place of `copy` (the old
// copy moved aside first and removed last). "" when done; else why not, the old copy as it was.
QString putCopy(const QString &dataFolder, const QString &copy, const QString &source, const QString &label,
                const EnvQuestion &askLoss)
{
    const QString staging = makeStaging(dataFolder);
    if (staging.isEmpty())
        return QStringLiteral("Папка %1 не скопирована: в папке данных \"%2\" нельзя создать папку. %3")
            .arg(label, shown(dataFolder), oldCopyState(copy));
    const Why own = ownStagingFolders();
    const QString fresh = joinPath(staging, QStringLiteral("new"));
    try {
        copyTreeWhole(source, fresh);
    } catch (const Exception &e) {
        gate::removeTree(staging, own);
        return QStringLiteral("Папка %1 не скопирована: %2\n%3").arg(label, e.message(), oldCopyState(copy));
    }
    // A folder of that name that holds files no copy of the source gives back may be the
    // user's own (a "Documents/Pics" beside the project): it goes only when the user agrees.
    QStringList lost;
    if (!mayLoseFilesOf(copy, fresh, label, askLoss, lost)) {
        gate::removeTree(staging, own);
        return QStringLiteral("Папка %1 не скопирована заново. %2").arg(label, keptForLost(copy, lost));
    }
    const Why swap = Why::stagedReplace(dataFolder, staging, {copy});
    const QString old = joinPath(staging, QStringLiteral("old"));
    const bool hadOld = isThere(copy);
    if (hadOld) {
        if (const GateResult moved = gate::move(copy, old, swap); !moved) {
            gate::removeTree(staging, own);
            return QStringLiteral("Папка %1 не скопирована: %2\n%3").arg(label, moved.message, oldCopyState(copy));
        }
    }
    if (const GateResult moved = gate::move(fresh, copy, swap); !moved) {
        QString text = QStringLiteral("Папка %1 не скопирована: %2").arg(label, moved.message);
        if (hadOld) {
            if (const GateResult back = gate::move(old, copy, swap); !back)
                // The old copy stays in the staging folder, which is then kept.
                return text + u'\n'
                    + QStringLiteral("Прежняя копия лежит в папке \"%1\".").arg(shown(old));
        }
        gate::removeTree(staging, own);
        return text + u'\n' + oldCopyState(copy);
    }
    if (const GateResult removed = gate::removeTree(staging, own); !removed)
        return removed.message;
    return {};
}

// The copy of entry `index` of `folders` made afresh; `alsoKept` names further sources (as on
// disk) that no copy may replace.
QString copyEntry(const QString &projectDir, const EnvironmentFolders &folders, int index, const QStringList &alsoKept,
                  const EnvQuestion &askLoss)
{
    const QString path = folders.paths.at(index);
    const QString dataFolder = joinPath(projectDir, folders.dataFolderName);
    const QString copy = envCopyFolder(projectDir, folders.dataFolderName, path);
    const QString source = sourceFolderOf(path);
    QString stored = path;   // as the list names it
    while (stored.size() > 1 && isSeparator(stored.back()))
        stored.chop(1);
    const QString label = QStringLiteral("\"%1\" (%2)").arg(QDir::toNativeSeparators(stored), folders.names.value(index));
    // A relative path would be read from wherever the designer happens to run.
    if (!QDir::isAbsolutePath(source) || !QFileInfo(source).isDir())
        return QStringLiteral("Папка %1 не найдена. %2").arg(label, oldCopyState(copy));
    if (isThere(copy) && !isRealFolder(copy))
        return QStringLiteral("Папка %1 не скопирована: на месте ее копии \"%2\" лежит не папка, она осталась как была.")
            .arg(label, shown(copy));
    if (const QString inside = sourceAtOrBelow(sourcesOnDisk(folders.paths) + alsoKept, copy); !inside.isEmpty())
        return QStringLiteral("Папка %1 не скопирована: копия заняла бы место папки \"%2\", в которой лежит "
                              "папка-источник \"%3\". Обе остались как были.")
            .arg(label, shown(copy), shown(inside));
    if (!QDir().mkpath(dataFolder))
        return QStringLiteral("Папка %1 не скопирована: папку данных \"%2\" не удалось создать.")
            .arg(label, shown(dataFolder));
    if (atOrBelow(pathOnDisk(dataFolder), pathOnDisk(source)))
        return QStringLiteral("Папка %1 не скопирована: в ней лежит папка данных \"%2\", и копия вошла бы сама в себя. %3")
            .arg(label, shown(dataFolder), oldCopyState(copy));
    return putCopy(dataFolder, copy, source, label, askLoss);
}

// The copy folder `copy` of the source `source` removed (moved aside, then removed); kept when
// it is no folder, holds one of `kept` (sources as on disk), or holds files the source does not
// have and the user does not agree that they go. "" when it is gone.
QString removeCopy(const QString &dataFolder, const QString &copy, const QString &source, const QStringList &kept,
                   const EnvQuestion &askLoss)
{
    if (!isThere(copy))
        return {};
    if (!isRealFolder(copy))
        return QStringLiteral("\"%1\" остался: это не копия папки среды.").arg(shown(copy));
    if (const QString inside = sourceAtOrBelow(kept, copy); !inside.isEmpty())
        return QStringLiteral("Копия \"%1\" осталась: в ней лежит папка-источник \"%2\".").arg(shown(copy), shown(inside));
    QStringList lost;
    if (!mayLoseFilesOf(copy, sourceFolderOf(source), QStringLiteral("\"%1\"").arg(shown(sourceFolderOf(source))),
                        askLoss, lost))
        return keptForLost(copy, lost);
    const QString staging = makeStaging(dataFolder);
    if (staging.isEmpty())
        return QStringLiteral("Копия \"%1\" осталась: в папке данных нельзя создать папку.").arg(shown(copy));
    const Why own = ownStagingFolders();
    if (const GateResult moved = gate::move(copy, joinPath(staging, QStringLiteral("old")),
                                            Why::stagedReplace(dataFolder, staging, {copy}));
        !moved) {
        gate::removeTree(staging, own);
        return moved.message;
    }
    if (const GateResult removed = gate::removeTree(staging, own); !removed)
        return removed.message;
    return {};
}

// The entries of the data folder that no copy of the list made: not a copy folder of an
// entry, not the system's own staging folder, and holding no source of the list.
QStringList extraEntries(const QString &dataFolder, const EnvironmentFolders &folders)
{
    QStringList copies;
    for (const QString &path : folders.paths)
        copies << lastPathElement(path);
    const QStringList sources = sourcesOnDisk(folders.paths);
    QStringList extra;
    for (const QString &name : sortedEntries(dataFolder, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        const QString path = joinPath(dataFolder, name);
        if (copies.contains(name) || name.startsWith(QLatin1String(kStagingMarker))
            || !sourceAtOrBelow(sources, path).isEmpty())
            continue;
        extra << path;
    }
    return extra;
}

void tell(QStringList *messages, const QString &text)
{
    if (messages && !text.isEmpty())
        messages->append(text);
}

} // namespace

EnvironmentFolders &ProjectEnvironmentFolders()
{
    static EnvironmentFolders folders;
    return folders;
}

QString lastPathElement(const QString &path)
{
    qsizetype end = path.size();
    while (end > 0 && isSeparator(path.at(end - 1)))
        --end;
    qsizetype start = end;
    while (start > 0 && !isSeparator(path.at(start - 1)))
        --start;
    return path.mid(start, end - start);
}

QString withFolderSeparator(const QString &path)
{
    if (path.isEmpty() || isSeparator(path.back()))
        return path;
    return path + (path.contains(u'\\') && !path.contains(u'/') ? u'\\' : u'/');
}

QString varPathFile(const QString &projectDir)
{
    return joinPath(projectDir, QStringLiteral("Temp/VarPath.ini"));
}

namespace {

// A character of the words that the running program looks up in a text with variables put in.
bool isLookupWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '$' || u == '_'
        || u == '[' || u == ']' || u == '.';
}

// Whether part[k] begins a word of such a text; a part always follows a backslash.
bool beginsWord(const QString &part, qsizetype k)
{
    return k == 0 || !isLookupWordChar(part.at(k - 1));
}

// Whether the running program's lookup in back quotes would change the part in a way that no
// escape undoes: a back quote ends the text, a word that begins with "$" is a variable (and
// "\$" reads its word in capitals), a word that begins with "0x" is a number.
bool backQuotesChange(const QString &part)
{
    for (qsizetype k = 0; k < part.size(); ++k) {
        const QChar c = part.at(k);
        if (c == u'`')
            return true;
        if (beginsWord(part, k) && isLookupWordChar(c)
            && (c == u'$' || QStringView(part).mid(k, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

// A part as the running program's lookup reads it back as written: a call's and an index's
// brackets (and the "[]" mark, which is taken out) escaped, a "$" that begins a word escaped.
QString escapedForLookup(const QString &part)
{
    QString out;
    out.reserve(part.size() + 4);
    for (qsizetype k = 0; k < part.size(); ++k) {
        const QChar c = part.at(k);
        if (QStringView(u"()[]").contains(c) || (c == u'$' && beginsWord(part, k)))
            out += u'\\';
        out += c;
    }
    return out;
}

// The backslash after a part: after "n" the lookup would read "\n\r" (the next part or the
// text beginning with "r") as a line break, so "[]" (taken out after that) stands between.
QString separatorAfter(const QString &part)
{
    return part == QLatin1String("n") ? QStringLiteral("\\[]") : QStringLiteral("\\");
}

// The inside of a text in `quote`s that holds `text` as written: the literal texts have no
// escape for their own quote, so each one is joined in from the other kind of quotes, with the
// backslashes before it (a backslash before the quote that closes a text keeps it open).
QString literalInside(const QString &text, QChar quote)
{
    const QChar other = quote == u'"' ? u'\'' : u'"';
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c != quote) {
            out += c;
            continue;
        }
        qsizetype slashes = 0;
        while (slashes < out.size() && out.at(out.size() - 1 - slashes) == u'\\')
            ++slashes;
        const QString moved = out.right(slashes);
        out.chop(slashes);
        out += quote + QStringLiteral(".") + other + moved + quote + other + QStringLiteral(".") + quote;
    }
    return out;
}

} // namespace

QString envFolderPathInScript(const EnvironmentFolders &folders, int index, script::TextKind kind, QChar next)
{
    using script::TextKind;
    const QString data = folders.dataFolderName;
    const QString name = lastPathElement(folders.paths.at(index));
    const QString root = QStringLiteral("[]$Prog_Dir$\\");
    if (script::isLiteralText(kind)) {
        const QChar quote = kind == TextKind::DoubleQuoted ? u'"' : u'\'';
        return literalInside(root + data + QStringLiteral("\\\\") + name, quote)
               + (next == quote ? QString() : QStringLiteral("\\"));
    }
    const bool back = kind == TextKind::BackQuoted;
    const QString last = back && next == u'`' ? QStringLiteral("\\[]") : separatorAfter(name);
    if (back && (backQuotesChange(data) || backQuotesChange(name))) {
        // Back quotes close before the folder's path and open again after it.
        return root + QStringLiteral("[]`.\"") + literalInside(data + QStringLiteral("\\") + name, u'"')
               + QStringLiteral("\".`") + (next == u'`' ? QStringLiteral("\\[]") : QStringLiteral("\\"));
    }
    return root + escapedForLookup(data) + separatorAfter(data) + escapedForLookup(name) + last;
}

QString envCopyFolder(const QString &projectDir, const QString &dataFolderName, const QString &sourcePath)
{
    return joinPath(projectDir, dataFolderName, lastPathElement(sourcePath));
}

bool isProjectOwnEntryName(const QString &name)
{
    const QString own[] = {QString(kProjectResFolder), QString(kProjectTempFolder), QStringLiteral("Package"),
                           QString(kProjectFormListFile), QStringLiteral("Menu.exe"), QStringLiteral("Autorun.inf")};
    for (const QString &entry : own)
        if (sameText(name, entry))
            return true;
    return endsWithText(name, QString(formfile::kDesignExt)) || endsWithText(name, QString(formfile::kBuildExt));
}

QString dataFolderRefusal(const QString &name)
{
    QString reason;
    if (!isPlainName(name))
        reason = QStringLiteral("это не имя одной папки");
    else if (isProjectOwnEntryName(name))
        reason = QStringLiteral("так называется файл или папка самого проекта (формы *.vnf и *.vnb, Project.vlnpr, "
                                "Menu.exe, Autorun.inf, папки Res, Temp и Package), и копии папок среды легли бы "
                                "среди файлов проекта");
    else if (name.startsWith(QLatin1String(kStagingMarker)) || isSaveTemporaryName(name))
        reason = QStringLiteral("такие имена программа дает своим временным файлам");
    else
        return {};
    return QStringLiteral("Папкой данных не может быть \"%1\": %2. Вместо нее используется папка \"%3\".")
        .arg(name, reason, kDefaultDataFolder);
}

QString checkedDataFolderName(const QString &typed)
{
    return dataFolderRefusal(typed).isEmpty() ? typed : kDefaultDataFolder;
}

bool readVarPath(const QString &projectDir, EnvironmentFolders &folders, QStringList *messages)
{
    const QString file = resolveCaseInsensitive(projectDir, QStringLiteral("Temp/VarPath.ini"));
    if (!QFileInfo(file).isFile())
        return false;
    TVirtualIniFile ini;
    ini.loadFromFile(file);
    const QStringList names = ReadIniList(ini, QStringLiteral("VName"), QString());
    const QStringList paths = ReadIniList(ini, QStringLiteral("VPath"), QString());
    folders.clear();
    for (int i = 0; i < names.size() && i < paths.size(); ++i) {
        if (!isValidEnvName(names.at(i)) || !isValidSourceFolder(paths.at(i))) {
            tell(messages, QStringLiteral("Папка среды %1 (%2) пропущена: ее имя и последняя часть ее пути должны "
                                          "быть именами папок.")
                               .arg(names.at(i), paths.at(i)));
            continue;
        }
        folders.names.append(names.at(i));
        folders.paths.append(paths.at(i));
    }
    const QString data = ini.readString(QStringLiteral("main"), QStringLiteral("path"), kDefaultDataFolder);
    folders.dataFolderName = checkedDataFolderName(data);
    tell(messages, dataFolderRefusal(data));
    return true;
}

void writeVarPath(const QString &projectDir, EnvironmentFolders &folders, const QString &dataFolderName)
{
    if (projectDir.isEmpty())
        return;
    const QString file = varPathFile(projectDir);
    const QString data = checkedDataFolderName(dataFolderName);
    if (folders.count() == 0) {
        gate::removeFile(resolveCaseInsensitive(projectDir, QStringLiteral("Temp/VarPath.ini")),
                         Why::ownName(QStringLiteral("список папок среды"), {QStringLiteral("Temp/VarPath.ini")},
                                      Qt::CaseInsensitive));
        return;
    }
    TVirtualIniFile ini;
    ini.writeString(QStringLiteral("main"), QStringLiteral("path"), data);
    WriteIniList(ini, QStringLiteral("VName"), QString(), folders.names);
    WriteIniList(ini, QStringLiteral("VPath"), QString(), folders.paths);
    QDir().mkpath(QFileInfo(file).absolutePath());
    ini.saveToFile(file);
    folders.dataFolderName = data;
}

QString copyEnvironmentFolder(const QString &projectDir, const EnvironmentFolders &folders, int index,
                              const EnvQuestion &askLoss)
{
    if (projectDir.isEmpty() || index < 0 || index >= folders.count())
        return {};
    return copyEntry(projectDir, folders, index, {}, askLoss);
}

EnvEditResult addEnvironmentFolder(const QString &projectDir, EnvironmentFolders &folders,
                                   const QString &dataFolderEdit, const QString &word, const QString &sourceFolder,
                                   QStringList *messages, const EnvQuestion &askLoss)
{
    if (projectDir.isEmpty())
        return EnvEditResult::NoProject;
    if (!QFileInfo(sourceFolder).isDir())
        return EnvEditResult::NoSourceFolder;
    const QString name = u'%' + word + u'%';
    if (!isValidEnvName(name) || !isValidSourceFolder(sourceFolder))
        return EnvEditResult::BadName;
    if (indexOfName(folders.names, name) >= 0)
        return EnvEditResult::Duplicate;
    EnvironmentFolders next = folders;
    next.names.append(name);
    next.paths.append(withFolderSeparator(sourceFolder));
    if (const QString failed = copyEntry(projectDir, next, next.count() - 1, {}, askLoss); !failed.isEmpty()) {
        tell(messages, failed);
        return EnvEditResult::NotCopied;
    }
    folders.names = next.names;
    folders.paths = next.paths;
    writeVarPath(projectDir, folders, dataFolderEdit);
    return EnvEditResult::Done;
}

EnvEditResult changeEnvironmentFolder(const QString &projectDir, EnvironmentFolders &folders, int index,
                                      const QString &dataFolderEdit, const QString &word, const QString &sourceFolder,
                                      QStringList *messages, const EnvQuestion &askLoss)
{
    if (projectDir.isEmpty())
        return EnvEditResult::NoProject;
    if (index < 0 || index >= folders.count())
        return EnvEditResult::NoSelection;
    const QString name = u'%' + word + u'%';
    if (!isValidEnvName(name) || !isValidSourceFolder(sourceFolder))
        return EnvEditResult::BadName;
    if (!QFileInfo(sourceFolder).isDir())
        return EnvEditResult::NoSourceFolder;
    folders.dataFolderName = checkedDataFolderName(dataFolderEdit);
    const QString oldPath = folders.paths.at(index);
    const QString oldCopy = envCopyFolder(projectDir, folders.dataFolderName, oldPath);
    // The old source is no longer in the list, but it is still the user's folder.
    const QStringList oldSource = sourcesOnDisk({oldPath});
    EnvironmentFolders next = folders;
    next.paths[index] = withFolderSeparator(sourceFolder);
    next.names[index] = name;
    if (const QString failed = copyEntry(projectDir, next, index, oldSource, askLoss); !failed.isEmpty()) {
        tell(messages, failed);
        return EnvEditResult::NotCopied;
    }
    folders.names = next.names;
    folders.paths = next.paths;
    QStringList copies;
    for (const QString &path : folders.paths)
        copies << envCopyFolder(projectDir, folders.dataFolderName, path);
    if (!copies.contains(oldCopy))
        tell(messages, removeCopy(joinPath(projectDir, folders.dataFolderName), oldCopy, oldPath,
                                  sourcesOnDisk(folders.paths) + oldSource, askLoss));
    writeVarPath(projectDir, folders, dataFolderEdit);
    return EnvEditResult::Done;
}

EnvEditResult deleteEnvironmentFolder(const QString &projectDir, EnvironmentFolders &folders, int index,
                                      QStringList *messages, const EnvQuestion &askLoss)
{
    if (projectDir.isEmpty())
        return EnvEditResult::NoProject;
    if (index < 0 || index >= folders.count())
        return EnvEditResult::NoSelection;
    const QString oldPath = folders.paths.at(index);
    const QString copy = envCopyFolder(projectDir, folders.dataFolderName, oldPath);
    folders.names.removeAt(index);
    folders.paths.removeAt(index);
    // Another entry of the same last element shares the copy.
    for (const QString &path : std::as_const(folders.paths))
        if (envCopyFolder(projectDir, folders.dataFolderName, path) == copy)
            return EnvEditResult::Done;
    tell(messages, removeCopy(joinPath(projectDir, folders.dataFolderName), copy, oldPath,
                              sourcesOnDisk(folders.paths) + sourcesOnDisk({oldPath}), askLoss));
    return EnvEditResult::Done;
}

void copyAllEnvironmentFolders(const QString &projectDir, EnvironmentFolders &folders, const QString &dataFolderEdit,
                               const EnvExtraQuestion &askExtra, QStringList *messages, const EnvQuestion &askLoss)
{
    if (projectDir.isEmpty())
        return;
    folders.dataFolderName = checkedDataFolderName(dataFolderEdit);
    const QString data = joinPath(projectDir, folders.dataFolderName);
    if (!QDir().mkpath(data)) {
        tell(messages, QStringLiteral("Папку данных \"%1\" не удалось создать; папки среды не скопированы.").arg(shown(data)));
        return;
    }
    for (int i = 0; i < folders.count(); ++i)
        tell(messages, copyEntry(projectDir, folders, i, {}, askLoss));
    const QStringList extra = extraEntries(data, folders);
    if (extra.isEmpty() || !askExtra || !askExtra(data, extra))
        return;
    const Why agreed = Why::userAgreed(extra);
    for (const QString &entry : extra) {
        const GateResult removed = isRealFolder(entry) ? gate::removeTree(entry, agreed) : gate::removeFile(entry, agreed);
        if (!removed)
            tell(messages, removed.message);
    }
}

QString envLossQuestionText(const QString &copy, const QString &sourceLabel, const QStringList &lost)
{
    QStringList lines = shownLines(lost, 20);
    for (QString &line : lines)
        line = QDir::toNativeSeparators(line);
    return QStringLiteral("В папке \"%1\" есть файлы, которых нет в папке-источнике %2: может быть, это "
                          "ваши собственные файлы, а не копия.\n%3\nЧтобы сделать копию заново, их нужно удалить. ")
               .arg(shown(copy), sourceLabel, lines.join(u'\n'))
        + QString::fromUtf16(kEnvExtraQuestionEnd);
}

QString envExtraQuestionText(const QString &dataFolder, const QStringList &extra)
{
    QStringList lines;
    for (const QString &entry : extra)
        lines << shown(entry) + (isRealFolder(entry) ? QString(QDir::separator()) : QString());
    return QStringLiteral("В папке данных \"%1\" есть файлы, которые не сделаны копированием папок среды:\n%2\n")
               .arg(shown(dataFolder), lines.join(u'\n'))
        + QString::fromUtf16(kEnvExtraQuestionEnd);
}

} // namespace vrl
