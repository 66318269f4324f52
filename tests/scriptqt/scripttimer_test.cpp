// Script timers: TimerProc objects that evaluate their function on each tick of a live timer.
#include "controls_fixture.h"

#include "objects/vlntimer.h"
#include "script/engine.h"
#include "scriptqt/designevents.h"
#include "scriptqt/scripttimer.h"

#include <QCoreApplication>

namespace vrl::script::test {
namespace {

// Timer tests built on ControlsTest, which supplies the script, the host, run, waitUntil and
// runEventsFor.
class ScriptTimerTest : public ControlsTest {
protected:
    // Returns nullptr when the variable holds no TimerProc, because of dynamic_pointer_cast.
    std::shared_ptr<TimerProc> timer(const QString &variable)
    {
        return std::dynamic_pointer_cast<TimerProc>(script.engine().rootScope()->GetScriptObject(variable));
    }
    QString root(const QString &variable) { return script.engine().rootScope()->GetVarText(variable); }
};

TEST_F(ScriptTimerTest, AOneShotTimerRunsOnceAndIsGone)
{
    // The tick reports $SELF.ISOUT and FUNCNAME, so the one message "TRUE ONCE()" proves the tick
    // ran as the one-shot timer for ONCE().
    run(QStringLiteral("FUNCTION ONCE(){\nSTATIC $RUNS\nINC($RUNS)\nGLOBAL $SELF\nmessage($SELF.ISOUT . \" \" . $SELF.FUNCNAME)\n}\n"
                       "SETTIMEOUT(ONCE(), 5)"));
    EXPECT_EQ(host.timerCount(), 1);
    ASSERT_TRUE(waitUntil([this] { return host.timerCount() == 0; }, "the timer to be gone"));
    // Another 30 ms of events shows there is no second run.
    runEventsFor(30);
    EXPECT_EQ(root(QStringLiteral("$RUNS")), QStringLiteral("1"));
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("TRUE ONCE()")});
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
}

TEST_F(ScriptTimerTest, IntervalReadsBackAndZeroOrLessNeverFires)
{
    // $T has no function yet. The interval is read back after being set to 250 and then to 0.
    run(QStringLiteral("FUNCTION TICK(){\nSTATIC $TICKS\nINC($TICKS)\n}\n$T = NEW TIMERPROC\n"
                       "$T.INTERVAL = 250\nmessage($T.INTERVAL)\n$T.INTERVAL = 0\nmessage($T.INTERVAL)"));
    const auto t = timer(QStringLiteral("$T"));
    ASSERT_NE(t, nullptr);
    // Set here: in a script the assignment would call the function in the text.
    t->SetPropVal(QStringLiteral("FuncName"), QStringLiteral("TICK()"));
    EXPECT_EQ(host.messages, (QStringList{QStringLiteral("250"), QStringLiteral("0")}));
    // An interval of 0 leaves the timer stopped. $TICKS stays unassigned (NilReference) because
    // TICK never runs.
    EXPECT_FALSE(t->isRunning());
    runEventsFor(30);
    EXPECT_EQ(root(QStringLiteral("$TICKS")), NilReference);

    // A negative interval registers no timer at all.
    run(QStringLiteral("SETTIMER(TICK(), -5)"));
    EXPECT_EQ(host.timerCount(), 0);
    runEventsFor(30);
    EXPECT_EQ(root(QStringLiteral("$TICKS")), NilReference);

    // A positive interval starts it again.
    run(QStringLiteral("$T.INTERVAL = 1"));
    EXPECT_TRUE(t->isRunning());
    ASSERT_TRUE(waitUntil([this] { return root(QStringLiteral("$TICKS")).toInt() >= 2; }, "two ticks"));
    // A non-numeric interval reports one error and keeps the timer running at its previous 1 ms
    // interval.
    run(QStringLiteral("$T.INTERVAL = \"soon\""));
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(t->isRunning());
}

TEST_F(ScriptTimerTest, ATickSetsSelfAndErrorsAreReportedWhileTheTimerGoesOn)
{
    // With interval 0 the timer never fires on its own. TIMERONCLICK below runs one tick by hand.
    run(QStringLiteral("$T = NEW TIMERPROC\n$T.INTERVAL = 0"));
    timer(QStringLiteral("$T"))->SetPropVal(QStringLiteral("FuncName"), QStringLiteral("NOSUCHFUNCTION()"));
    run(QStringLiteral("$T.TIMERONCLICK"));
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_EQ(host.errors.first(), QStringLiteral("Unknow function #Nosuchfunction"));
    // The tick sets the global $SELF to the timer object itself, whose text is empty.
    EXPECT_EQ(root(QStringLiteral("$SELF")), QString());   // the timer's own value: its text is empty
    EXPECT_EQ(script.engine().rootScope()->GetType(QStringLiteral("$SELF")), TagScriptObject);

    host.errors.clear();
    // Once restarted, each tick reports the same error again, and the timer keeps running.
    run(QStringLiteral("$T.INTERVAL = 1"));
    ASSERT_TRUE(waitUntil([this] { return host.errors.size() >= 2; }, "a second error from a tick"));
    EXPECT_EQ(host.errors.first(), QStringLiteral("Unknow function #Nosuchfunction"));
    EXPECT_TRUE(timer(QStringLiteral("$T"))->isRunning());
    run(QStringLiteral("$T.FREE"));
    // After FREE, 20 ms of events passes with no new errors and no registered timer.
    runEventsFor(20);
    const int reported = int(host.errors.size());
    runEventsFor(20);
    EXPECT_EQ(host.errors.size(), reported);
    EXPECT_EQ(host.timerCount(), 0);
}

