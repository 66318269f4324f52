// Script timers: TimerProc objects that evaluate their function on each tick of a live timer.
#include "controls_fixture.h"

#include "script/engine.h"
#include "scriptqt/scripttimer.h"

#include <QCoreApplication>

namespace vrl::script::test {
namespace {

class ScriptTimerTest : public ControlsTest {
protected:
    std::shared_ptr<TimerProc> timer(const QString &variable)
    {
        return std::dynamic_pointer_cast<TimerProc>(script.engine().rootScope()->GetScriptObject(variable));
    }
    QString root(const QString &variable) { return script.engine().rootScope()->GetVarText(variable); }
    // Lets the event loop run for a while.
    static void spin(int ms) { waitFor([] { return false; }, ms); }
};

TEST_F(ScriptTimerTest, AOneShotTimerRunsOnceAndIsGone)
{
    run(QStringLiteral("FUNCTION ONCE(){\nSTATIC $RUNS\nINC($RUNS)\nGLOBAL $SELF\nmessage($SELF.ISOUT . \" \" . $SELF.FUNCNAME)\n}\n"
                       "SETTIMEOUT(ONCE(), 5)"));
    EXPECT_EQ(host.timerCount(), 1);
    ASSERT_TRUE(waitFor([this] { return host.timerCount() == 0; }));
    spin(30);
    EXPECT_EQ(root(QStringLiteral("$RUNS")), QStringLiteral("1"));
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("TRUE ONCE()")});
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
}

TEST_F(ScriptTimerTest, IntervalReadsBackAndZeroOrLessNeverFires)
{
    run(QStringLiteral("FUNCTION TICK(){\nSTATIC $TICKS\nINC($TICKS)\n}\n$T = NEW TIMERPROC\n"
                       "$T.INTERVAL = 250\nmessage($T.INTERVAL)\n$T.INTERVAL = 0\nmessage($T.INTERVAL)"));
    const auto t = timer(QStringLiteral("$T"));
    ASSERT_NE(t, nullptr);
    // Set here: in a script the assignment would call the function in the text.
    t->SetPropVal(QStringLiteral("FuncName"), QStringLiteral("TICK()"));
    EXPECT_EQ(host.messages, (QStringList{QStringLiteral("250"), QStringLiteral("0")}));
    EXPECT_FALSE(t->isRunning());
    spin(30);
    EXPECT_EQ(root(QStringLiteral("$TICKS")), NilReference);

    run(QStringLiteral("SETTIMER(TICK(), -5)"));
    EXPECT_EQ(host.timerCount(), 0);
    spin(30);
    EXPECT_EQ(root(QStringLiteral("$TICKS")), NilReference);

    // A positive interval starts it again.
    run(QStringLiteral("$T.INTERVAL = 1"));
    EXPECT_TRUE(t->isRunning());
    ASSERT_TRUE(waitFor([this] { return root(QStringLiteral("$TICKS")).toInt() >= 2; }));
    run(QStringLiteral("$T.INTERVAL = \"soon\""));
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(t->isRunning());
}

TEST_F(ScriptTimerTest, ATickSetsSelfAndErrorsAreReportedWhileTheTimerGoesOn)
{
    run(QStringLiteral("$T = NEW TIMERPROC\n$T.INTERVAL = 0"));
    timer(QStringLiteral("$T"))->SetPropVal(QStringLiteral("FuncName"), QStringLiteral("NOSUCHFUNCTION()"));
    run(QStringLiteral("$T.TIMERONCLICK"));
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_EQ(host.errors.first(), QStringLiteral("Unknow function #Nosuchfunction"));
    EXPECT_EQ(root(QStringLiteral("$SELF")), QString());   // the timer's own value: its text is empty
    EXPECT_EQ(script.engine().rootScope()->GetType(QStringLiteral("$SELF")), TagScriptObject);

    host.errors.clear();
    run(QStringLiteral("$T.INTERVAL = 1"));
    ASSERT_TRUE(waitFor([this] { return host.errors.size() >= 2; }));
    EXPECT_EQ(host.errors.first(), QStringLiteral("Unknow function #Nosuchfunction"));
    EXPECT_TRUE(timer(QStringLiteral("$T"))->isRunning());
    run(QStringLiteral("$T.FREE"));
    spin(20);
    const int reported = int(host.errors.size());
    spin(20);
    EXPECT_EQ(host.errors.size(), reported);
    EXPECT_EQ(host.timerCount(), 0);
}

TEST_F(ScriptTimerTest, ATimerThatFreesItselfInItsTickGoesAfterTheTick)
{
    run(QStringLiteral("FUNCTION TICK(){\nGLOBAL $SELF\n$SELF.FREE\nmessage('freed')\nmessage($SELF.INTERVAL)\n}\n"
                       "SETTIMER(TICK(), 1)"));
    ASSERT_TRUE(waitFor([this] { return host.timerCount() == 0; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    spin(20);
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("freed")});
    EXPECT_EQ(host.errors, QStringList{QStringLiteral("$SELF.INTERVAL - this object is not assigned!")});
}

} // namespace
} // namespace vrl::script::test
