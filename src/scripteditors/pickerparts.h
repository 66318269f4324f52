#pragma once
// Controls the pickers and the module navigator share: their trees, the "$This" and "$Self"
// panels and their buttons, made and named in one place.
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace vrl {

class ClickPanel;

// TreeView1: read-only, one column without header, the object-kind images, the pale yellow
// background of the pickers, `indent` pixels per level.
QTreeWidget *pickerTree(QWidget *parent, int indent);
// Makes `node` the tree's current node without selecting it and without a signal, so that
// the tree taking the focus does not pick a node the user never clicked.
void setQuietCurrent(QTreeWidget *tree, QTreeWidgetItem *node);
ClickPanel *pickerPanel(QWidget *parent, const char *name, const QString &caption);
QPushButton *pickerButton(QWidget *parent, const char *name, const QString &caption);

} // namespace vrl
