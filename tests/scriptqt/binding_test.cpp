// Event binding: scripts bound to control events run when the real Qt event arrives, each list
// compiled before its own first run, in a scope of its own; the mouse, key and destroy events
// keep the Qt event from the control.
#include "controls_fixture.h"

#include "script/engine.h"
#include "scriptqt/scriptbox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace vrl::script::test {
namespace {

// Records the Qt events that got past every filter installed after it.
class Probe : public QObject {
public:
    // Event types in arrival order; the table test checks whether a row's Qt event shows up here
    // to tell a swallowed event from one that was passed on.
    QList<QEvent::Type> seen;
    bool eventFilter(QObject *, QEvent *event) override
    {
        seen << event->type();
        // Returning false lets every event go on to the widget, so the probe only watches and
        // never changes what the test observes.
        return false;
    }
};

using BindingTest = ControlsTest;

// Each row binds a MESSAGE script to one event on a fresh form and fires real Qt input or a window
// change. It then checks that the message arrived, that no error was reported, and whether the
// row's Qt event reached the probe.
TEST_F(BindingTest, EachEventRunsFromItsQtEventAndTheSilentAbortRowsKeepIt)
{
    struct Row {
        const char *event;
        const char *className;   // nullptr: the form itself
        std::function<void(QWidget *target, QWidget *form, QWidget *other)> fire;
        QEvent::Type qtEvent;    // the Qt event the row is made of
        // True marks rows whose Qt event the binding's filter must swallow, so the probe must not
        // see it; false rows expect the event to reach the probe.
        bool consumed;
    };
    // Shared by every key row: one Key_A click sends both KeyPress and KeyRelease, so ONKEYUP can
    // be checked against KeyRelease with the same action.
    const auto key = [](QWidget *w, QWidget *, QWidget *) { QTest::keyClick(w, Qt::Key_A); };
    const Row rows[] = {
        {"ONCLICK", "TVLNButton", [](QWidget *w, QWidget *, QWidget *) { QTest::mouseClick(w, Qt::LeftButton); },
         QEvent::MouseButtonRelease, false},
        {"ONCLICK", "TVLNLabel", [](QWidget *w, QWidget *, QWidget *) { QTest::mouseClick(w, Qt::LeftButton); },
         QEvent::MouseButtonRelease, false},
        {"ONCLICK", "TVLNList",
         [](QWidget *w, QWidget *, QWidget *) {
             // A scroll area gets its mouse input on the viewport, not on itself, which is why the
             // probe is also installed on the viewport below.
             QTest::mouseClick(static_cast<QAbstractScrollArea *>(w)->viewport(), Qt::LeftButton);
         },
         QEvent::MouseButtonRelease, false},
        {"ONDBCLICK", "TVLNLabel", [](QWidget *w, QWidget *, QWidget *) { QTest::mouseDClick(w, Qt::LeftButton); },
         QEvent::MouseButtonDblClick, false},
        {"ONCHANGE", "TVLNEdit", key, QEvent::KeyPress, false},
        {"ONMOUSEDOWN", "TVLNLabel", [](QWidget *w, QWidget *, QWidget *) { QTest::mousePress(w, Qt::LeftButton); },
         QEvent::MouseButtonPress, true},
        {"ONMOUSEMOVE", "TVLNLabel", [](QWidget *w, QWidget *, QWidget *) { QTest::mouseMove(w, QPoint(5, 5)); },
         QEvent::MouseMove, true},
        {"ONMOUSEUP", "TVLNLabel", [](QWidget *w, QWidget *, QWidget *) { QTest::mouseClick(w, Qt::LeftButton); },
         QEvent::MouseButtonRelease, true},
        {"ONKEYDOWN", "TVLNEdit", key, QEvent::KeyPress, true},
        {"ONKEYPRESS", "TVLNEdit", key, QEvent::KeyPress, true},
        {"ONKEYUP", "TVLNEdit", key, QEvent::KeyRelease, true},
        {"ONCLOSE", nullptr, [](QWidget *, QWidget *f, QWidget *) { f->close(); }, QEvent::Close, false},
        {"ONACTIVE", nullptr,
         [](QWidget *, QWidget *f, QWidget *other) {
             // Making another window active first turns the next call into a real change, so the
             // form gets a fresh WindowActivate even if it was already active.
             QApplication::setActiveWindow(other);
             QApplication::setActiveWindow(f);
         },
         QEvent::WindowActivate, false},
        {"ONSHOW", nullptr, [](QWidget *, QWidget *f, QWidget *) { f->hide(); f->show(); }, QEvent::Show, false},
        {"ONSHIDE", nullptr, [](QWidget *, QWidget *f, QWidget *) { f->hide(); }, QEvent::Hide, false},
    };
    // Made once and reused by the ONACTIVE row as the window to switch away from.
    QWidget *other = form(QStringLiteral("Other"));
    for (const Row &row : rows) {
        const QString event = QLatin1String(row.event);
        SCOPED_TRACE(event.toStdString() + " on " + (row.className ? row.className : "a form"));
        QWidget *f = form(QStringLiteral("Form%1").arg(forms.size()));
        QWidget *target = row.className ? object(f, QLatin1String(row.className), QStringLiteral("Target")) : f;
        Probe probe;   // installed before the binding's filter, so it runs after it
        // Qt runs the most recently installed filter first, so the binding's filter, installed
        // later, sees events before the probe does.
        target->installEventFilter(&probe);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
            area->viewport()->installEventFilter(&probe);
        // Cleared for each row so the contains check below only matches this row's message.
        host.messages.clear();
        // The script echoes the event name and $THIS.NAME, so the expected message shows both that
        // the right event ran and that $THIS was the target.
        controls().BindEventScript(target, QStringLiteral("MESSAGE(\"%1 \" . $THIS.NAME)").arg(event), event);

        row.fire(target, f, other);

        // For example, the ONCHANGE row on a TVLNEdit expects the message "ONCHANGE Target".
        EXPECT_TRUE(host.messages.contains(event + u' ' + target->objectName())) << host.messages.join(u'|').toStdString();
        EXPECT_EQ(probe.seen.contains(row.qtEvent), !row.consumed);
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
        // Binding ONMOUSEMOVE must turn on mouse tracking; without it, moves with no button held
        // would not be delivered.
        if (event == QLatin1String("ONMOUSEMOVE")) {
            EXPECT_TRUE(target->hasMouseTracking());
        } else if (event == QLatin1String("ONCHANGE")) {
            // ONCHANGE lets the key pass, so the typed "a" reaches the line edit.
            EXPECT_EQ(qobject_cast<QLineEdit *>(target)->text(), QStringLiteral("a"));
        } else if (event == QLatin1String("ONKEYPRESS")) {
            // ONKEYPRESS swallows the press, so no text is entered.
            EXPECT_TRUE(qobject_cast<QLineEdit *>(target)->text().isEmpty());
        }
    }
}

// Assigning a script stores its raw lines uncompiled. The first event that runs the list compiles
// it in place, and a new assignment sets it back to uncompiled.
TEST_F(BindingTest, EachListIsCompiledBeforeItsOwnFirstRunAndAgainWhenBoundAnew)
{
    QWidget *f = form(QStringLiteral("Main"));
    QWidget *label = object(f, QStringLiteral("TVLNLabel"), QStringLiteral("Label1"));
    // Lower-case names inside the quotes: the value is not a call to evaluate.
    run(QStringLiteral("LABEL1.ONCLICK = \"message('first')\"\n$L = #FIND_OBJECT('Label1')\n$L.ONMOUSEMOVE = \"message('moved')\""));
    ASSERT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
    TScriptBox *box = controls().scriptBox(label);
    ASSERT_NE(box, nullptr);
    // Before any event the stored lines are exactly the assigned text.
    EXPECT_EQ(box->list(ControlEvent::OnClick).lines, QStringList{QStringLiteral("message('first')")});
    EXPECT_FALSE(box->list(ControlEvent::OnClick).compiled);
    // The assigned text is also written to HelpKeyword; the last assignment was the mouse-move
    // script, hence 'moved'.
    EXPECT_EQ(label->property("HelpKeyword").toString(), QStringLiteral("message('moved')"));

    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(box->list(ControlEvent::OnClick).compiled);
    // Compiling rewrote the line in place: the call name upper-cased and its parenthesised
    // argument turned into a tab-separated one.
    EXPECT_EQ(box->list(ControlEvent::OnClick).lines, QStringList{QStringLiteral("MESSAGE\t'first'")});
    // Compiling one event's list leaves the other lists of the same box untouched.
    EXPECT_FALSE(box->list(ControlEvent::OnMouseMove).compiled);
    QTest::mouseMove(label, QPoint(3, 3));
    EXPECT_TRUE(box->list(ControlEvent::OnMouseMove).compiled);

    run(QStringLiteral("LABEL1.ONCLICK = \"message('second')\""));
    // Rebinding replaces the lines and clears the flag, so the next click compiles the new text
    // instead of reusing the old compiled lines.
    EXPECT_FALSE(box->list(ControlEvent::OnClick).compiled);
    QTest::mouseClick(label, Qt::LeftButton);
    // The order holds the first click, the move, then the click after rebinding.
    EXPECT_EQ(host.messages, (QStringList{QStringLiteral("first"), QStringLiteral("moved"), QStringLiteral("second")}));
}

TEST_F(BindingTest, OnHideBindsNothingOnSHideBindsTheHideEvent)
{
    QWidget *f = form(QStringLiteral("Main"));
    QWidget *label = object(f, QStringLiteral("TVLNLabel"), QStringLiteral("Label1"));
    // ONHIDE is not bound as an event, but the text is still written to HelpKeyword.
    controls().BindEventScript(label, QStringLiteral("MESSAGE(\"hide\")"), QStringLiteral("ONHIDE"));
    EXPECT_EQ(label->property("HelpKeyword").toString(), QStringLiteral("MESSAGE(\"hide\")"));   // set all the same
    label->hide();
    // The hide ran no script, so ONHIDE bound nothing.
    EXPECT_TRUE(host.messages.isEmpty());
    controls().BindEventScript(label, QStringLiteral("MESSAGE(\"shide\")"), QStringLiteral("ONSHIDE"));
    // Shown first so that the following hide is a real change that sends a Hide event.
    label->show();
    label->hide();
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("shide")});
    // Names are compared exactly.
    controls().BindEventScript(label, QStringLiteral("MESSAGE(\"lower\")"), QStringLiteral("onclick"));
    QTest::mouseClick(label, Qt::LeftButton);
    // The lower-case name bound nothing, so the click adds no message.
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("shide")});
}

