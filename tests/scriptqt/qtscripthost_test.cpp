// The widget host of scripts: boxes, forms, modal waits with timers running, programs started
// without a shell.
#include "script/executor.h"
#include "script/preprocessor.h"
#include "script/tvlnscript.h"
#include "scriptqt/qtscripthost.h"
#include "text/strings.h"
#include "modals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vrl::script {
namespace {

// Fixture shared by every test here. It ensures one QApplication exists and gives each test a
// fresh QtScriptHost. TearDown schedules deletion of every top-level widget a test left behind, so
// forms made by one test are not found by the next test's name lookups.
class QtHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            // These are static because QApplication keeps references to argc and argv for its
            // whole life, and locals would dangle once this function returns.
            static int argc = 1;
            static char name[] = "scriptqt_tests";
            static char *argv[] = {name, nullptr};
            // The application is created only if no other suite in the process made one first. It
            // is never deleted, so it lives until the process exits.
            new QApplication(argc, argv);
        }
    }
    void TearDown() override
    {
        // deleteLater only posts the deletion. The processEvents call below then runs whatever is
        // queued.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->deleteLater();
        QCoreApplication::processEvents();
    }

    // The widget has no parent, so it is a top-level window that the host's form lookups can see
    // and that TearDown removes. It is not shown.
    static QWidget *form(const QString &name, const QRect &geometry = QRect(10, 10, 200, 100))
    {
        auto *w = new QWidget;
        w->setObjectName(name);
        w->setGeometry(geometry);
        return w;
    }
    // Opens a box with `open` and presses one of its buttons, after grabbing it to a file.
    static void answerBox(const std::function<void()> &open, QMessageBox::StandardButton button,
                          const QString &shot = QString())
    {
        // The NextModal helper is created before `open` runs, so its polling timer fires inside
        // the box's own event loop. It answers once the box is the active modal widget.
        vrl::test::answerNextModal<QMessageBox>("the script's message box", open, [button, shot](QMessageBox &box) {
            if (!shot.isEmpty())
                box.grab().save(QStringLiteral(VRL_BUILD_DIR "/") + shot);
            // Clicking the button ends the box's exec(), so control returns to the call inside
            // `open`.
            box.button(button)->click();
        });
    }

    QtScriptHost host;
};

TEST_F(QtHostTest, ErrorBoxAnswersAbortRetryIgnore)
{
    // Each button the user presses must map to the ErrorChoice that askScriptError returns.
    const struct {
        QMessageBox::StandardButton button;
        ErrorChoice choice;
    } cases[] = {{QMessageBox::Abort, ErrorChoice::Abort},
                 {QMessageBox::Retry, ErrorChoice::Retry},
                 {QMessageBox::Ignore, ErrorChoice::Ignore}};
    for (const auto &c : cases) {
        // Each case opens a new box. Only the Abort case saves a screenshot.
        answerBox(
            [&] {
                // The check sits inside `open` because askScriptError blocks until the box is
                // answered. It compares the value returned after the click.
                EXPECT_EQ(host.askScriptError(
                              scriptErrorText(QStringLiteral("FOOBAR"), QStringLiteral("Unknow command FOOBAR"), 3)),
                          c.choice);
            },
            c.button, c.choice == ErrorChoice::Abort ? QStringLiteral("script_error_box.png") : QString());
    }
    // An Error message box needs only Ok. The non-Latin text shows up in the saved screenshot.
    answerBox([this] { host.messageDialog(QStringLiteral("Файл не найден"), MessageKind::Error); }, QMessageBox::Ok,
              QStringLiteral("script_message_error.png"));
}

TEST_F(QtHostTest, FormsAreFoundByNameHiddenShownAndLoaded)
{
    // The main form gets its own geometry so that loadForm's copy of it can be checked.
    QWidget *main = form(QStringLiteral("MainForm"), QRect(40, 50, 300, 200));
    QWidget *second = form(QStringLiteral("Form2"));
    QWidget *third = form(QStringLiteral("Form3"));
    main->show();
    QApplication::setActiveWindow(main);
    // Form lookup ignores case: "FORM2" finds the object named "Form2". An unknown name yields
    // nullptr.
    EXPECT_EQ(host.findForm(QStringLiteral("FORM2")), second);
    EXPECT_EQ(host.findForm(QStringLiteral("nothing")), nullptr);

    host.showForm(QStringLiteral("form2"), 7);
    EXPECT_TRUE(second->isVisible());
    host.hideForm(QStringLiteral("FORM2"), 7);
    EXPECT_FALSE(second->isVisible());

    // loadForm shows the form, gives it the active form's geometry and hides the others, as the
    // checks below show.
    host.loadForm(QStringLiteral("Form3"), 2);
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(third->geometry(), main->geometry());
    EXPECT_FALSE(main->isVisible());   // every other form is hidden
}

