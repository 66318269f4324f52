/*
 * Installs an action package by copying each of its files to the folder its extension selects,
 * then registering every copied definition in the language's action catalogue.
 * InstallActionPackage runs the steps in order: a ZIP source is extracted into a temporary folder,
 * the readme and licence are shown, files are copied through placeOf and placeFolder, and each
 * .vrl4 is read back from its installed copy to fill a catalogue section named after its file.
 * Everything shown or asked goes through the PackageInstallUi passed in.
 */
#include "scripteditors/actionpackage.h"

#include "common/sytax.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "scripteditors/actioncatalogue.h"
#include "text/cp1251.h"
#include "text/exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace vrl {

namespace {

// Where each kind of file goes, by its extension (compared exactly).
struct PackagePlace {
    // The extension is matched as a case-sensitive suffix, so "Act.VRL4" matches no entry and is
    // skipped.
    const char *extension;
    const char *folder;   // under the program folder; %1 the language
};
constexpr PackagePlace kPlaces[] = {
    {".vrl4", "Language/%1/AdvActions"},
    {".bmp", "Resource/32"},
    {".html", "Language/%1/Help"},
    {".vlnsc", "Temples/Scripts"},
};

const PackagePlace *placeOf(const QString &fileName)
{
    for (const PackagePlace &place : kPlaces)
        if (fileName.endsWith(QLatin1String(place.extension)))
            return &place;
    return nullptr;
}

QString placeFolder(const ActionPackageFolders &folders, const PackagePlace &place)
{
    // After %1 is replaced, "Language/%1/Help" with language English becomes
    // "Language/English/Help", which is then resolved case-insensitively under the program folder.
    QString folder = QLatin1String(place.folder);
    return resolveCaseInsensitive(folders.programDir, folder.replace(QLatin1String("%1"), folders.languageName));
}

// A file of the package that is installed or shown: a regular file, never a link (which could
// lead anywhere on the machine).
bool isPackageFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

// readme.txt or lisence.txt of the package; empty when it has none.
std::optional<QString> packageText(const QString &folder, const QString &name)
{
    const QString path = resolveCaseInsensitive(folder, name);
    if (!isPackageFile(path))
        return std::nullopt;
    return fromCp1251(readFileBytes(path));
}

} // namespace

// CR LF is replaced before lone CRs, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
QString WithLineFeeds(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

PackageInstallResult InstallActionPackage(const QString &source, const ActionPackageFolders &folders,
                                          PackageInstallUi &ui, TZip *zip)
{
    // The language names a folder under the program folder, and nothing else.
    if (!isPlainName(folders.languageName))
        throw EInOutError(QStringLiteral("\"%1\" is no language name: a language is one folder of the folder Language")
                              .arg(folders.languageName));
    PackageInstallResult result;
    QString folder = source;
    // Because this is held at function scope, its destruction on return or throw removes the
    // extracted files, so result.source names a folder that no longer exists.
    std::unique_ptr<QTemporaryDir> unpack;   // removed on every way out
    // Only a lower-case ".zip" suffix starts extraction; "Pack.ZIP" is taken as a folder path,
    // fails the isDir test and gives NoPackage.
    if (source.endsWith(QLatin1String(".zip"))) {
        unpack = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/VLN_ZIP_XXXXXX"));
        if (!unpack->isValid())
            throw EZipError(QStringLiteral("Unable to create \n\"") + QDir::tempPath() + u'"');
        std::unique_ptr<TZip> own;
        if (!zip) {
            // own keeps a component made here alive to the end of this block; a component passed
            // in by the caller is used as given.
            zip = (own = std::make_unique<TZip>()).get();
            zip->ShowProgressDialog = false;   // as the installer window's Zip
        }
        zip->setQuestions(&ui);
        zip->SetFileName(source);
        zip->ExtractDir = unpack->path();
        zip->Extract();
        // The function returns before anything is copied, and the temporary folder is still
        // removed.
        if (zip->Cancelled) {
            result.outcome = InstallOutcome::Cancelled;
            return result;
        }
        folder = withTrailingSlash(unpack->path());
    }
    result.source = folder;
    const QFileInfo info(folder);
    if (!info.isDir())
        return result;
    // The folder named is taken as it is; nothing below it is followed through a link.
    if (info.isSymLink())
        folder = info.canonicalFilePath();

    // Both texts are optional; a readme is only shown, but a licence that is present must be
    // accepted before any file is copied.
    if (const auto readme = packageText(folder, QStringLiteral("readme.txt")))
        ui.showReadme(*readme);
    if (const auto licence = packageText(folder, QStringLiteral("lisence.txt")); licence && !ui.acceptLicence(*licence)) {
        result.outcome = InstallOutcome::LicenceRefused;
        return result;
    }

    // Files from every subfolder go flat into their place folder under their own name. Unknown
    // extensions, names that isPlainName rejects, and links are skipped.
    for (const QString &file : listFilesRecursive(folder)) {
        const QString name = QFileInfo(file).fileName();
        const PackagePlace *place = placeOf(name);
        if (!place || !isPlainName(name) || !isPackageFile(file))
            continue;
        CopyFileForceDirs(file, joinPath(placeFolder(folders, *place), name));
        // Only .vrl4 files, recognised by pointer identity with kPlaces[0], are queued for
        // registration, in listing order.
        if (place == &kPlaces[0])
            result.definitions << name;
    }

    IniFile catalogue(catalogueFilePath(folders.programDir, folders.languageName));
    // The maximum is one less than the count because setProgress receives indices 0 to count-1, so
    // three definitions give a maximum of 2.
    ui.showProgress(int(result.definitions.size()) - 1);
    result.report = QStringLiteral("Registrated: \r\n\r\n");
    const QString definitionFolder = placeFolder(folders, kPlaces[0]);
    for (int i = 0; i < result.definitions.size(); ++i) {
        const QString &name = result.definitions.at(i);
        ui.setProgress(i);
        const IniFile definition(joinPath(definitionFolder, name));
        const QString registration = QStringLiteral("REGISTRATION");
        const QString form = definition.readString(registration, QStringLiteral("Form"), QString());
        if (!form.isEmpty())
            ui.releaseActionDialog(form);
        const auto copyKey = [&](const char *key, const char *from) {
            catalogue.writeString(name, QLatin1String(key),
                                  definition.readString(registration, QLatin1String(from), QStringLiteral("???")));
        };
        copyKey("form", "Form");
        copyKey("cap", "Cap");
        copyKey("sub", "Sub");
        copyKey("mask", "Mask");
        if (definition.valueExists(registration, QStringLiteral("pic32")))
            catalogue.writeString(name, QStringLiteral("pic32"), definition.readString(registration, QStringLiteral("pic32"), QString()));
        result.report += name + QStringLiteral("; \r");
    }
    ui.hideProgress();
    ui.showReport(result.report + QStringLiteral("\r\r...Please to restart program"));
    ui.actionsChanged();
    result.outcome = InstallOutcome::Installed;
    return result;
}

} // namespace vrl