TEST_F(BindingTest, ThisAndSelfLiveInTheEventScopeOnly)
{
    QWidget *f = form(QStringLiteral("Main"));
    QWidget *button = object(f, QStringLiteral("TVLNButton"), QStringLiteral("Button1"));
    // $KEEP is set at the root scope, before any event runs.
    run(QStringLiteral("$KEEP = \"root\""));
    controls().BindEventScript(button, QStringLiteral("$LOCAL = 1\nMESSAGE($THIS.NAME . \" \" . $SELF.NAME . \" \" . $KEEP)"),
                               QStringLiteral("ONCLICK"));
    QTest::mouseClick(button, Qt::LeftButton);
    // $THIS and $SELF both name the button, while $KEEP read inside the event scope gives ~0, not
    // the root value.
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Button1 Button1 ~0")});
    // After the event, both the event's own variables are gone and the root variable is unchanged.
    EXPECT_EQ(value(QStringLiteral("$THIS")), NilReference);
    EXPECT_EQ(value(QStringLiteral("$LOCAL")), NilReference);
    EXPECT_EQ(value(QStringLiteral("$KEEP")), QStringLiteral("root"));
    // Zero depth and no frames left: the event scope was fully unwound.
    EXPECT_EQ(script.engine().scopeDepth(), 0);
    EXPECT_TRUE(script.engine().frames.empty());
}

