// vrltool object-tree PROJECTDIR FORM: the form loaded onto a design surface (offscreen) and
// one line per node of the object tree window's tree: depth (0 the form, 1 its objects), TAB,
// text, TAB, image index (-1 = the tree's default).
#include "designer/surface/designsurface.h"
#include "designer/dialogs/objecttree.h"
#include "tools/command.h"
#include "tools/projectfolder.h"

#include <QTreeWidget>

namespace {

int objectTree(const QStringList &args)
{
    if (args.size() != 2) {
        vrl::tool::writeErr(QStringLiteral("usage: vrltool object-tree PROJECTDIR FORM\n"));
        return 2;
    }
    vrl::RecordFormIoAdapter io;
    vrl::tool::openProjectRecord(args[0], io);
    vrl::TForm2 surface(nullptr);
    vrl::LoadProjectForm(surface, io, args[1]);
    QTreeWidget tree;
    vrl::FillObjectTree(&tree, args[1], surface);
    QByteArray out;
    const auto line = [&out](int depth, const QTreeWidgetItem *node) {
        out += QStringLiteral("%1\t%2\t%3\n")
                   .arg(depth)
                   .arg(vrl::tool::escapeControl(node->text(0)))
                   .arg(vrl::ObjectTreeNodeImage(node))
                   .toUtf8();
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *root = tree.topLevelItem(i);
        line(0, root);
        for (int j = 0; j < root->childCount(); ++j)
            line(1, root->child(j));
    }
    vrl::tool::writeOut(out);
    return 0;
}

} // namespace

VRL_TOOL_COMMAND("object-tree", "PROJECTDIR FORM  (the object tree of a form: depth, text, image)",
                 vrl::tool::AppKind::Gui, objectTree)
