#pragma once
// VLNControls: what scripts do with the forms and controls of the running program. Scripts bind
// their text to a control's events (the events then run it), find forms and controls by name
// and by dotted path, read and set properties by name or path, and call a fixed set of control
// operations by name.
//
// Forms are kept in the order they were added; a form's components come from the lister it was
// added with (a design surface gives its own component list) or are its named descendants.
// Lookups and events: controls.cpp; properties and paths: controlproperties.cpp; operations:
// controlmethods.cpp.
#include "scriptqt/scriptbox.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

namespace vrl::script {

class QtScriptHost;
class ScriptEngine;

// The components of a form in component order.
using ComponentLister = std::function<QList<QObject *>()>;

// Nested event scripts (an event that fires another synchronously) before the next one is
// refused as a stack overflow.
inline constexpr int MaxEventNesting = 32;

// Marks a control a script made with an owner: hidden until a parent places it, as the class
// library shows such a control only then.
inline constexpr char UnplacedControl[] = "vrlUnplacedControl";

class VLNControls {
public:
    explicit VLNControls(QtScriptHost &host);
    ~VLNControls();
    VLNControls(const VLNControls &) = delete;
    VLNControls &operator=(const VLNControls &) = delete;

    // ---- Forms and lookups ------------------------------------------------------------------
    void addForm(QWidget *form, ComponentLister components = {});
    // The added forms in order, then the program's other top-level windows by name.
    QList<QWidget *> forms() const;
    void setMainForm(QWidget *form) { m_mainForm = form; }
    // The main form set, else the first form.
    QWidget *mainForm() const;
    // The active window when it is a form, else the main form.
    QWidget *activeForm() const;
    // A form's components (none for a control), freed ones left out.
    QList<QObject *> components(const QObject *form) const;
    // The component of that name (without regard to case), nullptr when none.
    QObject *findComponent(const QObject *form, const QString &name) const;

    QWidget *FindFormByName(const QString &name) const;
    // The form or control a path names, and the property part after it.
    QObject *FindObjectByPath(const QString &path, QString &property) const;
    QObject *FindComponentByPath(const QString &path) const;

    // ---- Events -----------------------------------------------------------------------------
    // The script is compiled when it first runs, unless it is bound as compiled lines.
    void BindEventScript(QObject *control, const QString &script, const QString &eventName, bool compiled = false);
    // The control's box, nullptr before its first binding.
    TScriptBox *scriptBox(const QObject *control) const;
    // Runs one event list of the control in a scope of its own; errors of its lines are the
    // executor's, anything that leaves the run reaches the caller.
    void RunEventScript(QObject *control, EventList &list);
    // RunEventScript for a Qt event or signal: nothing leaves it, script errors are reported.
    void runFromEvent(QObject *control, EventList &list);
    // Whether a script of the control, or of a control inside it, is running.
    bool isRunning(const QObject *control) const;

    // The engine event scripts run on: the newest engine of the host, else the current one.
    ScriptEngine *eventEngine() const;
    void engineStarted(ScriptEngine &engine);
    void engineStopped(ScriptEngine &engine);

    // ---- Properties and paths (controlproperties.cpp) ----------------------------------------
    void SetControlProperty(QObject *control, const QString &name, const QString &value);
    QString GetControlProperty(QObject *control, const QString &name);
    void SetPropertyPath(QObject *component, const QString &path, const QString &value);
    void SetPropertyPathFromValue(QObject *component, const QString &path, const QVariant &value);
    QString GetPropertyPath(QObject *component, const QString &path);
    QString GetObjectValue(QObject *component, const QString &path);
    QString GetObjectPathValue(const QString &path);

    // ---- Operations (controlmethods.cpp) ------------------------------------------------------
    // Arguments 1 and 2 are those of the call record in force.
    void RunControlMethod(QObject *control, const QString &method);
    // ONDESTROY of the control and of the bound controls inside it, then the control goes: at
    // once, or after the running script returns when deferred or when one of its scripts is
    // running. Script references to it are cleared at once either way.
    void destroyControl(QObject *control, bool deferred = false);

private:
    struct FormEntry {
        QPointer<QWidget> form;
        ComponentLister components;
    };
    class RunningGuard;

    QtScriptHost &m_host;
    std::vector<FormEntry> m_forms;
    QPointer<QWidget> m_mainForm;
    std::vector<ScriptEngine *> m_engines;
    QList<QPointer<QObject>> m_running;
};

// The file's bytes as Windows-1251 text ("\" separators accepted); the class library's file
// error when it cannot be read.
QString LoadFileAsText(const QString &fileName);

// A script error that left an event script or a timer tick, shown as the executor shows the
// errors of its lines (when the engine shows errors).
void reportScriptError(ScriptEngine &engine, const QString &lineText, const QString &message);

// Controls that a script freed while one of their scripts ran stay until it returns; lookups and
// component lists no longer see them.
bool isFreedControl(const QObject *object);

} // namespace vrl::script
