/*
 * Shows the components of the form being designed as a tree under a node for the form, and lets
 * the user select them, rename them and open the surface's popup menu from the tree.
 * TObjectInspector is one window with two states. Pinned, it floats as a tool window of the main
 * window. Unpinned, it is a child of the workspace panel with a caption bar of its own. SetPinned
 * moves it between these states and keeps its size. The window reaches the design surface, the
 * form list and the main window only through DesignerServices. It rebuilds the tree with
 * FillObjectTree while m_filling keeps the tree's change signals from acting. The global
 * ObjectInspector holds the window. CreateObjectInspector makes it on demand, the config functions
 * restore and save its place and state, and closing it while docked deletes it.
 */
#include "designer/dialogs/objecttree.h"

#include "designer/designerservices.h"
#include "designer/designerwindows.h"
#include "designer/formio/formbridge.h"
#include "designer/guarded.h"
#include "designer/named.h"
#include "designer/project/formlist.h"
#include "designer/published.h"
#include "designer/surface/designglobals.h"
#include "designer/surface/designsurface.h"
#include "objects/objectregistry.h"
#include "platform/colors.h"
#include "platform/inifile.h"
#include "scripteditors/objectkindimages.h"
#include "text/casefold.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QStatusBar>
#include <QVBoxLayout>


namespace vrl {

namespace {

struct ClassImage {
    const char *className;
    int image;
};
// Maps design class names to image indices. Index 0 is the form's own image (see FillObjectTree),
// and classes missing from the table get no image.
constexpr ClassImage kClassImages[] = {
    {"TVLNButton", 1},  {"TVLNBtn", 2},    {"TVLNLabel", 3},     {"TVLNImage", 4},      {"TVLNShape", 5},
    {"TVLNEdit", 6},    {"TVLNMemo", 7},   {"TVLNCombo", 8},     {"TVLNList", 9},       {"TVLNProgress", 11},
    {"TVLNBrowser", 12}, {"TVLNTimer", 13}, {"TVLNSkinBtn", 15}, {"TVLNVideo", 16},
};

// Distance in pixels within which an edge of the floating window snaps to the screen's edge.
constexpr int kSnapDistance = 7;
// Role under which each node keeps its image index, read back by ObjectTreeNodeImage; -1 means no
// image.
constexpr int kImageRole = Qt::UserRole + 1;
// The style value the config stores for a pinned window; any other value is read back as unpinned.
constexpr int kStayOnTopStyle = 3;
// Floating, the window is a tool window of the main window: the window manager keeps it above
// the main window, and every dialog, which comes later, above it. A stay-on-top hint would lift
// it over the dialogs too, hiding their buttons.
constexpr Qt::WindowFlags kFloatingFlags = Qt::Tool;

// The pin is drawn at run time: a red head on a grey needle, on a transparent 16 by 16 pixmap.
QIcon pinIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.drawLine(QPointF(8, 9), QPointF(8, 15));
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QRectF(4, 1, 8, 8));
    return QIcon(pixmap);
}

} // namespace

const QList<QIcon> &ObjectTreeImages()
{
    return ObjectKindImages();
}

int ObjectTreeImageIndex(const QString &className)
{
    // Linear, case-sensitive search: "TVLNTimer" gives 13, while "TVLNtimer" and any name missing
    // from the table give -1.
    for (const ClassImage &c : kClassImages)
        if (className == QLatin1String(c.className))
            return c.image;
    return -1;
}

void FillObjectTree(QTreeWidget *tree, const QString &formName, const TForm2 &surface)
{
    tree->clear();
    const QList<QIcon> &images = ObjectTreeImages();
    // The image list must hold at least one entry. The root is made not editable, so the form's
    // name cannot be edited in place.
    auto *root = new QTreeWidgetItem(tree, QStringList{formName});
    root->setIcon(0, images.at(0));
    root->setData(0, kImageRole, 0);
    root->setFlags(root->flags() & ~Qt::ItemIsEditable);
    for (int i = 0; i < surface.ComponentCount(); ++i) {
        const QObject *c = surface.Components(i);
        // Null components and those tagged kOwnComponentTag get no node, so componentOf and the
        // tree agree on which objects are shown.
        if (!c || componentTag(c) == kOwnComponentTag)
            continue;
        auto *node = new QTreeWidgetItem(root, QStringList{c->objectName()});
        // The index comes from the design class name, not from the Qt class, so every object of
        // one design class shares one image.
        const int image = ObjectTreeImageIndex(designObjectClassName(c));
        if (image >= 0)
            node->setIcon(0, images.at(image));
        // -1 is stored as well, which is the same value ObjectTreeNodeImage gives for a null node.
        node->setData(0, kImageRole, image);
        // Only component nodes can be edited, and their renames arrive in TreeView1Edited.
        node->setFlags(node->flags() | Qt::ItemIsEditable);
    }
    root->setExpanded(true);
}

