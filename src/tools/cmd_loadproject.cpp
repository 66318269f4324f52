// vrltool loadproject DIR [--unpack FILE] [--wipe yes|no] [--copy-env yes|no] [--program-dir DIR]:
// the project folder dialog accepted on DIR without a window, as the designer's open commands
// accept it (with --unpack the packed project is unpacked into DIR first; --wipe answers the
// question whether to empty a folder that holds a project, default no; --copy-env is the tick
// "Копировать переменные среды", default yes). The question whether to remove files of the data
// folder that no environment-folder copy made is always answered no: nobody is there to read
// the list. Prints the form list, one name a line, then "Section.Key=value" for each project
// setting in the order of the settings table; what the environment-folder copy tells goes to
// standard error.
#include "builder/vartemp.h"
#include "designer/project/loadproject.h"
#include "designer/shell/mainwindow.h"
#include "text/exceptions.h"
#include "tools/command.h"
#include "tools/designersession.h"

#include <QCheckBox>
#include <QDir>

namespace {

#define VRL_LOADPROJECT_USAGE                                                                            \
    "DIR [--unpack FILE] [--wipe yes|no] [--copy-env yes|no] [--program-dir DIR]  (environment folders are " \
    "copied unless --copy-env no; files of their data folder that no copy made are kept)"

int runLoadProject(const QStringList &args)
{
    const auto parsed = vrl::tool::parseToolArguments(args, {QStringLiteral("--unpack"), QStringLiteral("--wipe"),
                                                             QStringLiteral("--copy-env"), QStringLiteral("--program-dir")});
    const QString wipe = parsed ? parsed->options.value(QStringLiteral("--wipe"), QStringLiteral("no")) : QString();
    const QString copyEnv = parsed ? parsed->options.value(QStringLiteral("--copy-env"), QStringLiteral("yes")) : QString();
    if (!parsed || parsed->positional.size() != 1 || !vrl::tool::isYesNo(wipe) || !vrl::tool::isYesNo(copyEnv)) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool loadproject " VRL_LOADPROJECT_USAGE "\n"));
        return 2;
    }
    vrl::tool::DesignerSession session(vrl::tool::programDirOf(*parsed));
    const QString envCaption = vrl::Var_Temp ? vrl::Var_Temp->windowTitle() : QString();
    QStringList envMessages;
    session.answer = [&](const QString &caption, const QString &text) {
        if (!envCaption.isEmpty() && caption == envCaption) {
            // The question about files no copy made is answered no, and says so.
            const bool question = text.endsWith(QStringView(vrl::kEnvExtraQuestionEnd));
            envMessages << (question ? text + QStringLiteral("\nОтвет: Нет") : text);
            return QMessageBox::No;
        }
        return wipe == QLatin1String("yes") ? QMessageBox::Yes : QMessageBox::No;
    };
    vrl::LoadProject->CheckBox1->setChecked(copyEnv == QLatin1String("yes"));
    const bool unpack = parsed->options.contains(QStringLiteral("--unpack"));
    const QString packed = unpack ? QDir(parsed->options.value(QStringLiteral("--unpack"))).absolutePath() : QString();
    const bool opened = vrl::LoadProject->OpenAtOnce(unpack ? 0 : 1, packed, QDir(parsed->positional[0]).absolutePath());
    if (!envMessages.isEmpty())
        vrl::tool::writeErr(envMessages.join(u'\n') + u'\n');
    if (!opened) {
        // An error, or a refusal told in a message.
        vrl::tool::writeErr((session.errors.isEmpty() ? session.messages : session.errors).join(u'\n') + u'\n');
        return 1;
    }
    QString out;
    for (const QString &form : vrl::Form1->FormNames())
        out += form + u'\n';
    for (const vrl::ProjectSettingRow &row : vrl::ProjectSettingRows(vrl::CurrentProjectSettings()))
        out += row.name + u'=' + row.value + u'\n';
    vrl::tool::writeOut(out.toUtf8());
    return session.errors.isEmpty() ? 0 : 1;
}

} // namespace

VRL_TOOL_COMMAND("loadproject", VRL_LOADPROJECT_USAGE, vrl::tool::AppKind::Gui, runLoadProject)
