#include "projectfiles/packedproject.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "projectfiles/formfile.h"
#include "projectfiles/projectconfig.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace vrl {

namespace {

void say(const std::function<void(const QString &)> &f, const QString &text)
{
    if (f)
        f(text);
}

void checkName(const QString &name)
{
    if (!isCp1251Encodable(name))
        throw EConvertError(QStringLiteral("Cannot pack \"%1\": the name has characters that Windows-1251 cannot hold.")
                                .arg(name));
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

} // namespace

TStreamDirector packProjectFolder(const QString &projectDir, const PackObserver &obs)
{
    TStreamDirector dir;
    // Entry names are taken relative to the folders below, which must not depend on the form
    // the caller wrote the project folder in.
    const QString root = withoutTrailingSlash(QFileInfo(projectDir).absoluteFilePath());
    auto add = [&](const QString &entry, const QString &file) {
        checkName(entry);
        say(obs.entryAdded, entry);
        dir.AddFile(entry, file);
    };
    const auto skipped = [&obs](const QString &link) {
        say(obs.logLine, QStringLiteral("Link not packed (links are never followed): ") + link);
    };
    // What a save broken off left beside its target is no file of the project.
    const auto addUnlessLeftover = [&](const QString &entry, const QString &file) {
        if (isSaveTemporaryName(QFileInfo(file).fileName()))
            say(obs.logLine, QStringLiteral("Not packed, left by a broken-off save: ") + entry);
        else
            add(entry, file);
    };
    say(obs.logLine, QStringLiteral("Begin of Writing VLN File"));
    add(kProjectFormListFile, resolveCaseInsensitive(root, kProjectFormListFile));
    const QStringList rootFiles = regularFiles(root, [&](const QString &name) {
        if (endsWithText(name, QStringLiteral(".vnb")) || endsWithText(name, QStringLiteral(".vnf")))
            skipped(name);
    });
    for (const QString &name : filesWithExt(rootFiles, QStringLiteral(".vnb")))
        add(name, joinPath(root, name));
    say(obs.logLine, QStringLiteral("------------------"));
    say(obs.logLine, QStringLiteral("VLN File write *.vnf files"));
    for (const QString &name : filesWithExt(rootFiles, QStringLiteral(".vnf")))
        add(name, joinPath(root, name));
    say(obs.logLine, QStringLiteral("VLN File write all resources files"));
    const QString res = resolveCaseInsensitive(root, kProjectResFolder);
    QStringList resLinks;
    for (const QString &file : listFilesRecursive(res, {}, &resLinks))
        addUnlessLeftover(QStringLiteral("$R\\") + toStoredPath(QDir(res).relativeFilePath(file)), file);
    for (const QString &link : std::as_const(resLinks))
        skipped(QStringLiteral("$R\\") + toStoredPath(QDir(res).relativeFilePath(link)));
    say(obs.logLine, QStringLiteral("VLN File write temp\\*.* files"));
    const QString temp = resolveCaseInsensitive(root, kProjectTempFolder);
    if (QFileInfo(temp).isDir())
        for (const QString &name : regularFiles(temp, [&](const QString &link) { skipped(QStringLiteral("$T\\") + link); }))
            if (name.contains(u'.'))
                addUnlessLeftover(QStringLiteral("$T\\") + name, joinPath(temp, name));
    say(obs.logLine, QStringLiteral("End of VLN Writing file"));
    say(obs.logLine, QStringLiteral("-----------------------"));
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
