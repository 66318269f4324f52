/*
 * Builds the modal object picker and fills its tree with every project form and the objects that
 * form's design copy lists. Each showing first has the services save the design surface's objects
 * and then rebuilds the tree from the stores. Clicking or moving to a node writes its "Form" or
 * "Form.Object" path into both ObjectPickResult and Edit1. "ОК", Enter and a double click take
 * whatever Edit1 then holds, the panels take their own caption, and every way of cancelling
 * empties ObjectPickResult.
 */
#include "scripteditors/objselect.h"

#include "common/editorservices.h"
#include "projectfiles/formfile.h"
#include "projectfiles/inibox.h"
#include "scripteditors/clickpanel.h"
#include "scripteditors/objectkindimages.h"
#include "scripteditors/pickerparts.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace vrl {

Tobj_select::Tobj_select(EditorServices *services, QWidget *parent) : QDialog(parent), m_services(services)
{
    setObjectName(QStringLiteral("obj_select"));
    setWindowTitle(QStringLiteral("Выберите объект..."));
    resize(300, 380);

    // The object picker indents 27 pixels per level.
    TreeView1 = pickerTree(this, 27);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Panel1 = pickerPanel(this, "Panel1", QStringLiteral("$This"));
    Panel2 = pickerPanel(this, "Panel2", QStringLiteral("$Self"));
    Button1 = pickerButton(this, "Button1", QStringLiteral("ОК"));
    Button2 = pickerButton(this, "Button2", QStringLiteral("Отмена"));

    // Both clicks and keyboard moves of the current node go to TreeView1Click. The tree rebuild
    // blocks these signals, so filling the tree never overwrites Edit1.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { TreeView1Click(node); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { TreeView1Click(node); });
    // A double click accepts Edit1's text, which the click handler has just set to the node's
    // path.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &Tobj_select::OkClick);
    connect(Edit1, &QLineEdit::returnPressed, this, &Tobj_select::OkClick);
    connect(Panel1, &ClickPanel::clicked, this, [this] { SelfClick(Panel1->text()); });
    connect(Panel2, &ClickPanel::clicked, this, [this] { SelfClick(Panel2->text()); });
    connect(Button1, &QPushButton::clicked, this, &Tobj_select::OkClick);
    connect(Button2, &QPushButton::clicked, this, &Tobj_select::CancelClick);

    auto *panels = new QHBoxLayout;
    panels->addWidget(Panel1);
    panels->addWidget(Panel2);
    panels->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(TreeView1, 1);
    layout->addWidget(Edit1);
    layout->addLayout(panels);
    layout->addLayout(buttons);
}

void Tobj_select::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base class, so every showing refreshes the tree.
    FormActivate();
}

void Tobj_select::FormActivate()
{
    // Saving comes first so that the stores the tree reads below hold the surface's current
    // objects.
    m_services->SaveSurfaceObjects();
    FillProjectObjectTree();
}

void Tobj_select::FillProjectObjectTree()
{
    // Without the blocker, clear() and the new nodes would fire currentItemChanged and rewrite
    // ObjectPickResult and Edit1 in the middle of the rebuild.
    const QSignalBlocker quiet(TreeView1);
    TreeView1->clear();
    const QStringList forms = m_services->ProjectFormNames();
    // May be -1 or out of range; then no root matches and the fallback below makes the first root
    // current.
    const int selected = m_services->SelectedFormIndex();
    for (int i = 0; i < forms.size(); ++i) {
        auto *root = new QTreeWidgetItem(TreeView1, {forms.at(i)});
        SetNodeImage(root, kFormImage);
        // A form without a store still gets its root, with no children.
        if (const TVirtualIniFile *store = DesignFormStore().find(forms.at(i))) {
            const int count = formfile::objectCount(*store);
            // Objects are numbered from 1 through count inclusive, so a count of 3 reads the
            // sections for objects 1, 2 and 3.
            for (int j = 1; j <= count; ++j) {
                const QString section = formfile::objectSection(j);
                auto *node = new QTreeWidgetItem(root, {store->readString(section, formfile::key::Name, QStringLiteral("<?>"))});
                // A missing or unlisted type key gives -1, which leaves the node without an image.
                SetNodeImage(node, ObjectImageForTypeKey(store->readString(section, formfile::key::Type, QString())));
            }
        }
        if (i == selected) {
            root->setExpanded(true);
            setQuietCurrent(TreeView1, root);
        }
    }
    // Used when no form matched the selected index; with no forms the tree stays empty and has no
    // current node.
    if (!TreeView1->currentItem() && TreeView1->topLevelItemCount() > 0)
        setQuietCurrent(TreeView1, TreeView1->topLevelItem(0));
}

void Tobj_select::TreeView1Click(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // For example, node "Button_1" under root "Form1" gives "Form1.Button_1", and the root itself
    // gives just "Form1".
    ObjectPickResult = node->parent() ? node->parent()->text(0) + u'.' + node->text(0) : node->text(0);
    Edit1->setText(ObjectPickResult);
}

void Tobj_select::OkClick()
{
    // Edit1 wins over the last click, so typed text is the result; an empty Edit1 leaves an empty
    // result, which the caller reads as no choice.
    ObjectPickResult = Edit1->text();
    accept();
}

void Tobj_select::SelfClick(const QString &word)
{
    ObjectPickResult = word;
    accept();
}

void Tobj_select::CancelClick()
{
    ObjectPickResult.clear();
    // Calls the base class directly, because reject() is overridden to come back here.
    QDialog::reject();
}

void Tobj_select::reject()
{
    // Esc and the window's close button arrive here.
    CancelClick();
}

} // namespace vrl