TEST_F(QtHostTest, CloseEndsTheActiveFormThenTheMainFormAndHideMinimizes)
{
    // With no forms and no active window, both calls must return without effect.
    host.repaintActiveForm();   // no active form: nothing happens
    host.closeForms();
    QWidget *main = form(QStringLiteral("MainForm"));
    QWidget *other = form(QStringLiteral("Other"));
    QWidget *active = form(QStringLiteral("Active"));
    main->show();
    other->show();
    active->show();
    QApplication::setActiveWindow(active);
    // Both the main window and the active window end up minimized.
    host.minimizeApplication();
    EXPECT_TRUE(main->isMinimized());
    EXPECT_TRUE(active->isMinimized());
    // Only after setMainForm does closeForms know the main form. It then closes the active form
    // and the main form but leaves other windows open.
    host.setMainForm(main);
    host.closeForms();
    EXPECT_FALSE(active->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(other->isVisible());
}

TEST_F(QtHostTest, AModalFormWaitsWhileScriptTimersRun)
{
    QWidget *dialog = form(QStringLiteral("Dialog"));
    TVLNScript script(&host);
    installExecutor(script.engine());
    script.setShowError(true);
    // TICK counts its runs in a STATIC every 5 ms and hides Dialog on the third run. That ends the
    // modal wait in SHOWFORM, after which $AFTER records the count.
    script.Script = splitLines(QStringLiteral(
        "FUNCTION TICK(){\nSTATIC $N\nINC($N)\nIF($N==3){\nHIDEFORM(\"Dialog\", 7)\n}\n}\n"
        "SETTIMER(TICK(), 5)\nSHOWFORM(\"Dialog\", 0)\n$AFTER=$N"));
    script.Compile();
    QString result;
    // Run returns only after the timer has hidden the dialog, since SHOWFORM with 0 waits for it.
    script.Run(-1, -1, result);
    EXPECT_FALSE(dialog->isVisible());
    // The timer ran inside the wait (perhaps once more before the loop ended).
    EXPECT_GE(script.GetVarList()->GetVarText(QStringLiteral("$AFTER")).toInt(), 3);
    // The wait leaves the dialog non-modal again.
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    // The repeating timer stays registered after Run.
    EXPECT_EQ(host.timerCount(), 1);
}

TEST_F(QtHostTest, ATimerStopsWhenItsScriptObjectIsGone)
{
    TVLNScript script(&host);
    installExecutor(script.engine());
    script.setShowError(true);
    // TICK frees $SELF, the timer running it, on its second run. ONCE is a one-shot timer. Both
    // use a 1 ms interval.
    script.Script = splitLines(QStringLiteral(
        "FUNCTION TICK(){\nSTATIC $N\nINC($N)\nIF($N==2){\nGLOBAL $SELF\n$SELF.FREE\n}\n}\n"
        "FUNCTION ONCE(){\nSTATIC $ONCE\nINC($ONCE)\n}\nSETTIMER(TICK(), 1)\nSETTIMEOUT(ONCE(), 1)"));
    script.Compile();
    QString result;
    script.Run(-1, -1, result);
    EXPECT_EQ(host.timerCount(), 2);
    EXPECT_TRUE(vrl::test::waitUntil([this] { return host.timerCount() == 0; }, "both timers to end"));
    // Each ticked as long as its object lived: the repeating one twice, the one-shot once.
    QCoreApplication::processEvents();
    // The repeating timer stopped after exactly two ticks, and the one-shot timer ran once.
    EXPECT_EQ(script.engine().rootScope()->GetVarText(QStringLiteral("$N")), QStringLiteral("2"));
    EXPECT_EQ(script.engine().rootScope()->GetVarText(QStringLiteral("$ONCE")), QStringLiteral("1"));
}

TEST_F(QtHostTest, ProgramsGetArgumentListsNeverAShell)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A shell would run the second command; an argument list creates one file of that name.
    const QString odd = temp.filePath(QStringLiteral("a;touch b"));
    // The whole path is quoted so the program receives it as a single argument.
    host.winExec(QStringLiteral("touch \"") + odd + u'"', 5);
    // The program runs asynchronously, so the test waits with the longer program deadline.
    EXPECT_TRUE(vrl::test::waitUntil([&odd] { return QFile::exists(odd); }, "the started program's file", vrl::test::kProgramDeadlineMs));
    // No file named "a" means the text after the semicolon was never run as a command.
    EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("a"))));

    const QString tool = temp.filePath(QStringLiteral("tool.sh"));
    QFile f(tool);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\ntouch \"$1\"\n");
    f.close();
    // The script must be executable by its owner so it can be started directly.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    const QString made = temp.filePath(QStringLiteral("made by tool"));
    // The quoted parameter contains spaces and must reach the script as a single $1.
    host.shellExecute(tool, u'"' + made + u'"', 5);
    EXPECT_TRUE(vrl::test::waitUntil([&made] { return QFile::exists(made); }, "the tool's file", vrl::test::kProgramDeadlineMs));
}

TEST_F(QtHostTest, ShowWindowTouchesOnlyOwnWindows)
{
    QWidget *w = form(QStringLiteral("Own"));
    w->show();
    // Mode 0 hides the window.
    host.showWindow(int64_t(w->winId()), 0);
    EXPECT_FALSE(w->isVisible());
    // This id matches no window of this process, so the call must leave the hidden widget alone.
    host.showWindow(int64_t(w->winId()) + 123456, 5);   // no window of ours
    EXPECT_FALSE(w->isVisible());
    // Mode 5 shows the window again.
    host.showWindow(int64_t(w->winId()), 5);
    EXPECT_TRUE(w->isVisible());
}

} // namespace
} // namespace vrl::script
