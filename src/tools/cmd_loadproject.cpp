// vrltool loadproject DIR [--unpack FILE] [--wipe yes|no] [--program-dir DIR]: the project
// folder dialog accepted on DIR without a window, as the designer's open commands accept it
// (with --unpack the packed project is unpacked into DIR first; --wipe answers the question
// whether to empty a folder that holds a project, default no). Prints the form list, one name
// a line, then "Section.Key=value" for each project setting in the order of the settings table.
#include "designer/project/loadproject.h"
#include "designer/shell/mainwindow.h"
#include "text/exceptions.h"
#include "tools/command.h"
#include "tools/designersession.h"

#include <QDir>

namespace {

int runLoadProject(const QStringList &args)
{
    const auto parsed = vrl::tool::parseToolArguments(
        args, {QStringLiteral("--unpack"), QStringLiteral("--wipe"), QStringLiteral("--program-dir")});
    const QString wipe = parsed ? parsed->options.value(QStringLiteral("--wipe"), QStringLiteral("no")) : QString();
    if (!parsed || parsed->positional.size() != 1 || (wipe != QLatin1String("yes") && wipe != QLatin1String("no"))) {
        vrl::tool::writeErr(QStringLiteral(
            "usage: vrltool loadproject DIR [--unpack FILE] [--wipe yes|no] [--program-dir DIR]\n"));
        return 2;
    }
    vrl::tool::DesignerSession session(vrl::tool::programDirOf(*parsed));
    session.answer = [wipe](const QString &, const QString &) {
        return wipe == QLatin1String("yes") ? QMessageBox::Yes : QMessageBox::No;
    };
    const bool unpack = parsed->options.contains(QStringLiteral("--unpack"));
    const QString packed = unpack ? QDir(parsed->options.value(QStringLiteral("--unpack"))).absolutePath() : QString();
    if (!vrl::LoadProject->OpenAtOnce(unpack ? 0 : 1, packed, QDir(parsed->positional[0]).absolutePath())) {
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

VRL_TOOL_COMMAND("loadproject", "DIR [--unpack FILE] [--wipe yes|no] [--program-dir DIR]", vrl::tool::AppKind::Gui,
                 runLoadProject)
