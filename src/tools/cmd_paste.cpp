// vrltool paste DIR FORM NAMES COUNT [--cut] [--grid N] [--program-dir DIR]: on the form FORM of
// the project folder DIR (offscreen), the objects NAMES (separated by ",") are selected and
// copied, or cut with --cut, into the object clipboard and pasted COUNT times, as the designer's
// copy, cut and paste commands do; --grid sets the grid step (default: the project's). Prints
// "class left top" for each pasted object. Nothing is saved.
#include "designer/surface/designglobals.h"
#include "designer/shell/mainwindow.h"
#include "designer/surface/designsurface.h"
#include "objects/objectregistry.h"
#include "projectfiles/projectconfig.h"
#include "tools/command.h"
#include "tools/designersession.h"

namespace {

int usage()
{
    vrl::tool::writeErr(QStringLiteral(
        "usage: vrltool paste DIR FORM NAMES COUNT [--cut] [--grid N] [--program-dir DIR]\n"));
    return 2;
}

int runPaste(const QStringList &args)
{
    const auto parsed = vrl::tool::parseToolArguments(args, {QStringLiteral("--grid"), QStringLiteral("--program-dir")},
                                                      {QStringLiteral("--cut")});
    if (!parsed || parsed->positional.size() != 4)
        return usage();
    bool countOk = false, gridOk = true;
    const int count = parsed->positional[3].toInt(&countOk);
    int grid = 0;
    if (parsed->options.contains(QStringLiteral("--grid")))
        grid = parsed->options.value(QStringLiteral("--grid")).toInt(&gridOk);
    if (!countOk || count < 0 || !gridOk || (parsed->options.contains(QStringLiteral("--grid")) && grid < 1))
        return usage();

    vrl::tool::DesignerSession session(vrl::tool::programDirOf(*parsed));
    if (!session.openProject(parsed->positional[0])) {
        vrl::tool::writeErr(session.errors.join(u'\n') + u'\n');
        return 1;
    }
    vrl::TForm1 *main = vrl::Form1;
    const int form = main->FormNames().indexOf(parsed->positional[1]);
    if (form < 0) {
        vrl::tool::writeErr(QStringLiteral("vrltool paste: the project has no form %1\n").arg(parsed->positional[1]));
        return 1;
    }
    main->SwitchToForm(form);
    vrl::TForm2 *surface = main->surface();
    if (grid > 0) {
        vrl::DesignGridSize = vrl::clampGridSize(grid);
        surface->SizeCtrl1->setGridSize(vrl::DesignGridSize);
    }
    surface->ClearCTRL();
    for (const QString &name : parsed->positional[2].split(u',', Qt::SkipEmptyParts))
        if (auto *object = qobject_cast<QWidget *>(surface->FindComponent(name)))
            surface->AddControl(object);
    if (parsed->flags.contains(QStringLiteral("--cut")))
        surface->N7Click();
    else
        surface->MenuItem2Click();
    QString out;
    for (int i = 0; i < count; ++i) {
        surface->N6Click();
        for (const QPointer<QWidget> &object : std::as_const(vrl::PastedObjects))
            if (object)
                out += QStringLiteral("%1 %2 %3\n").arg(vrl::designObjectClassName(object)).arg(object->x()).arg(object->y());
    }
    vrl::tool::writeOut(out.toUtf8());
    if (!session.errors.isEmpty()) {
        vrl::tool::writeErr(session.errors.join(u'\n') + u'\n');
        return 1;
    }
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("paste", "DIR FORM NAMES COUNT [--cut] [--grid N] [--program-dir DIR]", vrl::tool::AppKind::Gui,
                 runPaste)
