#pragma once
// The project's forms as the main window lists them: the list ListBox1 and the tabs of
// ListForm kept in step, the form name field Edit1 under them, and the form shown on the
// surface. Selecting an entry (a click in the list or on a tab) saves the shown form and loads
// the selected one; the commands on the forms change entries without that switch.
#include <QObject>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QTabBar;

namespace vrl {

class DesignerServices;

class FormList : public QObject {
    Q_OBJECT
public:
    FormList(DesignerServices &designer, QListWidget *list, QTabBar *tabs, QLineEdit *nameField);

    // TForm1.CurrentFormName: the selected entry; with none selected the first is (an empty
    // list gets MainForm first).
    QString CurrentFormName();
    QStringList FormNames() const;
    void SetFormNames(const QStringList &names);
    int Count() const;
    // The tabs of ListForm: the list's entries, and MainForm alone before the list is filled.
    int TabCount() const;
    int CurrentIndex() const;
    // The form on the surface ("" before the first load).
    QString ShownFormName() const { return m_shownForm; }
    QLineEdit *NameField() const { return m_nameField; }
    // Edit1 shows the selected form's name.
    void ShowCurrentName();

    // Entries changed in the list and the tabs alike, without switching the surface.
    void Append(const QString &name);
    void Select(int index);
    void Rename(int index, const QString &name);
    void Move(int from, int to);
    void Remove(int index);

    // The entry selected as a click selects it: the surface switches to that form.
    void ChooseForm(int index);
    // Switching to a form: the shown form is saved under its own name first. When that save
    // fails nothing else changes and the error reaches the caller; a failed write of its files
    // is reported after the switch.
    void SwitchToForm(int index);
    // TForm1.ListBox1Click: the selected form loaded onto the surface; a load that breaks off
    // leaves the form usable on the surface and reaches the caller.
    void ListBox1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Saves the shown form into the stores (errors reach the caller) and writes its files
    // (returns the error text, empty when written).
    QString saveShownForm();

    DesignerServices &m_designer;
    QListWidget *m_list;
    QTabBar *m_tabs;
    QLineEdit *m_nameField;
    // The list's viewport, whose presses are watched; only ever compared, never called.
    QObject *m_viewport;
    QString m_shownForm;
    bool m_switching = false;
};

} // namespace vrl
