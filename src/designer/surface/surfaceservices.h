#pragma once
// What the design surface asks of the main window (its log, inspector, object lists, status
// bar, dialogs, object commands and the object clipboard). The main window implements it; tests
// fill in what they watch. Every call is made on the GUI thread.
#include "builder/resourceuse.h"
#include "platform/colors.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace vrl {

class TForm2;

// One object command of the main window and the hot key the user set for it.
struct ObjectShortcut {
    QPointer<QAction> action;
    QKeySequence hotKey;
};

class SurfaceServices {
public:
    virtual ~SurfaceServices() = default;

    // LogLine: one line of the session log.
    virtual void LogLine(const QString &message) = 0;
    // TForm1.CurrentFormName.
    virtual QString CurrentFormName() { return QStringLiteral("MainForm"); }
    // TForm1.SetProp: refresh the inspector from the current object.
    virtual void SetProp() {}
    // TForm1.SetProperty: set a published property on every selected object that has it.
    virtual void SetProperty(const QString &name, const QVariant &value) = 0;
    // TForm1.Frm_Panel_Show: bring the form settings panel to the front.
    virtual void Frm_Panel_Show() {}
    // The pointer button c_Cursor is down (no palette class chosen).
    virtual bool PointerButtonDown() { return true; }
    // TForm1.CreateAsObject: make an object of the chosen palette class at (x, y).
    virtual void CreateAsObject(int x, int y) { (void)x; (void)y; }
    // Panel 0 (messages) or 1 (project folder) of the main window's status bar.
    virtual void ShowStatus(int panel, const QString &text) { (void)panel; (void)text; }
    // Panel 0 telling the current object's name, place and size.
    virtual void ShowObjectLine(const QString &text) { ShowStatus(0, text); }
    // The object combo box and the object tree take the surface's object names.
    virtual void FillObjectList(const QStringList &names) { (void)names; }
    // The inspector's page control takes the keyboard.
    virtual void FocusInspector() {}
    // TForm6.SaveINI(Form2, "DEF", 0, 0, 1, filter): the filtered objects into both stores.
    virtual void SaveObjectsToStores(const QString &filter) { (void)filter; }
    // The main window's object commands: a_DelObj, a_CopyObj, the font and sound buttons.
    virtual void DeleteObjects() {}
    virtual void CopyObjects() {}
    virtual void FontDialog() {}
    virtual void SoundDialog() {}
    // TForm1.SetObjName: name and select pasted objects.
    virtual void SetObjName(const QList<QPointer<QWidget>> &objects) { (void)objects; }
    // The text dialog TextD; false when cancelled.
    virtual bool EditText(QString &text) { (void)text; return false; }
    // The anchors dialog for one object; false when cancelled.
    virtual bool EditAnchors(QWidget *object, QString &anchorsText) { (void)object; (void)anchorsText; return false; }
    // The six object commands and the user's hot keys for them.
    virtual QList<ObjectShortcut> ObjectShortcuts() { return {}; }
    // The project folder (ends with "/").
    virtual QString ProjectDir() { return {}; }
    // Where the project uses each of these files of Res (paths relative to Res): its forms (the
    // one shown as the surface holds it now), its settings, packages and the scripts they
    // include, AlwaysToAdd and the object clipboard. Nothing for a file it does not use.
    virtual std::vector<QList<ResourcePlace>> ResourcePlaces(const QStringList &relativePaths) = 0;
    // The object clipboard: copy the named objects; paste onto the surface with an offset.
    virtual void ClipboardCopy(const QStringList &names) { (void)names; }
    virtual void ClipboardPaste(TForm2 *surface, int offset, QList<QPointer<QWidget>> &pasted)
    {
        (void)surface; (void)offset; (void)pasted;
    }
    virtual void ClipboardSetPasteCounter(int value) { (void)value; }
};

} // namespace vrl
