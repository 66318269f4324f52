#include "builder/exebuilder.h"

#include "builder/exestream.h"
#include "builder/loopcheck.h"
#include "builder/packagescripts.h"
#include "builder/resourceuse.h"
#include "builder/runandwait.h"
#include "builder/scriptrefs.h"
#include "common/sytax.h"
#include "platform/filegate.h"
#include "platform/files.h"
#include "builder/resourcenames.h"
#include "platform/paths.h"
#include "platform/pe/icons.h"
#include "platform/pe/peimage.h"
#include "platform/safepath.h"
#include "platform/shellfiles.h"
#include "projectfiles/formfile.h"
#include "projectfiles/virtualinifile.h"
#include "text/casefold.h"
#include "text/cp1251.h"
#include "text/exceptions.h"
#include "text/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace vrl {

namespace {

QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

QStringList readLines(const QString &file)
{
    return splitLines(fromCp1251(readFileBytes(file)));
}

// Every file below the folder that a build may carry, relative and with "\" between elements.
// Left out, and named in the log when a context is given: what a broken-off save left
// ("*.vrlsave-XXXXXX"), a linked folder, a link that leads nowhere; with a
// context, a link that leads out of its project (what it leads to is no part of the project,
// the system's password list as likely as anything); and what is no regular file once links
// are followed (a device, a pipe or a socket), whose reading may never end.
QStringList storedFileList(const QString &folder, const BuildContext *context = nullptr)
{
    QStringList list;
    if (!QFileInfo(folder).isDir())
        return list;
    const auto skipped = [context](const char *why, const QString &path) {
        if (context)
            context->log(QLatin1String(why) + toStoredPath(path));
    };
    // Walks never enter linked folders: only a linked file, or the folder itself reached
    // through a link, can lead out of the project.
    const bool folderLinked = context && !linkOnTheWay(folder, context->projectDir).isEmpty();
    QStringList deadLinks, linkedFolders;
    for (const QString &path : ListFilesRecursive(folder, false, &deadLinks, &linkedFolders)) {
        const QString full = joinPath(folder, path);
        const QFileInfo info(full);
        if (isSaveTemporaryName(info.fileName()))
            skipped("Skipped what a broken-off save left: ", path);
        else if (context && (folderLinked || info.isSymLink()) && !pathStaysInside(full, context->projectDir))
            skipped("Skipped link that leads out of the project: ", path);
        else if (!info.isFile())
            skipped("Skipped what is no regular file (a device, a pipe or a socket): ", path);
        else
            list.append(toStoredPath(path));
    }
    for (const QString &link : std::as_const(deadLinks))
        skipped("Skipped link that leads nowhere: ", link);
    for (const QString &link : std::as_const(linkedFolders))
        skipped("Skipped linked folder (links to folders are never followed): ", link);
    return list;
}

void loadIniIfPresent(TVirtualIniFile &ini, const QString &file)
{
    if (QFileInfo(file).isFile())
        ini.loadFromFile(file);
}

// A line in the log for each object of the forms' build copies whose ResFile names no file of
// the Res listing (a file gone, misspelt, or left out above): the built program would show
// nothing there. A browser's ResFile may be an address; only a relative path is a file of Res.
void warnOfMissingResFiles(const BuildContext &context, const QStringList &resources)
{
    QSet<QString> present;
    for (const QString &path : resources)
        present.insert(resourceKey(path));
    for (const QString &form : std::as_const(context.formNames)) {
        if (!isPlainName(form + formfile::kBuildExt))
            continue;
        TVirtualIniFile store;
        try {
            loadIniIfPresent(store, resolveCaseInsensitive(context.projectDir, form + formfile::kBuildExt));
        } catch (const Exception &) {
            continue;   // the attaching step says what is wrong with it
        }
        for (int i = 1, count = formfile::objectCount(store); i <= count; ++i) {
            const QString section = formfile::objectSection(i);
            const QString stored = store.readString(section, formfile::key::ResFile, QString());
            if (stored.isEmpty() || present.contains(resourceKey(stored)))
                continue;
            if (store.readString(section, formfile::key::Type, QString()) == QLatin1String("web")
                && !isSafeRelativePath(stored))
                continue;
            context.log(QStringLiteral("Warning: object ") + quoted(store.readString(section, formfile::key::Name, QString()))
                        + QStringLiteral(" on form ") + quoted(form) + QStringLiteral(": its ResFile ") + quoted(stored)
                        + QStringLiteral(" is missing from Res"));
        }
    }
}

// A warning for each resource whose path differs from one before it only in letter case
// (Disc.png and disc.png): on the target system they are one file, and the built program,
// which finds its records without regard to case, finds only one of them.
void warnOfCaseTwins(const BuildContext &context, const QStringList &resources)
{
    QHash<QString, QString> first;
    for (const QString &path : resources) {
        const QString key = upperCase(resourceKey(path));
        if (const auto at = first.constFind(key); at != first.cend())
            context.log(QStringLiteral("Warning: Res files ") + quoted(*at) + QStringLiteral(" and ") + quoted(path)
                        + QStringLiteral(" differ only in letter case; on the target system they are one file"));
        else
            first.insert(key, path);
    }
}

} // namespace

