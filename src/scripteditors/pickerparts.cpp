/*
 * Factories for the pickers' shared widgets give each one a fixed object name and size, and give
 * trees their background colour. setQuietCurrent moves a tree's current node without touching the
 * selection or emitting signals.
 */
#include "scripteditors/pickerparts.h"

#include "platform/colors.h"
#include "scripteditors/clickpanel.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace vrl {

namespace {

constexpr TColor kTreeColor = 14286847;

} // namespace

QTreeWidget *pickerTree(QWidget *parent, int indent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QStringLiteral("TreeView1"));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setIndentation(indent);
    // Nodes cannot be renamed in place.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette pal = tree->palette();
    // Base is the role painted behind the items.
    pal.setColor(QPalette::Base, toQColor(kTreeColor));
    tree->setPalette(pal);
    return tree;
}

void setQuietCurrent(QTreeWidget *tree, QTreeWidgetItem *node)
{
    const QSignalBlocker quiet(tree);
    // NoUpdate leaves the selection as it is, and the blocker keeps currentItemChanged from
    // reaching the pickers' click handlers.
    tree->selectionModel()->setCurrentIndex(tree->indexFromItem(node), QItemSelectionModel::NoUpdate);
}

ClickPanel *pickerPanel(QWidget *parent, const char *name, const QString &caption)
{
    auto *panel = new ClickPanel(caption, parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFixedSize(64, 26);
    return panel;
}

QPushButton *pickerButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // With auto-default off, pressing Enter does not press these buttons; the object picker
    // handles Enter through Edit1 itself.
    button->setAutoDefault(false);
    button->setFixedSize(97, 26);
    return button;
}

} // namespace vrl
