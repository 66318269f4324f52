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
    if (const auto number = tryStrToInt(text))
        return *number != 0;
    return text.trimmed().compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0;
}

} // namespace

TimerProc::TimerProc(ScriptEngine &engine, QObject *timerParent) : PObj(engine), m_timer(new QTimer(timerParent))
{
    keepUntilFreed();   // a running timer needs no variable to live
    SetMethod(QStringLiteral("TimerOnClick"), [this](HostCall &) { TimerOnClick(); }, {});
    SetMethod(QStringLiteral("GETInterval"), [this](HostCall &call) { call.result = m_interval; }, {});
    SetMethod(QStringLiteral("SETInterval"),
              [this](HostCall &call) { setInterval(strToInt64(call.args.value(0).toString())); }, {256});
    SetPropVal(QStringLiteral("FuncName"), QString());
    SetPropVal(QStringLiteral("IsOut"), BoolToText(false));
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { tickFromTimer(); });
    setInterval(m_interval);
}

TimerProc::~TimerProc()
{
    // The timer may be the one whose tick is being delivered: it goes once that is over.
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
    }
}

void TimerProc::setInterval(int64_t milliseconds)
{
    m_interval = int(std::clamp<int64_t>(milliseconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (!m_timer)
        return;
    // A class-library timer with no interval is idle; a positive one starts again.
    if (m_interval <= 0) {
        m_timer->stop();
        return;
    }
    m_timer->start(m_interval);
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
    if (isTrueText(GetPropVal(QStringLiteral("IsOut")))) {
        if (m_timer)
            m_timer->stop();
        e.objects().remove(this);
    }
}

void TimerProc::tickFromTimer()
{
    // A timer that a script freed (or whose engine ended) ticks no more.
    if (isFreed()) {
        if (m_timer)
            m_timer->stop();
        return;
    }
    ScriptEngine &e = engine();
    const std::shared_ptr<ScriptObject> keep = e.objects().find(id());
    try {
        TimerOnClick();
    } catch (const EAbort &) {
    } catch (const Exception &error) {
        reportScriptError(e, GetPropVal(QStringLiteral("FuncName")), error.message());
    } catch (const std::exception &) {
        // Nothing crosses the event loop.
    }
    if (isFreed() && m_timer)
        m_timer->stop();
}

std::shared_ptr<TimerProc> CreateScriptTimer(ScriptEngine &engine, QObject *timerParent, const QString &function,
                                             int64_t interval, bool oneShot)
{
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
        return std::make_shared<TimerProc>(e, parent.data());
    };
}

} // namespace vrl::script