int ObjectTreeNodeImage(const QTreeWidgetItem *node)
{
    return node ? node->data(0, kImageRole).toInt() : -1;
}

// --- the window --------------------------------------------------------------------------------

TObjectInspector::TObjectInspector(DesignerServices *main)
    : QWidget(main ? main->MainWindow() : nullptr, kFloatingFlags)
    , m_main(main)
{
    setObjectName(QStringLiteral("ObjectInspector"));
    setWindowTitle(QStringLiteral("Инспектор объектов"));
    // Shown at start beside the main window, which keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // DockCaption takes the place of the window caption while docked: highlight colours, the title
    // and a close button. It is hidden while floating.
    DockCaption = named<QWidget>("DockCaption", this);
    DockCaption->setAutoFillBackground(true);
    QPalette captionColors = DockCaption->palette();
    captionColors.setColor(QPalette::Window, captionColors.color(QPalette::Highlight));
    captionColors.setColor(QPalette::WindowText, captionColors.color(QPalette::HighlightedText));
    DockCaption->setPalette(captionColors);
    auto *caption = new QHBoxLayout(DockCaption);
    caption->setContentsMargins(4, 1, 1, 1);
    auto *title = named<QLabel>("DockTitle", DockCaption);
    title->setText(windowTitle());
    caption->addWidget(title, 1);
    DockClose = named<QToolButton>("DockClose", DockCaption);
    DockClose->setText(QStringLiteral("×"));
    DockClose->setAutoRaise(true);
    caption->addWidget(DockClose);
    DockCaption->hide();

    SpeedButton1 = named<QToolButton>("SpeedButton1", this);
    SpeedButton1->setCheckable(true);
    // Starts checked, that is pinned, which matches the kFloatingFlags passed to the constructor.
    SpeedButton1->setChecked(true);
    SpeedButton1->setIcon(pinIcon());
    SpeedButton1->setToolTip(QStringLiteral("Поверх окон"));
    List = named<QComboBox>("List", this);
    TreeView1 = named<QTreeWidget>("TreeView1", this);
    TreeView1->setHeaderHidden(true);
    TreeView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TreeView1->setIndentation(25);
    // Renaming starts with the edit key or a click on a node that is already selected; the form's
    // node is kept out of editing by its flags and by eventFilter.
    TreeView1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    QPalette treeColors = TreeView1->palette();
    treeColors.setColor(QPalette::Base, toQColor(14286847));
    TreeView1->setPalette(treeColors);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(SpeedButton1);
    top->addWidget(List, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    column->addWidget(DockCaption);
    column->addLayout(top);
    column->addWidget(TreeView1, 1);
    resize(200, 360);

    // Mouse presses on the tree arrive at its viewport and keys at the tree itself. Watching all
    // four widgets lets a press anywhere in the window reach eventFilter's activation check.
    for (QObject *watched : {static_cast<QObject *>(TreeView1->viewport()), static_cast<QObject *>(TreeView1),
                             static_cast<QObject *>(List), static_cast<QObject *>(SpeedButton1)})
        watched->installEventFilter(this);
    // Another window of the designer took the focus (a popup menu is no window of its own).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus moving inside this window, or into a popup such as the tree's menu, keeps the
        // window active. Focus moving to any other window makes the next press run FormActivate
        // again.
        if (now && !isAncestorOf(now) && now->window()->windowType() != Qt::Popup)
            m_activated = false;
    });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, &TObjectInspector::TreeView1Change);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { runGuarded([this] { TreeView1Click(); }); });
    connect(TreeView1, &QTreeWidget::itemChanged, this, &TObjectInspector::TreeView1Edited);
    connect(List, &QComboBox::activated, this, &TObjectInspector::ListChange);
    // SetPinned sets the button again with its signals blocked, so this connection is not
    // re-entered.
    connect(SpeedButton1, &QToolButton::toggled, this, &TObjectInspector::SetPinned);
    connect(DockClose, &QToolButton::clicked, this, &QWidget::close);
}

TObjectInspector::~TObjectInspector() = default;

