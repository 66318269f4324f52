#pragma once
// Tobj_select (instance obj_select, "Выберите объект..."): the modal object picker of the
// action dialogs. It lists every form of the project with the objects of its design copy in
// DesignFormStore and gives a form's name, "Form.Object", "$This" or "$Self"; the user may
// also type into Edit1.
//
// Caller: execModal(*obj_select), then a non-empty ObjectPickResult is the choice.
#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vrl {

class ClickPanel;
class EditorServices;

// The result of the last use; empty when cancelled.
inline QString ObjectPickResult;

class Tobj_select : public QDialog {
    Q_OBJECT
public:
    explicit Tobj_select(EditorServices *services, QWidget *parent = nullptr);

    // One root per form of the main window's list, its objects under it as its store lists
    // them (obj_1, obj_2, ...); the selected form's root expanded. Each form's store is found
    // by the form's name; a form without one shows no objects.
    void FillProjectObjectTree();

    // --- handlers ----------------------------------------------------------------------------
    void FormActivate();
    void TreeView1Click(QTreeWidgetItem *node);
    void OkClick();
    void SelfClick(const QString &word);   // "$This" or "$Self"
    void CancelClick();
    // Closing the window any other way than "ОК" or the panels cancels.
    void reject() override;

    // --- components --------------------------------------------------------------------------
    QTreeWidget *TreeView1;
    QLineEdit *Edit1;
    ClickPanel *Panel1;     // "$This"
    ClickPanel *Panel2;     // "$Self"
    QPushButton *Button1;   // "ОК"
    QPushButton *Button2;   // "Отмена"

protected:
    void showEvent(QShowEvent *event) override;

private:
    EditorServices *m_services;
};

// The object picker of this run (made at start-up).
inline QPointer<Tobj_select> obj_select;

} // namespace vrl
