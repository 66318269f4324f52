/*
 * Builds the modal property picker: a tree of the selected form with its surface objects, a list
 * of property descriptions, and NameObj showing the path being built. Each showing saves the
 * surface objects, rebuilds the tree and clears the list, the names and NameObj, but PropertyPath
 * keeps its last value. Choosing a tree node or a panel loads the matching list file through
 * showList and sets PropertyPath. Choosing a list entry only previews the full path in NameObj;
 * accepting appends the selected property's name to PropertyPath.
 */
#include "scripteditors/propobj.h"

#include "common/editorservices.h"
#include "common/runstate.h"
#include "objects/objectregistry.h"
#include "scripteditors/clickpanel.h"
#include "scripteditors/objectkindimages.h"
#include "scripteditors/pickerparts.h"
#include "scripteditors/propertylist.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace vrl {

TPropObj::TPropObj(EditorServices *services, QWidget *parent) : QDialog(parent), m_services(services)
{
    setObjectName(QStringLiteral("PropObj"));
    setWindowTitle(QStringLiteral("Выбор свойств"));
    resize(470, 330);

    // The property picker indents 20 pixels per level.
    TreeView1 = pickerTree(this, 20);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Label1 = new QLabel(QStringLiteral("Свойства: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    NameObj = new QLabel(this);
    NameObj->setObjectName(QStringLiteral("NameObj"));
    QFont bold = NameObj->font();
    bold.setBold(true);
    NameObj->setFont(bold);
    Panel1 = pickerPanel(this, "Panel1", QStringLiteral("$This"));
    Panel2 = pickerPanel(this, "Panel2", QStringLiteral("$Self"));
    Button1 = pickerButton(this, "Button1", QStringLiteral("Принять"));
    Button2 = pickerButton(this, "Button2", QStringLiteral("Отмена"));

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { TreeView1Click(node); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { TreeView1Click(node); });
    connect(ListBox1, &QListWidget::itemClicked, this, &TPropObj::ListBox1Click);
    // A double click accepts with the entry just clicked as the selected property.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TPropObj::AcceptClick);
    connect(Panel1, &ClickPanel::clicked, this, [this] { SelfClick(Panel1->text()); });
    connect(Panel2, &ClickPanel::clicked, this, [this] { SelfClick(Panel2->text()); });
    connect(Button1, &QPushButton::clicked, this, &TPropObj::AcceptClick);
    connect(Button2, &QPushButton::clicked, this, &TPropObj::CancelClick);

    auto *top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(NameObj, 1);
    auto *lists = new QHBoxLayout;
    // The tree and the list share the width in the ratio 2 to 3.
    lists->addWidget(TreeView1, 2);
    lists->addWidget(ListBox1, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Panel1);
    bottom->addWidget(Panel2);
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);
}

void TPropObj::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TPropObj::FormActivate()
{
    // Saving comes before the rebuild, as in the object picker.
    m_services->SaveSurfaceObjects();
    FillFormObjectTree();
    ListBox1->clear();
    PropertyNames.clear();
    PropertyDescriptions.clear();
    NameObj->clear();
}

void TPropObj::FillFormObjectTree()
{
    const QSignalBlocker quiet(TreeView1);
    TreeView1->clear();
    const QStringList forms = m_services->ProjectFormNames();
    const int selected = m_services->SelectedFormIndex();
    // With no valid selection the tree stays empty; FormActivate still clears the list afterwards.
    if (selected < 0 || selected >= forms.size())
        return;
    auto *root = new QTreeWidgetItem(TreeView1, {forms.at(selected)});
    SetNodeImage(root, kFormImage);
    // Reads the objects from the live design surface, not from the form's stored copy the object
    // picker reads.
    for (QObject *object : m_services->SurfaceUserObjects()) {
        auto *node = new QTreeWidgetItem(root, {object->objectName()});
        // A class that is not listed gives -1 and leaves the node without an image.
        SetNodeImage(node, ObjectImageForClass(designObjectClassName(object)));
    }
    root->setExpanded(true);
    setQuietCurrent(TreeView1, root);
}

void TPropObj::TreeView1Click(QTreeWidgetItem *node)
{
    if (!node)
        return;
    if (QTreeWidgetItem *form = node->parent()) {
        // The object is looked up by the node's text; if none is found, an empty name makes
        // showList load an empty list.
        QObject *object = m_services->FindSurfaceComponent(node->text(0));
        showList(object ? designObjectClassName(object) : QString());
        // For example, "Form1" and "Button_1" give "Form1.Button_1".
        PropertyPath = form->text(0) + u'.' + node->text(0);
    } else {
        showList(QStringLiteral("Form"));
        PropertyPath = node->text(0);
    }
    NameObj->setText(PropertyPath);
}

void TPropObj::SelfClick(const QString &word)
{
    // Both panels use the list in All.ini.
    showList(QStringLiteral("All"));
    PropertyPath = word;
    NameObj->setText(PropertyPath);
}

void TPropObj::ListBox1Click()
{
    const int row = ListBox1->currentRow();
    // The row must fall within PropertyNames. The preview in NameObj leaves PropertyPath
    // unchanged.
    if (row >= 0 && row < PropertyNames.size())
        NameObj->setText(PropertyPath + u'.' + PropertyNames.at(row));
}

void TPropObj::AcceptClick()
{
    const QListWidgetItem *item = ListBox1->currentItem();
    const int row = ListBox1->currentRow();
    // Appends only for an entry that is still selected. For example, "Form1" with "Caption"
    // becomes "Form1.Caption". On a fresh showing the list is empty, so accepting at once keeps
    // the previous PropertyPath.
    if (item && item->isSelected() && row < PropertyNames.size())
        PropertyPath += u'.' + PropertyNames.at(row);
    accept();
}

void TPropObj::CancelClick()
{
    PropertyPath.clear();
    // Calls the base class directly, because reject() is overridden to come back here.
    QDialog::reject();
}

void TPropObj::reject()
{
    // Closing the window any other way cancels as well.
    CancelClick();
}

void TPropObj::showList(const QString &file)
{
    // An empty name skips reading any file and yields empty lists.
    const PropertyList list = file.isEmpty() ? PropertyList() : ReadPropertyList(PropertyListFile(ProgramDir, LanguageName, file));
    PropertyNames = list.names;
    PropertyDescriptions = list.descriptions;
    ListBox1->clear();
    // The list shows the descriptions; row i stays paired with PropertyNames[i].
    ListBox1->addItems(PropertyDescriptions);
}

} // namespace vrl