void TObjectInspector::RefreshTree()
{
    // Without a surface the tree and the form list keep what they show.
    if (!m_main || !m_main->surface())
        return;
    {
        // While the tree is cleared and refilled, currentItemChanged and itemChanged must neither
        // overwrite ObjectTreeNodeName nor start a rename. The rollback resets the flag even when
        // the fill throws.
        const QScopedValueRollback filling(m_filling, true);
        FillObjectTree(TreeView1, m_main->CurrentFormName(), *m_main->surface());
    }
    // No signal of List reaches its slots while it is refilled and its index set, so the form list
    // does not switch forms.
    const QSignalBlocker blocker(List);
    List->clear();
    List->addItems(m_main->FormNames());
    List->setCurrentIndex(m_main->formList().CurrentIndex());
}

void TObjectInspector::SetPinned(bool pinned)
{
    // Size and visibility are taken first: setParent hides the widget, and the new window flags
    // can change its size. Both are restored at the end.
    const QSize size = this->size();
    const bool shown = isVisible();
    {
        const QSignalBlocker blocker(SpeedButton1);
        // Blocked so that a call from outside, such as the config reader, does not run SetPinned a
        // second time through toggled.
        SpeedButton1->setChecked(pinned);
    }
    if (pinned) {
        // Already floating: the window stays where it is. Otherwise it returns to the position it
        // had when it was last docked.
        if (!isWindow()) {
            setParent(m_main->MainWindow(), kFloatingFlags);
            move(m_floatingPos);
        }
        DockCaption->hide();
    } else if (isWindow()) {
        // The floating position is saved before docking, so pinning again puts the window back
        // there.
        m_floatingPos = pos();
        setParent(m_main->WorkspacePanel(), Qt::Widget);
        DockCaption->show();
        // At the right of the part of the workspace in view (it scrolls under a large form).
        const QRect inView = m_main->WorkspaceInView();
        // Example: a view from x 0 to 799 and a width of 200 give x = 600; a window wider than the
        // view goes to the view's left edge.
        move(std::max(inView.left(), inView.right() + 1 - size.width()), inView.top());
    }
    resize(size);
    // A hidden window stays hidden across the change.
    if (shown) {
        show();
        raise();
    }
}

// --- handlers ----------------------------------------------------------------------------------

void TObjectInspector::FormActivate()
{
    runGuarded([this] {
        RefreshTree();
        if (m_main && m_main->surface())
            m_main->forms().SaveINI(m_main->surface(), QStringLiteral("DEF"), true, true, QStringLiteral("null"));
    });
}


// Components are found by the node's text, so a node's text must match its object's name. Own
// components give null, like the form's node usually does.
QObject *TObjectInspector::componentOf(const QTreeWidgetItem *item) const
{
    if (!item || !m_main || !m_main->surface())
        return nullptr;
    QObject *c = m_main->surface()->FindComponent(item->text(0));
    return c && componentTag(c) != kOwnComponentTag ? c : nullptr;
}

void TObjectInspector::selectOnSurface(QObject *component)
{
    TForm2 *surface = m_main->surface();
    surface->ClearCTRL();
    if (component->isWidgetType())
        surface->AddControl(static_cast<QWidget *>(component));
    // A component that is no widget is not added as a selected control, yet it still becomes the
    // object whose properties are shown.
    SelectedObjectIndex = surface->ComponentIndex(component);
    m_main->SetProp();
}

void TObjectInspector::TreeView1Change()
{
    // Node changes made by a refill are not the user's.
    if (m_filling)
        return;
    if (QTreeWidgetItem *item = TreeView1->currentItem())
        ObjectTreeNodeName = item->text(0);
}

void TObjectInspector::TreeView1Click()
{
    TForm2 *surface = m_main ? m_main->surface() : nullptr;
    if (!surface)
        return;
    // The surface's selection is replaced by the widgets of all selected nodes, while the property
    // view follows only the current node. The form's node and non-widget nodes add nothing.
    surface->ClearCTRL();
    for (QTreeWidgetItem *item : TreeView1->selectedItems())
        if (QObject *c = componentOf(item); c && c->isWidgetType())
            surface->AddControl(static_cast<QWidget *>(c));
    if (QObject *focused = componentOf(TreeView1->currentItem())) {
        SelectedObjectIndex = surface->ComponentIndex(focused);
        m_main->SetProp();
    }
}

