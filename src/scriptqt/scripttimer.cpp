/*
 * Runs script timers on a Qt timer or, when the parent is a ManualTimerClock, on that clock, and
 * TimerProc evaluates its FuncName on each tick. A tick may stop, restart or free its own timer,
 * so each tick runs a copy of the tick function while the object is held alive.
 */
#include "scriptqt/scripttimer.h"

#include "script/engine.h"
#include "script/values.h"
#include "scriptqt/controls.h"
#include "text/exceptions.h"
#include "text/numbers.h"

#include <algorithm>
#include <limits>

namespace vrl::script {

namespace {

bool isTrueText(const QString &text)
{
    // Nonzero numbers are true; other text only when it reads TRUE in any case, so YES is false.
    if (const auto number = tryStrToInt(text))
        return *number != 0;
    return text.trimmed().compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0;
}

} // namespace

void ManualTimerClock::advance(qint64 milliseconds, const std::function<void()> &afterTick)
{
    const qint64 until = m_now + std::max<qint64>(milliseconds, 0);
    for (;;) {
        // Earliest first, ties by start order; from 0, A every 100 ms and B every 250 ms under
        // advance(500) tick A, A, B, A, A, then B before A at 500, as B took that place first.
        const auto next = std::min_element(m_due.begin(), m_due.end(), [](const Due &a, const Due &b) {
            return a.at != b.at ? a.at < b.at : a.order < b.order;
        });
        if (next == m_due.end() || next->at > until)
            break;
        m_now = next->at;
        // Entry and timer are used before the tick, which may add or erase entries and so
        // invalidate next; intervals of at least 1 ms make every round move on.
        ProgramTimer *timer = next->timer;
        // The next tick is due one interval on, unless the tick stops, frees or restarts it.
        next->at += timer->m_interval;
        next->order = ++m_started;
        // A copy: the tick may destroy the timer and its function with it.
        const std::function<void()> tick = timer->m_onTick;
        tick();
        if (afterTick)
            afterTick();
    }
    // The clock ends at the asked time even when the last tick fell earlier.
    m_now = until;
}

void ManualTimerClock::schedule(ProgramTimer *timer, qint64 interval)
{
    cancel(timer);
    m_due.push_back({timer, m_now + std::max<qint64>(interval, 1), ++m_started});
}

void ManualTimerClock::cancel(ProgramTimer *timer)
{
    std::erase_if(m_due, [timer](const Due &d) { return d.timer == timer; });
}

bool ManualTimerClock::isScheduled(const ProgramTimer *timer) const
{
    return std::any_of(m_due.begin(), m_due.end(), [timer](const Due &d) { return d.timer == timer; });
}

ProgramTimer::ProgramTimer(QObject *timerParent, std::function<void()> onTick)
    : m_clock(qobject_cast<ManualTimerClock *>(timerParent)), m_onTick(std::move(onTick))
{
    if (m_clock)
        return;
    // Deleted with its parent; the QPointer then reads null, and the connection, tied to the
    // timer, goes too.
    m_timer = new QTimer(timerParent);
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] {
        const std::function<void()> tick = m_onTick;
        tick();
    });
}

ProgramTimer::~ProgramTimer()
{
    if (m_clock)
        m_clock->cancel(this);
    // The timer may be the one whose tick is being delivered: it goes once that is over.
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
    }
}

void ProgramTimer::start(int milliseconds)
{
    m_interval = std::max(milliseconds, 1);
    if (m_clock)
        m_clock->schedule(this, m_interval);
    else if (m_timer)
        m_timer->start(m_interval);
}

void ProgramTimer::stop()
{
    if (m_clock)
        m_clock->cancel(this);
    else if (m_timer)
        m_timer->stop();
}

bool ProgramTimer::isActive() const
{
    return m_clock ? m_clock->isScheduled(this) : m_timer && m_timer->isActive();
}

