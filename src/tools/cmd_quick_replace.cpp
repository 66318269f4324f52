// vrltool quick-replace PROJECTDIR FIND NEW [--match-case] (--form NAME | --all-forms):
// the quick replace of the designer on a project folder, offscreen. --all-forms replaces in
// every form of Project.vlnpr one at a time, writing each form's .vnf and .vnb; --form
// replaces in that form and saves it as the save command does. One line per changed object
// (form, TAB, object, TAB, its new text), then "N objects changed in M forms".
#include "designer/surface/designsurface.h"
#include "designer/project/quickreplace.h"
#include "text/exceptions.h"
#include "tools/command.h"
#include "tools/projectfolder.h"

#include <QSet>

namespace {

int usage()
{
    vrl::tool::writeErr(
        QStringLiteral("usage: vrltool quick-replace PROJECTDIR FIND NEW [--match-case] (--form NAME | --all-forms)\n"));
    return 2;
}

int quickReplace(const QStringList &args)
{
    QStringList positional;
    QString form;
    bool matchCase = false, allForms = false, haveForm = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--match-case")) {
            matchCase = true;
        } else if (args[i] == QLatin1String("--all-forms")) {
            allForms = true;
        } else if (args[i] == QLatin1String("--form")) {
            if (++i >= args.size())
                return usage();
            form = args[i];
            haveForm = true;
        } else {
            positional << args[i];
        }
    }
    if (positional.size() != 3 || allForms == haveForm)
        return usage();
    const QString &find = positional[1], &replacement = positional[2];

    vrl::RecordFormIoAdapter io;
    vrl::tool::openProjectRecord(positional[0], io);
    vrl::TForm2 surface(nullptr);
    QList<vrl::ReplacedObject> changed;
    if (allForms) {
        if (io.formNames.isEmpty())
            throw vrl::EFOpenError(QStringLiteral("The project has no forms"));
        io.currentForm = io.formNames.constFirst();
        for (const QString &name : io.formNames)
            vrl::LoadFormFiles(name, io.projectDir);
        vrl::StoreFormCycle forms(surface, io);
        changed = vrl::ReplaceInAllForms(find, replacement, forms, matchCase);
    } else {
        vrl::LoadProjectForm(surface, io, form);
        changed = vrl::ReplaceInObjects(find, replacement, surface, matchCase);
        for (vrl::ReplacedObject &o : changed)
            o.form = form;
        vrl::SaveFormToStores(surface, io, QStringLiteral("DEF"), true, QStringLiteral("null"), true);
        vrl::SaveFormFiles(form, io.projectDir);
    }

    QByteArray out;
    QSet<QString> forms;
    for (const vrl::ReplacedObject &o : changed) {
        out += QStringLiteral("%1\t%2\t%3\n").arg(o.form, o.object, vrl::tool::escapeControl(o.text)).toUtf8();
        forms.insert(o.form);
    }
    out += QStringLiteral("%1 objects changed in %2 forms\n").arg(changed.size()).arg(forms.size()).toUtf8();
    vrl::tool::writeOut(out);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("quick-replace",
                 "PROJECTDIR FIND NEW [--match-case] (--form NAME | --all-forms)  (quick replace in a project's forms)",
                 vrl::tool::AppKind::Gui, quickReplace)
