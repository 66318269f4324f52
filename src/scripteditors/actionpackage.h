#pragma once
// Installing an action package: a folder, or a ZIP archive of one, holding action definitions
// (.vrl4), their 32-pixel icons (.bmp), help pages (.html), script templates (.vlnsc) and
// optionally readme.txt and lisence.txt. Each kind of file is copied to its place under the
// program folder, every definition is registered in the language's action catalogue, and the
// report names them. The installer window Td_RegActions and `vrltool install-actions` both run
// it; what it shows and asks goes through PackageInstallUi.
//
// A ZIP archive is unpacked into a fresh private folder that is removed again on every way out.
#include "scripteditors/tzip.h"

#include <QString>
#include <QStringList>

namespace vrl {

// What an installation shows and asks, besides TZip's own questions.
class PackageInstallUi : public ZipQuestions {
public:
    virtual void showReadme(const QString &text) = 0;
    // The licence text; false ends the installation.
    virtual bool acceptLicence(const QString &text) = 0;
    // QProg: shown with its maximum, moved to each definition's index, hidden.
    virtual void showProgress(int maximum) = 0;
    virtual void setProgress(int position) = 0;
    virtual void hideProgress() = 0;
    // The report, two CRs and "...Please to restart program" (with the message beep).
    virtual void showReport(const QString &text) = 0;
    // An open dialog of that form name is freed before its definition is registered again.
    virtual void releaseActionDialog(const QString &formName) = 0;
    // The run-time dialogs, their categories and the event editor's icons are rebuilt.
    virtual void actionsChanged() = 0;
};

struct ActionPackageFolders {
    QString programDir;     // ending with "/"
    QString languageName;
};

enum class InstallOutcome {
    Installed,        // the files were copied and the definitions registered
    NoPackage,        // the source is no folder (nothing done)
    LicenceRefused,   // nothing installed
    Cancelled,        // the extraction was cancelled; nothing installed
};

struct PackageInstallResult {
    InstallOutcome outcome = InstallOutcome::NoPackage;
    QString source;             // the folder installed from (for a ZIP the unpack folder, now gone)
    QStringList definitions;    // the .vrl4 file names, in the order registered
    QString report;             // "Registrated: " CR LF CR LF, then each name, "; " and CR
};

// Runs the installation steps on `source` with the Zip component given (a fresh one without
// it). Exceptions (a refused or damaged archive, a file that cannot be copied) end the
// installation and reach the caller; the unpack folder is gone then as well.
PackageInstallResult InstallActionPackage(const QString &source, const ActionPackageFolders &folders,
                                          PackageInstallUi &ui, TZip *zip = nullptr);

// A text with CR LF and lone CR as line feeds, for showing or printing.
QString WithLineFeeds(const QString &text);

} // namespace vrl
