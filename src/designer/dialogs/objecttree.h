#pragma once
// TObjectInspector ("Инспектор объектов"): a small tool window with the tree of the objects of
// the form on the design surface, a list of the project's forms and a pin button. Clicking
// nodes selects objects on the surface, editing a node renames its object, a right click opens
// the surface's object menu. Pinned (the button down) it floats on top; released, it lies
// inside the main window with its size kept. Closed while docked it is freed (the command
// that opens it makes it again); closed while floating it is only hidden.
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

namespace vrl {

class DesignerServices;
class IniFile;
class TForm2;

// The tree's images: the property picker's image list (0 the form, then one per kind).
const QList<QIcon> &ObjectTreeImages();
// The image of a design object's class in the tree; -1 (the tree's default) for other classes.
int ObjectTreeImageIndex(const QString &className);

// One root node, the form's name (image 0), expanded, and under it one node per component of
// the surface whose Tag is not 13, in component order, named after it.
void FillObjectTree(QTreeWidget *tree, const QString &formName, const TForm2 &surface);
// The image index FillObjectTree gave a node (-1: the tree's default).
int ObjectTreeNodeImage(const QTreeWidgetItem *node);

// The text of the node last selected: an object's name before an in-place rename.
inline QString ObjectTreeNodeName;

class TObjectInspector : public QWidget {
    Q_OBJECT
public:
    explicit TObjectInspector(DesignerServices *main);
    ~TObjectInspector() override;

    // Refills the tree and the form list from the main window (nothing without a surface).
    void RefreshTree();
    // Floating on top (pin down) or docked inside the main window (pin up); the size stays.
    void SetPinned(bool pinned);
    bool IsPinned() const { return SpeedButton1->isChecked(); }
    bool IsDocked() const { return !IsPinned(); }

    // Handlers. FormActivate runs at the first press in the window after it lost the focus.
    void FormActivate();
    void TreeView1Change();
    void TreeView1Click();
    void TreeView1RightDown(QPoint pos);
    void TreeView1Edited(QTreeWidgetItem *item);
    void ListChange(int index);

    QToolButton *SpeedButton1;
    QComboBox *List;
    QTreeWidget *TreeView1;
    // The caption strip shown while docked, with the window's close button.
    QWidget *DockCaption;
    QToolButton *DockClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // The component a node names, nullptr when none.
    QObject *componentOf(const QTreeWidgetItem *item) const;
    void selectOnSurface(QObject *component);

    DesignerServices *m_main;
    QPoint m_floatingPos;
    bool m_filling = false;
    bool m_activated = false;
    bool m_snapping = false;
};

// The object tree window; null while it is freed.
inline QPointer<TObjectInspector> ObjectInspector;

// Made (floating and hidden) when there is none; returns it.
TObjectInspector *CreateObjectInspector(DesignerServices *main);
// N59: made again when it was freed, then shown.
void ShowObjectInspector(DesignerServices *main);
// config.ini [ObjInspector] as start-up reads it: with the section, style (3 = pinned and on
// top), x, y, w, h and Visible (a hidden docked window is freed); without it, the window is
// placed beside the inspector column and shown.
void ReadObjectInspectorConfig(const IniFile &ini, DesignerServices *main);
// At exit: Visible, x, y, w, h and style of the window, which is then closed; only
// Visible = 0 when there is none.
void WriteObjectInspectorConfig(IniFile &ini);

} // namespace vrl
