#pragma once
// TPropObj (instance PropObj, "Выбор свойств"): the modal property picker of the action
// dialogs. It gives a property of the current form ("Form1.Caption"), of an object on it
// ("Form1.Button_1.Text"), of the script's own object ("$This.Text"), or just the form's or
// the object's path when no property is chosen. The names and descriptions come from the
// language's property list files.
//
// Caller: execModal(*PropObj), then a non-empty PropertyPath is the choice. PropertyPath keeps
// its value between uses, so accepting at once gives the previous choice again.
#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vrl {

class ClickPanel;
class EditorServices;

class TPropObj : public QDialog {
    Q_OBJECT
public:
    explicit TPropObj(EditorServices *services, QWidget *parent = nullptr);

    // The result; empty when cancelled.
    QString PropertyPath;
    // Entry i of ListBox1 is PropertyDescriptions[i] and stands for PropertyNames[i].
    QStringList PropertyNames;
    QStringList PropertyDescriptions;

    // The tree: the form selected in the main window's list with the user objects of the
    // design surface under it, in component order; empty when no form is selected.
    void FillFormObjectTree();

    // --- handlers ----------------------------------------------------------------------------
    void FormActivate();
    void TreeView1Click(QTreeWidgetItem *node);
    void SelfClick(const QString &word);   // "$This" or "$Self"
    void ListBox1Click();
    void AcceptClick();
    void CancelClick();

    // --- components --------------------------------------------------------------------------
    QTreeWidget *TreeView1;
    QListWidget *ListBox1;
    QLabel *Label1;      // "Свойства: "
    QLabel *NameObj;
    ClickPanel *Panel1;  // "$This"
    ClickPanel *Panel2;  // "$Self"
    QPushButton *Button1;   // "Принять"
    QPushButton *Button2;   // "Отмена"

    // Closing the window any other way than "Принять" cancels.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showList(const QString &file);

    EditorServices *m_services;
};

// The property picker of this run (made at start-up).
inline QPointer<TPropObj> PropObj;

} // namespace vrl
