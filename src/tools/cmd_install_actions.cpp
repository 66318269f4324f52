// vrltool install-actions --program-dir DIR [--language NAME] [--accept-licence] SOURCE:
// installs an action package (a folder or a ZIP archive) into the program folder without
// windows. The readme goes to standard output; a licence is refused unless accepted (exit 3);
// then the report and the restart request, one line each (UTF-8). Questions of the archive
// get their default answers: no password, damaged files not extracted. A refused or damaged
// archive, or a file that cannot be copied: the message on standard error, exit 1.
#include "platform/paths.h"
#include "scripteditors/actionpackage.h"
#include "tools/command.h"

#include <QDir>

namespace {

class ConsoleInstall : public vrl::PackageInstallUi {
public:
    bool acceptsLicence = false;
    QByteArray out;

    QString askPassword(const QString &prompt) override
    {
        vrl::tool::writeErr(prompt + u'\n');
        return {};
    }
    QMessageBox::StandardButton ask(const QString &text, QMessageBox::StandardButtons,
                                    QMessageBox::StandardButton defaultButton) override
    {
        vrl::tool::writeErr(text + u'\n');
        return defaultButton;
    }
    void showMessage(const QString &text) override { vrl::tool::writeErr(text + u'\n'); }
    void showReadme(const QString &text) override { print(text); }
    bool acceptLicence(const QString &) override { return acceptsLicence; }
    void showProgress(int) override {}
    void setProgress(int) override {}
    void hideProgress() override {}
    void showReport(const QString &text) override { print(text); }
    void releaseActionDialog(const QString &) override {}
    void actionsChanged() override {}

private:
    void print(const QString &text)
    {
        out += vrl::WithLineFeeds(text).toUtf8();
        if (!out.endsWith('\n'))
            out += '\n';
    }
};

int installActions(const QStringList &args)
{
    using namespace vrl::tool;
    ConsoleInstall ui;
    vrl::ActionPackageFolders folders{QString(), QStringLiteral("Russian (RU)")};
    QStringList positional;
    bool bad = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--program-dir") && i + 1 < args.size())
            folders.programDir = vrl::withTrailingSlash(QDir(args.at(++i)).absolutePath());
        else if (arg == QLatin1String("--language") && i + 1 < args.size())
            folders.languageName = args.at(++i);
        else if (arg == QLatin1String("--accept-licence"))
            ui.acceptsLicence = true;
        else if (arg.startsWith(QLatin1String("--")))
            bad = true;
        else
            positional << arg;
    }
    if (bad || positional.size() != 1 || folders.programDir.isEmpty()) {
        writeErr(QStringLiteral("usage: vrltool install-actions --program-dir DIR [--language NAME] [--accept-licence] SOURCE\n"));
        return 2;
    }
    vrl::PackageInstallResult result;
    try {
        result = vrl::InstallActionPackage(positional.at(0), folders, ui);
    } catch (const vrl::Exception &e) {
        writeOut(ui.out);
        writeErr(QStringLiteral("vrltool install-actions: ") + e.message() + u'\n');
        return 1;
    }
    writeOut(ui.out);
    switch (result.outcome) {
    case vrl::InstallOutcome::Installed:
        return 0;
    case vrl::InstallOutcome::LicenceRefused:
        writeErr(QStringLiteral("vrltool install-actions: the licence was not accepted; nothing installed\n"));
        return 3;
    case vrl::InstallOutcome::Cancelled:
        writeErr(QStringLiteral("vrltool install-actions: the extraction was cancelled; nothing installed\n"));
        return 1;
    case vrl::InstallOutcome::NoPackage:
        break;
    }
    writeErr(QStringLiteral("vrltool install-actions: no package folder: ") + positional.at(0) + u'\n');
    return 1;
}

} // namespace

VRL_TOOL_COMMAND("install-actions", "--program-dir DIR [--language NAME] [--accept-licence] SOURCE",
                 vrl::tool::AppKind::Core, installActions)