QString upxLevelText(int item)
{
    static const char *const levels[] = {"1", "4", "7", "9"};
    return QString::fromLatin1(levels[qBound(0, item, 3)]);
}

bool CopyFile(const QString &source, const QString &target)
{
    try {
        copyFileAtomically(source, target);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

void CopyFiles(const QString &mask, const QString &targetFolder)
{
    const QStringList files = entriesMatching(mask, QDir::Files);
    if (files.isEmpty())
        return;
    QDir().mkpath(targetFolder);
    for (const QString &file : files)
        CopyFile(file, joinPath(targetFolder, QFileInfo(file).fileName()));
}

void ReplaceExeIcon(const QString &programFile, const QString &iconFile)
{
    pe::replaceExeIcon(programFile, iconFile);
}

QString BuildCopyFault(const QString &projectDir, const QString &form)
{
    const QFileInfo design(resolveCaseInsensitive(projectDir, form + formfile::kDesignExt));
    const QFileInfo build(resolveCaseInsensitive(projectDir, form + formfile::kBuildExt));
    if (!design.isFile())
        return {};
    if (!build.exists())
        return QStringLiteral("no build copy");
    if (build.lastModified() < design.lastModified())
        return QStringLiteral("the build copy is older than the design copy");
    try {
        return formfile::formFileFault(readFileBytes(build.filePath()));
    } catch (const Exception &e) {
        return e.message();
    }
}

QString ExeBuilder::menuExePath() const
{
    return joinPath(context.projectDir, QStringLiteral("Menu.exe"));
}

QString ExeBuilder::stagingExePath() const
{
    return joinPath(resolveCaseInsensitive(context.projectDir, QStringLiteral("Temp")), QStringLiteral("Menu.exe"));
}

Why ExeBuilder::stagingWhy()
{
    return Why::ownName(QStringLiteral("программа, которую сборка делает в папке Temp"), {QStringLiteral("Temp/Menu.exe")},
                        Qt::CaseInsensitive);
}

QString ExeBuilder::upxProgram() const
{
    return resolveCaseInsensitive(context.programDir, QStringLiteral("Temples/upx.exe"));
}

QStringList ExeBuilder::upxArguments() const
{
    // The first argument repeats the program's name, as the packer has always been called.
    return {QStringLiteral("upx"), u'-' + upxLevelText(settings.upxLevel), stagingExePath(),
            QStringLiteral("--compress-icons=0")};
}

void ExeBuilder::progress(const QString &recordName)
{
    if (showResourceProgress)
        showResourceProgress(recordName);
}

void ExeBuilder::Compil(const QString &name)
{
    // The program is made under Temp and takes the place of Menu.exe only when it is whole: a
    // build that fails leaves the previous Menu.exe, or none, never the bare runtime module.
    // However the build ends, nothing stays marked as running and the progress window closes.
    struct EndOfBuild {
        ExeBuilder *builder;
        QString staging;
        ~EndOfBuild()
        {
            BuildRunning = false;
            gate::removeFile(staging, builder->stagingWhy());
            if (builder->closeResourceProgress)
                builder->closeResourceProgress();
        }
    } endOfBuild{this, stagingExePath()};

    // A loop that could never end is refused before anything is written.
    try {
        RefuseLoopsWithoutBlock(context.projectDir, context.formNames);
    } catch (const Exception &refused) {
        context.log(refused.message());
        throw;
    }

    for (;;) {
        context.log(QStringLiteral("Start compilation of ") + quoted(name) + QStringLiteral(" file"));
        ++BuildAttempts;
        try {
            iconStep(name);
            break;
        } catch (...) {
            if (BuildAttempts >= kMaxBuildAttempts) {
                // The log tells why (a full disk, a folder that cannot be written).
                try {
                    throw;
                } catch (const std::exception &e) {
                    context.log(QString::fromUtf8(e.what()));
                } catch (...) {
                }
                throw Exception(QStringLiteral("Compilation is filied!"));
            }
            context.log(QStringLiteral("Compil filied... repeat.."));
        }
    }

    if (settings.upx) {
        context.log(QStringLiteral("Packed from upx ") + quoted(name) + QStringLiteral(" file"));
        RunAndWait(upxProgram(), upxArguments());
    }
    CopyFiles(joinPath(resolveCaseInsensitive(context.programDir, QStringLiteral("Temples/DefScripts")),
                       QStringLiteral("*.vlnsc")),
              joinPath(context.projectDir, QStringLiteral("Package/")));
    BuildPayload(endOfBuild.staging);
    replaceFile(endOfBuild.staging, menuExePath());
}

void ExeBuilder::iconStep(const QString &name)
{
    if (!QFileInfo::exists(context.runtimeModulePath))
        context.runtimeModulePath = resolveCaseInsensitive(context.programDir, QStringLiteral("Run.dll"));
    const qsizetype doubled = context.runtimeModulePath.indexOf(QStringLiteral("//"));
    if (doubled >= 0)
        context.runtimeModulePath.remove(doubled, 1);

    const QString menu = stagingExePath();
    QDir().mkpath(QFileInfo(menu).absolutePath());
    if (const GateResult gone = gate::removeFile(menu, stagingWhy()); !gone)
        throw EFCreateError(gone.message);
    // A copy that fails names its cause (a full disk), which the build's log then gives.
    copyFileAtomically(context.runtimeModulePath, menu);

    context.log(QStringLiteral("Change ico of ") + quoted(name) + QStringLiteral(" file"));
    if (projectIcon.isEmpty()) {
        // No icon of its own: the module keeps its icon, but must still be a program.
        pe::loadPeImage(menu);
        return;
    }
    const QString iconFile = joinPath(context.projectDir, QStringLiteral("Temp/Project.ico"));
    QDir().mkpath(QFileInfo(iconFile).absolutePath());
    writeFileAtomically(iconFile, projectIcon);
    ReplaceExeIcon(menu, iconFile);
    writeFileAtomically(iconFile, projectIcon);
}

void ExeBuilder::BuildPayload(const QString &fileName)
{
    BuildRunning = true;
    TExeStream stream(fileName);
    AttachSources(stream);
    AttachResources(stream);
    stream.SaveToFile(fileName);
    BuildRunning = false;
}

void ExeBuilder::AttachSources(TExeStream &stream)
{
    context.log(QStringLiteral("Attaching source files..."));
    const QString listFile = resolveCaseInsensitive(context.projectDir, QStringLiteral("Project.vlnpr"));
    const QStringList lines = readLines(listFile);
    stream.AddFile(QStringLiteral("Project.vlnpr"), listFile);
    stream.AddFile(QStringLiteral("Project.cfg"),
                   resolveCaseInsensitive(context.projectDir, QStringLiteral("Temp/Project.cfg")));
    for (const QString &line : lines) {
        const QString form = trim(line);
        if (form.isEmpty())
            continue;
        if (!isPlainName(form + QStringLiteral(".vnb")))
            throw EFOpenError(QStringLiteral("Invalid form name \"%1\" in Project.vlnpr.").arg(form));
        // A save broken off between the form's two files leaves the build copy older than the
        // design copy; the build never carries it.
        if (const QString fault = BuildCopyFault(context.projectDir, form); !fault.isEmpty() && context.remakeBuildCopy) {
            context.log(QStringLiteral("Build copy of ") + quoted(form) + QStringLiteral(" made again from its design copy: ") + fault);
            context.remakeBuildCopy(form);
        }
        const QString file = resolveCaseInsensitive(context.projectDir, form + QStringLiteral(".vnb"));
        const QByteArray bytes = readFileBytes(file);
        // The build goes on (the runtime module decides what it makes of it), but says so.
        if (const QString fault = formfile::formFileFault(bytes); !fault.isEmpty())
            context.log(QStringLiteral("Warning: ") + formfile::notAFormMessage(file, fault));
        stream.AddString(form + QStringLiteral(".vnb"), bytes);
    }
    AttachPlugins(stream);
}

void ExeBuilder::AttachPlugins(TExeStream &stream)
{
    QStringList attached;
    for (const QString &package : std::as_const(context.projectPlugins)) {
        const QString folder = packageFolder(context.programDir, package);
        if (folder.isEmpty()) {
            context.log(QStringLiteral("Package ") + quoted(package) + QStringLiteral(" skipped: no such package folder"));
            continue;
        }
        if (PackagesAsResources) {
            for (const QString &dll : sortedEntries(folder, QDir::Files, {QStringLiteral("*.dll")})) {
                stream.AddFile(QStringLiteral("$DLL") + dll, joinPath(folder, dll));
                attached.append(dll);
            }
        }
        for (const CompiledPackageScript &script : compiledPackageScripts(folder)) {
            stream.AddString(QStringLiteral("$Pl") + script.name, script.lines);
            attached.append(script.name);
        }
    }
    stream.AddStrings(QStringLiteral("$Plugins"), attached);
}

void ExeBuilder::AttachResources(TExeStream &stream)
{
    context.log(QStringLiteral("Attaching res files..."));
    const QString resDir = resolveCaseInsensitive(context.projectDir, QStringLiteral("Res"));
    const QStringList listed = storedFileList(resDir, &context);
    warnOfMissingResFiles(context, listed);
    for (const QString &problem : CheckProjectReferences(context.projectDir, context.formNames, listed).scripts)
        context.log(QStringLiteral("Warning: ") + problem);
    const QStringList resources = FilterUnusedResources(listed);
    warnOfCaseTwins(context, resources);

    context.log(QStringLiteral("Attaching skin file..."));
    if (!context.projectSkinName.isEmpty()) {
        if (!isPlainName(context.projectSkinName)) {
            context.log(QStringLiteral("Skin ") + quoted(context.projectSkinName) + QStringLiteral(" skipped: no skin file name"));
        } else {
            const QString skin = resolveCaseInsensitive(
                resolveCaseInsensitive(context.programDir, QStringLiteral("Skins")), context.projectSkinName);
            if (QFileInfo(skin).isFile())
                stream.AddFile(QStringLiteral("_Skin.asz"), skin);
        }
    }

    context.log(QStringLiteral("Attaching res\\*.* file..."));
    stream.AddStrings(QStringLiteral("$ResList"), resources);
    for (const QString &path : resources) {
        const QString record = QStringLiteral("$R\\") + path;
        progress(record);
        stream.AddFile(record, joinPath(resDir, fromStoredPath(path)));
    }

    context.log(QStringLiteral("Attaching package\\*.* file..."));
    const QString packageDir = resolveCaseInsensitive(context.projectDir, QStringLiteral("Package"));
    const QStringList packageFiles = storedFileList(packageDir, &context);
    stream.AddStrings(QStringLiteral("$PackList"), packageFiles);
    for (const QString &path : packageFiles) {
        const QString record = QStringLiteral("$P\\") + path;
        progress(record);
        const QString file = joinPath(packageDir, fromStoredPath(path));
        if (path.endsWith(QStringLiteral(".vlnsc")))
            stream.AddStrings(record, compiledScript(file));
        else
            stream.AddFile(record, file);
    }
    if (closeResourceProgress)
        closeResourceProgress();
}

QStringList ExeBuilder::FilterUnusedResources(const QStringList &paths)
{
    if (!settings.notAddNoFixResource)
        return paths;
    context.log(QStringLiteral("Cleaning resource files..."));
    // The project's list forgets the entries whose files are gone.
    const QString resDir = context.projectResDir();
    QStringList &always = context.alwaysToAddList;
    for (qsizetype i = always.size() - 1; i >= 0; --i)
        if (!QFileInfo(resolveCaseInsensitive(resDir, fromStoredPath(always.at(i)))).isFile())
            always.removeAt(i);

    ResourceUse use(context.projectDir, context.formNames);
    use.setAlwaysToAdd(always);
    const std::vector<bool> used = use.used(paths);
    QStringList kept;
    for (qsizetype i = 0; i < paths.size(); ++i)
        if (used[size_t(i)])
            kept.append(paths.at(i));
    return kept;
}

} // namespace vrl
