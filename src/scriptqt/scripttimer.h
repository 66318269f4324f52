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

#include <functional>
#include <memory>
#include <vector>

namespace vrl::script {

class ProgramTimer;

// A clock for the program's timers that only moves when it is told to. A harness that runs a
// program step by step (vrltool runform) gives it to the host as the timers' parent: the timers
// then tick only while it advances, in the order of their times, however busy the machine.
class ManualTimerClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Moves the clock on by `milliseconds`, ticking every timer that falls due on the way;
    // `afterTick` runs after each tick (the harness lets the tick's events through).
    void advance(qint64 milliseconds, const std::function<void()> &afterTick);
    int scheduledCount() const { return int(m_due.size()); }

private:
    friend class ProgramTimer;
    struct Due {
        ProgramTimer *timer;
        qint64 at;
        quint64 order;   // timers due at the same time tick in the order they were started
    };
    void schedule(ProgramTimer *timer, qint64 interval);
    void cancel(ProgramTimer *timer);
    bool isScheduled(const ProgramTimer *timer) const;

    std::vector<Due> m_due;
    qint64 m_now = 0;
    quint64 m_started = 0;
};

// One repeating timer of the running program: a Qt timer under `timerParent` (the host), or,
// when the parent is a ManualTimerClock, a place on that clock. The tick may destroy the
// ProgramTimer itself.
class ProgramTimer {
public:
    ProgramTimer(QObject *timerParent, std::function<void()> onTick);
    ~ProgramTimer();
    ProgramTimer(const ProgramTimer &) = delete;
    ProgramTimer &operator=(const ProgramTimer &) = delete;

    // Counts the interval (1 ms at least) from now on, as the class library's timer does when
    // it is enabled or its interval changes.
    void start(int milliseconds);
    void stop();
    bool isActive() const;

private:
    friend class ManualTimerClock;
    QPointer<QTimer> m_timer;
    QPointer<ManualTimerClock> m_clock;
    std::function<void()> m_onTick;
    int m_interval = 1;
};

class TimerProc : public PObj {
public:
    // The timer lives under timerParent (the host) so that it never outlives the program. When
    // the parent is a ManualTimerClock, the timer ticks on that clock instead of Qt's.
    TimerProc(ScriptEngine &engine, QObject *timerParent);
    ~TimerProc() override;

    void TimerOnClick();
    int interval() const { return m_interval; }
    void setInterval(int64_t milliseconds);
    bool isRunning() const;

private:
    void tickFromTimer();
    ProgramTimer m_timer;
    int m_interval = 1000;
};

// CreateScriptTimer: a TimerProc with the function text as written, running at once (unless the
// interval is 0 or less).
std::shared_ptr<TimerProc> CreateScriptTimer(ScriptEngine &engine, QObject *timerParent, const QString &function,
                                             int64_t interval, bool oneShot);

// Makes "TIMERPROC" a type the engine's object factory creates.
void registerTimerClass(ScriptEngine &engine, QObject *timerParent);

} // namespace vrl::script
