#pragma once
// VLNTimer: TimerProc, the script timer of SETTIMER, SETTIMEOUT and their built-ins. A script
// object with FuncName (the expression run on each tick), Interval (milliseconds, read and set
// through its live timer; 0 or less stops it) and IsOut (one-shot), and the method
// TimerOnClick (one tick). On each tick $SELF is the timer and FuncName is evaluated; a one-shot
// timer stops and frees itself after its first tick. Scripts also make one by class name
// (NEW TIMERPROC).
#include "script/scriptobjects.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace vrl::script {

class TimerProc : public PObj {
public:
    // The timer lives under timerParent (the host) so that it never outlives the program.
    TimerProc(ScriptEngine &engine, QObject *timerParent);
    ~TimerProc() override;

    void TimerOnClick();
    int interval() const { return m_interval; }
    void setInterval(int64_t milliseconds);
    bool isRunning() const { return m_timer && m_timer->isActive(); }

private:
    void tickFromTimer();
    QPointer<QTimer> m_timer;
    int m_interval = 1000;
};

// CreateScriptTimer: a TimerProc with the function text as written, running at once (unless the
// interval is 0 or less).
std::shared_ptr<TimerProc> CreateScriptTimer(ScriptEngine &engine, QObject *timerParent, const QString &function,
                                             int64_t interval, bool oneShot);

// Makes "TIMERPROC" a type the engine's object factory creates.
void registerTimerClass(ScriptEngine &engine, QObject *timerParent);

} // namespace vrl::script
