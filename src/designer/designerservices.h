#pragma once
// What the designer's rooms below the shell (dialogs, resources, project, inspector) ask of the
// main window: its window and panels, the design surface with the form stores and the form
// list, the services on the current object, and the start options. The main window implements
// it and installs itself in `designerServices`; tests install a fake. The rooms never include
// the main window's header. Every call is made on the GUI thread.
#include "builder/resourceuse.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace vrl {

class FormBridge;
class FormList;
class TForm2;

// The right-hand panels of the main window; one is in front at a time.
enum class RightPanel {
    Inspector,     // sPageControl1, the current object's properties and events
    FormSettings,  // p_Form
    Forms,         // p_Forms, the form list
};

// The event editor (TEasyEditor.ShowEditor), opened modally under `caption` on the current
// object's own list of the event, which it may rewrite in place: the edited lines after OK,
// nothing after a cancel.
using EventEditorHook = std::function<std::optional<QStringList>(const QString &caption, QStringList &lines)>;

class DesignerServices {
public:
    virtual ~DesignerServices() = default;

    // --- the window ----------------------------------------------------------------------------
    // The main window: the parent of the rooms' message boxes, menus and floating windows, and
    // the window files are dropped on.
    virtual QWidget *MainWindow() = 0;
    virtual void ShowRightPanel(RightPanel panel) = 0;
    // The "Loading..." panel Panel5 over the workspace, shown while forms are read; painted at
    // once when a long read follows without events.
    virtual void ShowLoadingPanel() = 0;
    virtual void HideLoadingPanel() = 0;
    virtual void PaintLoadingPanel() = 0;
    // Panel 0 (messages) or 1 (project folder) of the status bar. A message in panel 0 takes
    // the place of the build's status text.
    virtual void ShowStatus(int panel, const QString &text) = 0;
    // The form's name and size in panel 0, as while its border is dragged; and the same only
    // in place of a form's size or an object's line that panel 0 shows (of the form before a
    // switch).
    virtual void ShowFormSize() = 0;
    virtual void RefreshFormSize() = 0;
    // The build's status text alone in the status bar (panel 0 emptied), painted at once; and
    // the build's text taken away again.
    virtual void ShowBuildStatus(const QString &text) = 0;
    virtual void ClearBuildStatus() = 0;
    // The grey workspace the surface lies in and its part in view (workspace coordinates): the
    // object tree docks there.
    virtual QWidget *WorkspacePanel() = 0;
    virtual QRect WorkspaceInView() = 0;
    // The main window below its tool bar and form tab bar, left of the right-hand column and
    // above the status bar (global coordinates): where the object tree floats at first.
    virtual QRect ObjectTreeArea() = 0;

    // --- surface, form stores and form list ---------------------------------------------------
    virtual TForm2 *surface() = 0;
    virtual FormBridge &forms() = 0;
    // The project's forms as the main window lists them (the project room's FormList).
    virtual FormList &formList() = 0;
    // TForm1.CurrentFormName: the form selected in the form list.
    virtual QString CurrentFormName() = 0;
    virtual QStringList FormNames() const = 0;
    // TForm1.ListBox1Click: the surface switches to the form selected in the list.
    virtual void ListBox1Click() = 0;
    // The window type chosen in the inspector's form panel (key window), which the window
    // settings dialog mirrors.
    virtual int WindowTypeIndex() = 0;
    virtual void SetWindowTypeIndex(int index) = 0;

    // --- objects -------------------------------------------------------------------------------
    // TForm1.SetProp: the inspector refreshed from the current object.
    virtual void SetProp() = 0;
    // TForm1.SetProperty: a published property set on every selected object that has it.
    virtual void SetProperty(const QString &name, const QVariant &value) = 0;
    // TForm1.SelectedObjectNames: the objects the grips hold.
    virtual QStringList SelectedObjectNames() = 0;
    // The first free name prefix + 1, 2, ... among the objects of the object combo.
    virtual QString NextFreeObjectName(const QString &prefix) const = 0;
    // A new object of that class and name on the surface, made current, listed and saved into
    // the stores (EComponentError for a name it cannot take).
    virtual QWidget *CreateDesignObject(const QString &className, const QString &objectName) = 0;
    // Renames an object of the surface; a refused name is answered with a message and false.
    virtual bool RenameObject(QWidget *object, const QString &name) = 0;
    // The object combo's change again (boxChange): the object it names selected afresh.
    virtual void SelectComboObject() = 0;

    // --- the project's files ------------------------------------------------------------------
    // Where the project uses each of these files of Res (paths relative to Res): its forms (the
    // one shown as the surface holds it now), its settings, packages and the scripts they
    // include, AlwaysToAdd and the object clipboard. Nothing for a file it does not use.
    virtual std::vector<QList<ResourcePlace>> ResourcePlaces(const QStringList &relativePaths) = 0;

    // --- start options, the exit question and the editors -----------------------------------
    // The start options [main] tips and temples, which the tip window's and the template
    // gallery's check boxes show and set.
    virtual bool TipsAtStart() = 0;
    virtual void SetTipsAtStart(bool on) = 0;
    virtual bool TemplesAtStart() = 0;
    virtual void SetTemplesAtStart(bool on) = 0;
    // The exit question, or another in its place ("" for the exit question itself): true
    // when the open project may be left.
    virtual bool AskToSaveProject(const QString &question = {}) = 0;
    // The save-as command (a packed project chosen in a dialog); sets SaveAsConfirmed.
    virtual void RunSaveAs() = 0;
    // The event editor as start-up set it; empty while there is none.
    virtual EventEditorHook CurrentEventEditor() = 0;
};

// The services of this run: the main window, a test's fake, or nullptr (nothing to ask).
inline DesignerServices *designerServices = nullptr;

} // namespace vrl
