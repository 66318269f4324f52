#pragma once
// What the editor dialogs of the lower layers (the dialog base in common, the action dialogs,
// editors and pickers in scripteditors) ask of the main window and the windows it owns. The
// main window implements it and installs itself in `editorServices`; tests install a fake.
// Windows that do not exist yet answer "nothing chosen". Every call is made on the GUI thread.
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QMenu;
class QObject;

namespace vrl {

class EditorServices {
public:
    virtual ~EditorServices() = default;

    // --- design surface ----------------------------------------------------------------------
    // TForm2.SetActionNull / TForm2.SetAction: the surface's object shortcuts off while an
    // editor has the keyboard, and on again.
    virtual void SetActionNull() = 0;
    virtual void SetAction() = 0;
    // The design surface brought to the front (an editor closed).
    virtual void BringSurfaceToFront() = 0;
    // The user objects on the surface (components whose Tag is not 13), in component order.
    virtual QList<QObject *> SurfaceUserObjects() = 0;
    // TForm2.FindComponent: the surface's component of that name (any case), nullptr if none.
    virtual QObject *FindSurfaceComponent(const QString &name) = 0;

    // TForm6.SaveINI with "DEF", objects only, filter "null": the objects on the surface written
    // into the current form's stores, so that its design copy in DesignFormStore matches them.
    virtual void SaveSurfaceObjects() = 0;

    // --- main window -------------------------------------------------------------------------
    // TForm1.SetProp: refresh the inspector from the current object.
    virtual void SetProp() = 0;
    // The main window's form list (the project's forms in order) and its selected row (-1: none).
    virtual QStringList ProjectFormNames() = 0;
    virtual int SelectedFormIndex() = 0;

    // --- pickers and windows -----------------------------------------------------------------
    // The object picker obj_select (ObjectPickResult: an object or form name), "" when cancelled.
    virtual QString PickObject() = 0;
    // The user-defined actions window d_AdvActions, shown modally.
    virtual void ShowUserActions() = 0;

    // --- run state, resources and further pickers -----------------------------------------------
    // The splash window's status line, repainted at once (it exists during start-up only).
    virtual void SplashStatus(const QString &text) = 0;
    // The component of the design surface at SelectedObjectIndex; nullptr when nothing is
    // selected or the index names no user object (a stale index).
    virtual QObject *SelectedSurfaceObject() = 0;
    // The main window's resource icons, indexed by the resource fields' icon indices.
    virtual QList<QIcon> ResourceIcons() = 0;
    // The resource editor's menu of resource fields (resPopur); nullptr while there is none.
    virtual QMenu *ResourcePopup() = 0;
    // The picture viewer, shown modally: after OK the chosen picture's path relative to the
    // project's resource folder ("" when the viewer was cleared); nothing when cancelled.
    virtual std::optional<QString> PickPicture() = 0;
    // The path and value picker (SelFiles.SelectedValue), "" when cancelled.
    virtual QString PickValue() = 0;
    // The property picker (PropObj.PropertyPath: object, ".", property), "" when cancelled.
    virtual QString PickProperty() = 0;
    // The help window (d_MiniHelp) on the page file, shown modally.
    virtual void ShowHelp(const QString &pageFile) = 0;
};

// The services of this run: the main window, a test's fake, or nullptr (nothing to ask).
inline EditorServices *editorServices = nullptr;

} // namespace vrl