void TObjectInspector::TreeView1RightDown(QPoint pos)
{
    TForm2 *surface = m_main ? m_main->surface() : nullptr;
    if (!surface)
        return;
    // With exactly one node selected, a right press moves the selection to the node under the
    // cursor. With several selected, or none, the selection stays as it is for the menu.
    if (TreeView1->selectedItems().size() == 1) {
        if (QTreeWidgetItem *under = TreeView1->itemAt(pos)) {
            TreeView1->clearSelection();
            TreeView1->setCurrentItem(under);
            under->setSelected(true);
            if (QObject *c = componentOf(under))
                selectOnSurface(c);
        }
    }
    // The menu opens even when the press was on empty space in the tree.
    surface->Pop->popup(TreeView1->viewport()->mapToGlobal(pos));
}

void TObjectInspector::TreeView1Edited(QTreeWidgetItem *item)
{
    if (m_filling || !item || !m_main || !m_main->surface())
        return;
    // A change to the form's node only calls ObjectList; the form itself is not renamed here.
    if (!item->parent()) {
        m_main->surface()->ObjectList();
        return;
    }
    const QString old = ObjectTreeNodeName;
    const QString name = item->text(0);
    if (name == old)
        return;
    QObject *c = m_main->surface()->FindComponent(old);
    bool renamed = false;
    if (c && c->isWidgetType())
        runGuarded([&] { renamed = m_main->RenameObject(static_cast<QWidget *>(c), name); });
    if (!renamed) {
        // The node keeps the object's name.
        const QScopedValueRollback filling(m_filling, true);
        item->setText(0, old);
        return;
    }
    // The new name is kept so that a later rename of the same node compares against it.
    ObjectTreeNodeName = name;
}

void TObjectInspector::ListChange(int index)
{
    // -1, which means no entry, is ignored.
    if (m_main && index >= 0)
        m_main->formList().ChooseForm(index);
}

// --- events ------------------------------------------------------------------------------------

bool TObjectInspector::eventFilter(QObject *watched, QEvent *event)
{
    // The window is activated by the user's first press in it since it lost the focus; being
    // shown at start beside the main window is no activation.
    if (event->type() == QEvent::MouseButtonPress && !m_activated) {
        // The flag is set before FormActivate runs. Only focusChanged clears it, so later presses
        // do not refresh the tree again.
        m_activated = true;
        FormActivate();
    }
    if (watched == TreeView1->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            // Returning true keeps the tree from changing its selection on the right press;
            // TreeView1RightDown chooses it.
            runGuarded([&] { TreeView1RightDown(mouse->position().toPoint()); });
            return true;
        }
    }
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        // The form's node is never edited in place.
        QTreeWidgetItem *current = TreeView1->currentItem();
        // Only keys that produce text are swallowed for the form's node, so arrows and other
        // navigation keys still work.
        if (current && !current->parent() && current->isSelected()
            && !static_cast<QKeyEvent *>(event)->text().isEmpty())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TObjectInspector::closeEvent(QCloseEvent *event)
{
    // The close is always accepted. A floating window is only hidden and stays in ObjectInspector.
    event->accept();
    if (isWindow())
        return;
    // The global is cleared only when it points to this window, then the window is deleted once
    // the event ends.
    if (ObjectInspector == this)
        ObjectInspector = nullptr;
    deleteLater();
}

void TObjectInspector::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Moved by the user while floating: the window sticks to the screen's edges.
    if (!isWindow() || !event->spontaneous() || m_snapping || !screen())
        return;
    // Example: with a screen from x 0 to 1919, a frame whose left edge is at 5 snaps to x 0. A
    // 300-wide frame whose right edge is at 1915 snaps to x 1620.
    const QRect area = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint to = frame.topLeft();
    if (std::abs(frame.left() - area.left()) <= kSnapDistance)
        to.setX(area.left());
    else if (std::abs(frame.right() - area.right()) <= kSnapDistance)
        to.setX(area.right() - frame.width() + 1);
    if (std::abs(frame.top() - area.top()) <= kSnapDistance)
        to.setY(area.top());
    else if (std::abs(frame.bottom() - area.bottom()) <= kSnapDistance)
        to.setY(area.bottom() - frame.height() + 1);
    // The flag stops the moveEvent raised by this move from snapping again.
    if (to != frame.topLeft()) {
        const QScopedValueRollback snapping(m_snapping, true);
        move(to);
    }
}

// --- lifecycle ---------------------------------------------------------------------------------

TObjectInspector *CreateObjectInspector(DesignerServices *main)
{
    // The window is made and registered only once; later calls return the same window.
    if (!ObjectInspector) {
        ObjectInspector = new TObjectInspector(main);
        RegisterDesignerWindow(ObjectInspector);
    }
    return ObjectInspector;
}

