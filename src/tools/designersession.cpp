/*
 * Helpers shared by the designer subcommands: splitting arguments, finding the program folder or
 * making a scratch copy of it, showing and saving forms on the global Form1, and turning refusals
 * into exit code 1. DesignerSession sets the global message box and modal hooks, opens the
 * designer and then collects its errors. Its destructor clears all three hooks through
 * endDesignerCommand, so the lambdas that capture the session are not called after it is gone.
 */
#include "tools/designersession.h"

#include "common/modalhook.h"
#include "designer/formio/formbridge.h"
#include "designer/messages.h"
#include "designer/project/loadproject.h"
#include "designer/shell/application.h"
#include "designer/shell/mainwindow.h"
#include "designer/shell/startup.h"
#include "platform/paths.h"
#include "platform/shellfiles.h"
#include "text/casefold.h"
#include "text/exceptions.h"
#include "tools/command.h"

#include <QDir>

#ifndef VRL_DIST_DIR
#define VRL_DIST_DIR ""
#endif

namespace vrl::tool {

std::optional<ToolArguments> parseToolArguments(const QStringList &args, const QStringList &valueOptions,
                                                const QStringList &flagOptions)
{
    ToolArguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!a.startsWith(QLatin1String("--"))) {
            parsed.positional << a;
        } else if (valueOptions.contains(a) && i + 1 < args.size()) {
            parsed.options.insert(a, args[++i]);
        } else if (flagOptions.contains(a)) {
            parsed.flags.insert(a);
        } else {
            return std::nullopt;
        }
    }
    return parsed;
}

QString programDirOf(const ToolArguments &arguments)
{
    const QString dir = arguments.options.value(QStringLiteral("--program-dir"), QStringLiteral(VRL_DIST_DIR));
    return withTrailingSlash(QDir(dir).absolutePath());
}

QString scratchProgramFolder(const QString &scratch)
{
    const QString programDir = withTrailingSlash(joinPath(scratch, QStringLiteral("program")));
    QDir().mkpath(programDir);
    if (!shellCopy(joinPath(QStringLiteral(VRL_DIST_DIR), QStringLiteral("*")), programDir))
        return {};
    // A registry file already named in the environment is kept; only an unset or empty variable is
    // pointed into the scratch folder.
    if (qEnvironmentVariableIsEmpty("VRL_REGISTRY_FILE"))
        qputenv("VRL_REGISTRY_FILE", joinPath(scratch, QStringLiteral("registry.json")).toUtf8());
    return programDir;
}

void saveShownForm()
{
    Form1->forms().SaveINI(Form1->surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    Form1->forms().WriteFormFiles(Form1->surface(), Form1->CurrentFormName());
}

void showProjectForm(const QString &form)
{
    const QStringList forms = Form1->FormNames();
    for (qsizetype i = 0; i < forms.size(); ++i)
        if (sameText(forms[i], form)) {
            // Names compare without regard to case, and a form already on the surface is not
            // switched to again.
            if (!sameText(Form1->ShownFormName(), forms[i]))
                Form1->SwitchToForm(int(i));
            return;
        }
    throw Refusal{QStringLiteral("the project has no form \"%1\"").arg(form)};
}

int runRefusable(const QString &command, const std::function<void()> &work)
{
    QString refusal;
    // Only Refusal and Exception are turned into a message here; other exceptions leave this
    // function.
    try {
        work();
        return 0;
    } catch (const Refusal &r) {
        refusal = r.message;
    } catch (const Exception &e) {
        refusal = e.message();
    }
    writeErr(QStringLiteral("vrltool %1: %2\n").arg(command, refusal));
    return 1;
}

void endDesignerCommand()
{
    // Closing still answers its own questions through the hooks.
    shutdownForms();
    ApplicationExceptionHandler = nullptr;
    messageBoxHook = nullptr;
    modalHook = nullptr;
}

DesignerSession::DesignerSession(const QString &programDir)
{
    // Every text is recorded; `answer` decides when it is set, else No when the box offers it,
    // else Ok, e.g. a Yes|No box gets No.
    messageBoxHook = [this](const QString &caption, const QString &text, QMessageBox::StandardButtons buttons) {
        messages << text;
        if (answer)
            return answer(caption, text);
        return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    };
    // Nothing waits for a user: every other window is cancelled.
    modalHook = [](QDialog &dialog) { dialog.reject(); };
    OpenToolSession(programDir);
    // Installed after OpenToolSession, so errors raised while the designer opens do not land in
    // `errors`.
    ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
}

DesignerSession::~DesignerSession()
{
    endDesignerCommand();
}

bool DesignerSession::openProject(const QString &folder)
{
    // Counted first so that only the texts shown during this open can stand in for the error.
    const qsizetype told = messages.size();
    if (LoadProject && LoadProject->OpenAtOnce(1, {}, QDir(folder).absolutePath()))
        return true;
    // A folder that cannot be written is told in a message box, not raised.
    if (errors.isEmpty())
        errors << messages.mid(told);
    if (errors.isEmpty())
        errors << QStringLiteral("Проект в папке \"%1\" не открылся.").arg(QDir::toNativeSeparators(folder));
    return false;
}

} // namespace vrl::tool
