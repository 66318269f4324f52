#pragma once
// What the script editors and dialogs ask of the main window and its design surface. The main
// window implements it (as it does SurfaceServices for the surface); tests use a fake. Where
// a window does not exist yet the main window answers "nothing chosen". Every call is made on
// the GUI thread.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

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
    // The object picker obj_select: the chosen object's name, empty when cancelled.
    virtual QString PickObject() = 0;
    // The user-defined actions window d_AdvActions, shown modally.
    virtual void ShowUserActions() = 0;
};

} // namespace vrl