void ShowObjectInspector(DesignerServices *main)
{
    TObjectInspector *window = CreateObjectInspector(main);
    window->show();
    window->raise();
    // The tree is refilled after the show, so it shows the current form and the current form list.
    window->RefreshTree();
}

namespace {

// The first place of the tree: beside the inspector column, below the tool bars. The main
// window is sized by the window system after it is shown (it opens maximised): the tree takes
// its place again once, at the main window's first change of size.
class FirstPlace : public QObject {
public:
    // Parented to the tree, so it is deleted with it. It watches the main window's resize through
    // the workspace panel's top-level window.
    FirstPlace(TObjectInspector *tree, DesignerServices *main) : QObject(tree), m_tree(tree), m_main(main)
    {
        place();
        if (QWidget *panel = main->WorkspacePanel())
            panel->window()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            // Only the first resize counts: the filter is removed, so later resizes by the user
            // leave the tree where it is.
            watched->removeEventFilter(this);
            // After the main window has laid out its bars at the new size.
            QTimer::singleShot(0, this, [this] {
                // A tree that was docked in the meantime is not moved.
                if (m_tree->isWindow())
                    place();
            });
        }
        // False lets the main window handle its own resize as well.
        return false;
    }

private:
    void place()
    {
        const QRect area = m_main->ObjectTreeArea();
        // Example: an area 700 high with a caption 30 high gives a height of 700 - 60 - 30 = 610,
        // and never less than 120. An area at x 1000 and 250 wide, with a tree 200 wide, gives x =
        // 1000 + 250 - 200 - 15 = 1035.
        const int caption = m_tree->frameGeometry().height() - m_tree->height();
        m_tree->resize(m_tree->width(), std::max(120, area.height() - 60 - caption));
        m_tree->move(area.left() + area.width() - m_tree->width() - 15, area.top() + 50);
    }

    TObjectInspector *m_tree;
    DesignerServices *m_main;
};

} // namespace

void ReadObjectInspectorConfig(const IniFile &ini, DesignerServices *main)
{
    TObjectInspector *window = CreateObjectInspector(main);
    const QString s = QStringLiteral("ObjInspector");
    // With no saved section, the window takes its first place through FirstPlace instead of
    // through saved values.
    if (!ini.sectionExists(s)) {
        window->show();
        new FirstPlace(window, main);
        // It shows the form on the surface from the start, not only once a project opens.
        window->RefreshTree();
        return;
    }
    // A missing style keeps the current state, which is pinned for a new window.
    window->SetPinned(ini.readInteger(s, QStringLiteral("style"), window->IsPinned() ? kStayOnTopStyle : 0)
                      == kStayOnTopStyle);
    // x and y are where the frame was (as the exit writes them), w and h the inside.
    window->move(ini.readInteger(s, QStringLiteral("x"), window->x()), ini.readInteger(s, QStringLiteral("y"), window->y()));
    // A missing key keeps the current value for that coordinate or size.
    window->resize(ini.readInteger(s, QStringLiteral("w"), window->width()),
                   ini.readInteger(s, QStringLiteral("h"), window->height()));
    // Saved as visible: the window is shown. Saved as hidden: a pinned window is kept hidden, and
    // a docked one is destroyed.
    if (ini.readBool(s, QStringLiteral("Visible"), window->isVisible()))
        window->show();
    else if (window->IsPinned())
        window->hide();
    else {
        delete window;
        return;
    }
    window->RefreshTree();
}

void WriteObjectInspectorConfig(IniFile &ini)
{
    const QString s = QStringLiteral("ObjInspector");
    TObjectInspector *window = ObjectInspector;
    // Without a window only Visible=false is written; the old place and style keys stay in the
    // file.
    if (!window) {
        ini.writeBool(s, QStringLiteral("Visible"), false);
        return;
    }
    ini.writeBool(s, QStringLiteral("Visible"), window->isVisible());
    ini.writeInteger(s, QStringLiteral("x"), window->x());
    ini.writeInteger(s, QStringLiteral("y"), window->y());
    ini.writeInteger(s, QStringLiteral("w"), window->width());
    ini.writeInteger(s, QStringLiteral("h"), window->height());
    // The same style value that ReadObjectInspectorConfig compares with kStayOnTopStyle.
    ini.writeInteger(s, QStringLiteral("style"), window->IsPinned() ? kStayOnTopStyle : 0);
    // Closing after writing the values: a floating window is hidden, and a docked one is deleted
    // by closeEvent.
    window->close();
}

} // namespace vrl