TEST_F(ScriptTimerTest, ATimerThatFreesItselfInItsTickGoesAfterTheTick)
{
    // TICK frees its own timer and then keeps going. The later read of $SELF.INTERVAL fails
    // because the object is already released.
    run(QStringLiteral("FUNCTION TICK(){\nGLOBAL $SELF\n$SELF.FREE\nmessage('freed')\nmessage($SELF.INTERVAL)\n}\n"
                       "SETTIMER(TICK(), 1)"));
    ASSERT_TRUE(waitUntil([this] { return host.timerCount() == 0; }, "the timer to be gone"));
    // Delivering the deferred deletion explicitly ensures the object is really gone. A single
    // "freed" message then proves there was no second tick.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    runEventsFor(20);
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("freed")});
    EXPECT_EQ(host.errors, QStringList{QStringLiteral("$SELF.INTERVAL - this object is not assigned!")});
}

// A harness's clock: timers tick only while it advances, in the order of their times.
TEST_F(ScriptTimerTest, OnAManualClockTimersTickOnlyAsItMovesInTheOrderOfTheirTimes)
{
    ManualTimerClock clock;
    host.setTimerClock(&clock);
    run(QStringLiteral("FUNCTION A(){\nmessage('a')\n}\nFUNCTION B(){\nmessage('b')\n}\n"
                       "SETTIMER(A(), 10)\nSETTIMEOUT(B(), 15)"));
    EXPECT_EQ(host.timerCount(), 2);
    // 40 ms of real events passes without the clock moving, and no tick comes.
    runEventsFor(40);
    EXPECT_TRUE(host.messages.isEmpty()) << "a tick without the clock moving";
    const struct {
        int by;
        QStringList ticked;
    } steps[] = {{9, {}}, {1, {"a"}}, {15, {"a", "b", "a"}}, {0, {"a", "b", "a"}}, {30, {"a", "b", "a", "a", "a", "a"}}};
    for (const auto &step : steps) {
        clock.advance(step.by, {});
        EXPECT_EQ(host.messages, step.ticked) << "after " << step.by << " ms more";
    }
    // B was removed after its single tick.
    EXPECT_EQ(host.timerCount(), 1) << "the one-shot timer is gone";
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
    host.setTimerClock(nullptr);
}

// A timer object of a form ticks as the built program's timer: its CodeList once per Interval
// while TimerEnabled; a change of either counts anew; it stops when it goes.
TEST_F(ScriptTimerTest, ATimerObjectRunsItsCodeListEveryIntervalWhileEnabled)
{
    ManualTimerClock clock;
    host.setTimerClock(&clock);
    QWidget *f = form(QStringLiteral("Main"));
    // The timer control Timer_1 is placed on form f. The QPointer becomes null when the control is
    // destroyed.
    QPointer<TVLNTimer> t = object<TVLNTimer>(f, QStringLiteral("TVLNTimer"), QStringLiteral("Timer_1"));
    ASSERT_TRUE(t);
    t->putInterval(QStringLiteral("100"));
    t->putCodeList({QStringLiteral("message($THIS.NAME)")});
    // The control is started on the host's clock, which at this point is the manual clock.
    startTimerObject(host, t, {});
    const auto ticks = [this] { return host.messages.size(); };
    const struct {
        const char *script;   // run first, when there is one
        int by;
        qsizetype ticked;     // ticks so far
    } steps[] = {
        {nullptr, 99, 0},
        {nullptr, 1, 1},
        {nullptr, 250, 3},
        {"Timer_1.TimerEnabled = FALSE", 1000, 3},
        {"Timer_1.Interval = 40", 1000, 3},   // still disabled
        {"Timer_1.TimerEnabled = TRUE", 39, 3},
        {nullptr, 1, 4},
        {nullptr, 20, 4},
        {"Timer_1.Interval = 40", 30, 5},     // the same value: the count goes on
        {"Timer_1.Interval = 100", 99, 5},    // a new one counts anew from now
        {nullptr, 1, 6},
        {"Timer_1.Interval = \"soon\"", 1000, 6},
        {"Timer_1.Interval = 50", 50, 7},
    };
    for (const auto &step : steps) {
        if (step.script)
            run(QString::fromLatin1(step.script));
        clock.advance(step.by, {});
        EXPECT_EQ(ticks(), step.ticked) << (step.script ? step.script : "") << ", then " << step.by << " ms";
    }
    // Each tick's message is $THIS.NAME, the control's own name.
    EXPECT_EQ(host.messages.first(), QStringLiteral("Timer_1"));
    // A timer that a script frees ticks no more.
    run(QStringLiteral("Timer_1.FREE"));
    // Delivering the deferred deletion nulls the QPointer and empties the clock's schedule.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(t);
    EXPECT_EQ(clock.scheduledCount(), 0);
    // Advancing the clock after the control is freed adds no ticks.
    clock.advance(1000, {});
    EXPECT_EQ(ticks(), 7);
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
    host.setTimerClock(nullptr);
}

} // namespace
} // namespace vrl::script::test
