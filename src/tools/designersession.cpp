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
    if (qEnvironmentVariableIsEmpty("VRL_REGISTRY_FILE"))
        qputenv("VRL_REGISTRY_FILE", joinPath(scratch, QStringLiteral("registry.json")).toUtf8());
    return programDir;
}

void saveShownForm()
{
    Form1->forms().SaveINI(Form1->surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    FormBridge::WriteFormFiles(Form1->CurrentFormName());
}

DesignerSession::DesignerSession(const QString &programDir)
{
    messageBoxHook = [this](const QString &caption, const QString &text, QMessageBox::StandardButtons buttons) {
        messages << text;
        if (answer)
            return answer(caption, text);
        return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    };
    // Nothing waits for a user: every other window is cancelled.
    modalHook = [](QDialog &dialog) { dialog.reject(); };
    OpenToolSession(programDir);
    ApplicationExceptionHandler = [this](const QString &message) { errors << message; };
}

DesignerSession::~DesignerSession()
{
    shutdownForms();
    ApplicationExceptionHandler = nullptr;
    messageBoxHook = nullptr;
    modalHook = nullptr;
}

bool DesignerSession::openProject(const QString &folder)
{
    return LoadProject && LoadProject->OpenAtOnce(1, {}, QDir(folder).absolutePath());
}

} // namespace vrl::tool
