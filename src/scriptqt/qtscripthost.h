#pragma once
// The script host of a program with widgets: message and error boxes, the program's own forms
// and controls (VLNControls), script timers (TimerProc), beeps and programs started with
// argument lists, and $_VK_KEY from the keys and mouse buttons the program's events hold down.
// Modal boxes and modal forms run nested event loops, so scripts and timers may run while one
// waits.
#include "script/builtins.h"
#include "script/commandhost.h"
#include "script/scripthost.h"
#include "scriptqt/controls.h"
#include "scriptqt/keyboardstate.h"
#include "scriptqt/scripttimer.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vrl::script {

class QtScriptHost : public QObject, public ScriptHost, public ScriptCommandHost, public ScriptFormHost {
    Q_OBJECT
public:
    explicit QtScriptHost(QObject *parent = nullptr);
    ~QtScriptHost() override;

    VLNControls &controls() { return m_controls; }
    // A form of the program, in creation order; its components come from the lister (else
    // they are its named descendants).
    void addForm(QWidget *form, ComponentLister components = {}) { m_controls.addForm(form, std::move(components)); }
    // The application's main form (closed by CLOSE after the active form).
    void setMainForm(QWidget *form) { m_controls.setMainForm(form); }

    void engineStarted(ScriptEngine &engine) override;
    void engineStopped(ScriptEngine &engine) override;

    ErrorChoice askScriptError(const QString &text) override;
    void showMessage(const QString &text) override;

    void messageDialog(const QString &text, MessageKind kind) override;
    void messageBeep(int64_t sound) override;
    void repaintActiveForm() override;
    void closeForms() override;
    void minimizeApplication() override;
    void winExec(const QString &commandLine, int64_t show) override;
    void shellExecute(const QString &file, const QString &parameters, int64_t show) override;
    void showWindow(int64_t handle, int64_t show) override;
    void hideForm(const QString &name, int64_t mode) override;
    void showForm(const QString &name, int64_t mode) override;
    void loadForm(const QString &name, int64_t mode) override;
    std::shared_ptr<PObj> createScriptTimer(ScriptEngine &engine, const QString &functionText, int64_t interval,
                                            bool oneShot) override;

    QString objectPathValue(const QString &path) override;
    QObject *findObjectByPath(const QString &path, QString &property) override;
    QObject *findComponentByPath(const QString &path) override;
    QString getControlProperty(QObject *control, const QString &name) override;
    void setControlProperty(QObject *control, const QString &name, const QString &value) override;
    void runControlMethod(QObject *control, const QString &method) override;
    // Design objects by class name, the class library's TButton, TEdit, TCheckBox, TLabel,
    // TMemo, TComboBox and TListBox, and TForm. A control made with an owner belongs to that
    // owner's form and stays hidden until a script gives it a parent.
    QObject *createComponent(const QString &className, QObject *owner) override;

    QList<QObject *> activeFormComponents() override;

    // The lowest virtual key (mouse buttons included) that the program's events hold down.
    int lowestKeyDown() override { return m_keys.lowestDown(); }
    // Every key and button up (a harness between two of its steps).
    void releaseAllKeys() { m_keys.releaseAll(); }

    // Shows a form modally and waits until it is closed or hidden (SHOWFORM, SHOWMODAL).
    virtual void runModal(QWidget *form);

    // The first form whose object name matches, without regard to case.
    QWidget *findForm(const QString &name) const { return m_controls.FindFormByName(name); }
    // Script timers still running.
    int timerCount() const;
    // Script timers started from now on tick on `clock` instead of Qt's timers (nullptr: Qt's).
    void setTimerClock(ManualTimerClock *clock) { m_clock = clock; }
    // Where the program's timers live: the clock when there is one, else the host (see
    // ProgramTimer).
    QObject *timerParent() { return m_clock ? static_cast<QObject *>(m_clock.data()) : this; }

private:
    VLNControls m_controls{*this};
    QPointer<ManualTimerClock> m_clock;
    KeyboardState m_keys;
};

} // namespace vrl::script