TEST_F(BindingTest, AnEventFiredByAScriptRunsNestedWithItsOwnScope)
{
    QWidget *main = form(QStringLiteral("Main"));
    QWidget *second = form(QStringLiteral("Second"));
    // Hidden first so that SECOND.SHOW in the click script causes a real Show event.
    second->hide();
    QWidget *button = object(main, QStringLiteral("TVLNButton"), QStringLiteral("Button1"));
    // The click script shows the second form partway through, firing its ONSHOW while the click
    // script is still running.
    controls().BindEventScript(button, QStringLiteral("$V = \"outer\"\nMESSAGE(\"click \" . $V)\nSECOND.SHOW\nMESSAGE(\"back \" . $V . \" \" . $THIS.NAME)"),
                               QStringLiteral("ONCLICK"));
    controls().BindEventScript(second, QStringLiteral("$V = \"inner\"\nMESSAGE(\"shown \" . $V . \" \" . $THIS.NAME)"),
                               QStringLiteral("ONSHOW"));
    QTest::mouseClick(button, Qt::LeftButton);
    // "shown inner Second" falls between the two click messages. "back outer Button1" shows that
    // the outer $V and $THIS survive the nested run.
    EXPECT_EQ(host.messages, (QStringList{QStringLiteral("click outer"), QStringLiteral("shown inner Second"),
                                          QStringLiteral("back outer Button1")}));
    EXPECT_TRUE(second->isVisible());
}

