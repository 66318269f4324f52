#include "scriptqt/designevents.h"

#include "objects/designobject.h"
#include "objects/vlntimer.h"
#include "script/preprocessor.h"
#include "scriptqt/qtscripthost.h"
#include "scriptqt/scripttimer.h"
#include "text/numbers.h"
#include "text/strings.h"

#include <QPointer>

namespace vrl::script {

namespace {

// The object's list compiled; empty when the object has no such list or it holds no statement.
QStringList compiledList(QObject *object, const char *property, const EventListCompiler &compile)
{
    const QStringList *own = scriptListByName(object, property);
    if (!own)
        return {};
    QStringList lines = *own;
    if (compile)
        compile(lines);
    else
        PreprocessScript(lines);
    return lines;
}

// The ticks of one timer object; it lives as the object's child and goes with it.
class TimerObjectTicks : public QObject {
public:
    TimerObjectTicks(QtScriptHost &host, TVLNTimer *timer, const QStringList &code)
        : QObject(timer), m_host(&host), m_code{code, true}, m_ticks(host.timerParent(), [this] { tick(); })
    {
        connect(timer, &TVLNTimer::timerChanged, this, &TimerObjectTicks::restart);
        restart();
    }

private:
    TVLNTimer *timer() const { return static_cast<TVLNTimer *>(parent()); }

    void restart()
    {
        const std::optional<int32_t> interval = tryStrToInt(timer()->getInterval().trimmed());
        if (timer()->getTimerEnabled() && interval && *interval > 0)
            m_ticks.start(*interval);
        else
            m_ticks.stop();
    }

    void tick()
    {
        // A timer a script freed ticks no more, though it lives until that script returns.
        if (!m_host || isFreedControl(timer())) {
            m_ticks.stop();
            return;
        }
        if (!m_code.lines.isEmpty())
            m_host->controls().runFromEvent(timer(), m_code);
    }

    QPointer<QtScriptHost> m_host;
    EventList m_code;
    ProgramTimer m_ticks;
};

} // namespace

void startTimerObject(QtScriptHost &host, QObject *object, const EventListCompiler &compile)
{
    if (auto *timer = qobject_cast<TVLNTimer *>(object))
        new TimerObjectTicks(host, timer, compiledList(object, "CodeList", compile));
}

void bindDesignEvents(VLNControls &controls, QObject *object, const EventListCompiler &compile)
{
    for (const DesignEventBinding &b : kDesignEventBindings) {
        const QStringList lines = compiledList(object, b.list, compile);
        if (!lines.isEmpty())
            controls.BindEventScript(object, joinLines(lines), QString::fromLatin1(b.event), true);
    }
}

void runCreateScript(VLNControls &controls, QObject *object, const EventListCompiler &compile)
{
    EventList create{compiledList(object, "CodeCreate", compile), true};
    if (!create.lines.isEmpty())
        controls.runFromEvent(object, create);
}

} // namespace vrl::script
