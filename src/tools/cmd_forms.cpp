// vrltool forms DIR new|copy|rename|left|right|delete NAME [NEW] [--program-dir DIR]: the form
// command on the project folder DIR, offscreen, as the designer's form buttons run it (NAME is
// the new form's name for "new", else the form the command acts on; NEW the new name for
// "rename"), then the project saved. Prints the form list, one name a line; a refused command
// prints its message on standard error and exits with 1.
#include "designer/formio/formbridge.h"
#include "designer/project/projectforms.h"
#include "designer/shell/mainwindow.h"
#include "tools/command.h"
#include "tools/designersession.h"

namespace {

int usage()
{
    vrl::tool::writeErr(QStringLiteral(
        "usage: vrltool forms DIR new|copy|rename|left|right|delete NAME [NEW] [--program-dir DIR]\n"));
    return 2;
}

int runForms(const QStringList &args)
{
    const auto parsed = vrl::tool::parseToolArguments(args, {QStringLiteral("--program-dir")});
    if (!parsed || parsed->positional.size() < 3)
        return usage();
    const QString command = parsed->positional[1];
    const QString name = parsed->positional[2];
    const qsizetype wanted = command == QLatin1String("rename") ? 4 : 3;
    const QStringList commands{"new", "copy", "rename", "left", "right", "delete"};
    if (!commands.contains(command) || parsed->positional.size() != wanted)
        return usage();

    vrl::tool::DesignerSession session(vrl::tool::programDirOf(*parsed));
    if (!session.openProject(parsed->positional[0])) {
        vrl::tool::writeErr(session.errors.join(u'\n') + u'\n');
        return 1;
    }
    vrl::TForm1 *main = vrl::Form1;
    auto *forms = main->findChild<vrl::ProjectForms *>();
    const auto refuse = [&session](const QString &why) {
        vrl::tool::writeErr((session.messages.isEmpty() ? why : session.messages.join(u'\n')) + u'\n');
        return 1;
    };
    bool done = false;
    if (command == QLatin1String("new")) {
        main->Edit1->setText(name);
        done = forms->NewForm();
    } else {
        const int index = main->FormNames().indexOf(name);
        if (index < 0)
            return refuse(QStringLiteral("vrltool forms: the project has no form %1").arg(name));
        main->SwitchToForm(index);
        if (command == QLatin1String("copy")) {
            done = forms->CopyForm();
        } else if (command == QLatin1String("rename")) {
            main->Edit1->setText(parsed->positional[3]);
            done = forms->RenameForm();
        } else if (command == QLatin1String("left") || command == QLatin1String("right")) {
            done = forms->MoveForm(command == QLatin1String("left") ? -1 : 1);
        } else {
            // The command line asked for the deletion; the question about it is answered Yes.
            session.answer = [](const QString &caption, const QString &) {
                return caption == QString::fromUtf8(vrl::kDeleteFormCaption) ? QMessageBox::Yes : QMessageBox::No;
            };
            done = forms->DeleteForm();
            if (!done)
                return refuse(QStringLiteral("vrltool forms: the only form of a project is not deleted"));
        }
    }
    if (!done)
        return refuse(QStringLiteral("vrltool forms: refused"));
    main->forms().SaveCurrentForm(main->surface());
    if (!session.errors.isEmpty()) {
        vrl::tool::writeErr(session.errors.join(u'\n') + u'\n');
        return 1;
    }
    QString out;
    for (const QString &form : main->FormNames())
        out += form + u'\n';
    vrl::tool::writeOut(out.toUtf8());
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("forms", "DIR new|copy|rename|left|right|delete NAME [NEW] [--program-dir DIR]",
                 vrl::tool::AppKind::Gui, runForms)