TEST_F(BindingTest, ScriptErrorsAreReportedAndNeverLeaveTheEvent)
{
    QWidget *f = form(QStringLiteral("Main"));
    auto *edit = object<QLineEdit>(f, QStringLiteral("TVLNEdit"), QStringLiteral("Edit1"));
    // The unknown command is reported and the script still goes on to the next line.
    controls().BindEventScript(edit, QStringLiteral("NOSUCHCOMMAND\nMESSAGE(\"after\")"), QStringLiteral("ONKEYDOWN"));
    QTest::keyClick(edit, Qt::Key_A);
    // The error text is the engine's own wording, spelling included.
    EXPECT_EQ(host.errors, QStringList{QStringLiteral("Unknow command NOSUCHCOMMAND")});
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("after")});

    // A change script that changes its own text comes back to itself until the bound is hit.
    host.errors.clear();
    // Each change of the text fires ONCHANGE again from inside the running script, one nesting
    // level deeper each time.
    controls().BindEventScript(edit, QStringLiteral("$THIS.TEXT = $THIS.TEXT . \"x\""), QStringLiteral("ONCHANGE"));
    edit->setText(QStringLiteral("go"));
    EXPECT_EQ(host.errors, QStringList{QStringLiteral("Stack overflow")});
    // Each level adds one 'x' until the nesting bound stops the chain with "Stack overflow", so
    // the text ends as "go" plus MaxEventNesting x's.
    EXPECT_EQ(edit->text(), QStringLiteral("go") + QString(MaxEventNesting, u'x'));
}

TEST_F(BindingTest, AMouseEventThatAChildLetsPassIsNotTheFormsAndAKeptPressStillClicksAButton)
{
    QWidget *f = form(QStringLiteral("Main"));
    QWidget *label = object(f, QStringLiteral("TVLNLabel"), QStringLiteral("Label1"));
    controls().BindEventScript(f, QStringLiteral("MESSAGE(\"form down\")"), QStringLiteral("ONMOUSEDOWN"));
    QTest::mousePress(label, Qt::RightButton);   // the label lets a right press pass to the form
    QTest::mouseRelease(label, Qt::RightButton);
    // The form's ONMOUSEDOWN does not run for a press that a child passed on.
    EXPECT_TRUE(host.messages.isEmpty());
    // A click on the form itself at (300, 250) does run the form's ONMOUSEDOWN.
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(300, 250));
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("form down")});

    host.messages.clear();
    auto *button = object<QPushButton>(f, QStringLiteral("TVLNButton"), QStringLiteral("Button1"));
    // Counts the button's own clicked signal, so a script-driven ONCLICK can be told apart from
    // Qt's click.
    QSignalSpy clicked(button, &QPushButton::clicked);
    controls().BindEventScript(button, QStringLiteral("MESSAGE(\"down\")"), QStringLiteral("ONMOUSEDOWN"));
    controls().BindEventScript(button, QStringLiteral("MESSAGE(\"click\")"), QStringLiteral("ONCLICK"));
    QTest::mouseClick(button, Qt::LeftButton);
    // With ONMOUSEDOWN bound, the press is swallowed, yet ONCLICK still runs on release.
    EXPECT_EQ(host.messages, (QStringList{QStringLiteral("down"), QStringLiteral("click")}));
    EXPECT_EQ(clicked.count(), 0);   // the button never got the press
    host.messages.clear();
    // An empty script unbinds ONMOUSEDOWN, so the press reaches the button again.
    controls().BindEventScript(button, QString(), QStringLiteral("ONMOUSEDOWN"));
    controls().BindEventScript(button, QStringLiteral("MESSAGE(\"up\")"), QStringLiteral("ONMOUSEUP"));
    QTest::mouseClick(button, Qt::LeftButton);
    // ONCLICK runs before ONMOUSEUP when both are bound.
    EXPECT_EQ(host.messages, (QStringList{QStringLiteral("click"), QStringLiteral("up")}));
    // The swallowed release must not leave the button stuck in its pressed state.
    EXPECT_FALSE(button->isDown());
    host.messages.clear();
    controls().BindEventScript(button, QString(), QStringLiteral("ONMOUSEUP"));
    QTest::mouseClick(button, Qt::LeftButton);   // through the button's own click signal
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("click")});
    // With no mouse binding left, the button emits clicked once, and ONCLICK runs from that
    // signal.
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace
} // namespace vrl::script::test
