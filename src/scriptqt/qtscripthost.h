#pragma once
// The script host of a program with widgets: message and error boxes, the program's own forms,
// timers, beeps and programs started with argument lists. Modal boxes and modal forms run
// nested event loops, so scripts and timers may run while one waits.
#include "script/commandhost.h"
#include "script/scripthost.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vrl::script {

class QtScriptHost : public QObject, public ScriptHost, public ScriptCommandHost {
    Q_OBJECT
public:
    explicit QtScriptHost(QObject *parent = nullptr);
    ~QtScriptHost() override;

    // The application's main form (closed by CLOSE after the active form).
    void setMainForm(QWidget *form) { m_mainForm = form; }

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
    void setTimer(const QString &functionText, int64_t interval, bool oneShot, std::function<bool()> tick) override;

    // The first top-level form whose object name matches, without regard to case.
    static QWidget *findForm(const QString &name);
    // Timers still running.
    int timerCount() const;

private:
    QPointer<QWidget> m_mainForm;
};

} // namespace vrl::script