TimerProc::TimerProc(ScriptEngine &engine, QObject *timerParent)
    : PObj(engine), m_timer(timerParent, [this] { tickFromTimer(); })
{
    keepUntilFreed();   // a running timer needs no variable to live
    SetMethod(QStringLiteral("TimerOnClick"), [this](HostCall &) { TimerOnClick(); }, {});
    SetMethod(QStringLiteral("GETInterval"), [this](HostCall &call) { call.result = m_interval; }, {});
    SetMethod(QStringLiteral("SETInterval"),
              [this](HostCall &call) { setInterval(strToInt64(call.args.value(0).toString())); }, {256});
    SetPropVal(QStringLiteral("FuncName"), QString());
    SetPropVal(QStringLiteral("IsOut"), BoolToText(false));
    // Starts the 1000 ms default at once, so an object made by class name ticks with an empty
    // FuncName until its interval is set.
    setInterval(m_interval);
}

TimerProc::~TimerProc() = default;

bool TimerProc::isRunning() const
{
    return m_timer.isActive();
}

void TimerProc::setInterval(int64_t milliseconds)
{
    // 5000000000 becomes 2147483647; a value of 0 or less is kept as given, so GETInterval reads
    // it back.
    m_interval = int(std::clamp<int64_t>(milliseconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // A class-library timer with no interval is idle; a positive one starts again.
    if (m_interval <= 0)
        m_timer.stop();
    else
        m_timer.start(m_interval);
}

void TimerProc::TimerOnClick()
{
    ScriptEngine &e = engine();
    // Alive until the tick is over, even when its expression frees it.
    const std::shared_ptr<ScriptObject> keep = e.objects().find(id());
    CurrentEngineScope current(e);
    const QString function = GetPropVal(QStringLiteral("FuncName"));
    e.currentScope()->SetVar(QStringLiteral("$SELF"), referenceText(ScriptObjectMark, this));
    EvaluateToString(function);
    // Read after the expression ran, so the expression may clear IsOut to keep a one-shot timer
    // going or set it to end a repeating one.
    if (isTrueText(GetPropVal(QStringLiteral("IsOut")))) {
        m_timer.stop();
        e.objects().remove(this);
    }
}

void TimerProc::tickFromTimer()
{
    // A timer that a script freed (or whose engine ended) ticks no more.
    if (isFreed()) {
        m_timer.stop();
        return;
    }
    ScriptEngine &e = engine();
    const std::shared_ptr<ScriptObject> keep = e.objects().find(id());
    try {
        // EAbort ends the tick unseen; a script Exception is reported against FuncName.
        TimerOnClick();
    } catch (const EAbort &) {
    } catch (const Exception &error) {
        reportScriptError(e, GetPropVal(QStringLiteral("FuncName")), error.message());
    } catch (const std::exception &) {
        // Nothing crosses the event loop.
    }
    if (isFreed())
        m_timer.stop();
}

std::shared_ptr<TimerProc> CreateScriptTimer(ScriptEngine &engine, QObject *timerParent, const QString &function,
                                             int64_t interval, bool oneShot)
{
    // Added to the engine's objects before its properties are set; setInterval then restarts from
    // now the timer the constructor began.
    auto timer = engine.objects().add(std::make_shared<TimerProc>(engine, timerParent));
    timer->SetPropVal(QStringLiteral("FuncName"), function);
    timer->SetPropVal(QStringLiteral("IsOut"), BoolToText(oneShot));
    timer->setInterval(interval);
    return timer;
}

void registerTimerClass(ScriptEngine &engine, QObject *timerParent)
{
    QPointer<QObject> parent = timerParent;
    engine.objectTypes[QStringLiteral("TIMERPROC")] = [parent](ScriptEngine &e) {
        // Once the parent is destroyed this reads null, and later timers get an unparented Qt
        // timer.
        return std::make_shared<TimerProc>(e, parent.data());
    };
}

} // namespace vrl::script
