// $_VK_KEY in the widget host: the lowest Windows virtual key that the Qt events reaching the
// program hold down, followed from real key and mouse events sent to the widget meant.
#include "controls_fixture.h"

#include "scriptqt/keyboardstate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace vrl::script::test {
namespace {

using KeyboardStateTest = ControlsTest;

TEST_F(KeyboardStateTest, VkKeyIsTheLowestKeyOrButtonHeldDownInTheProgram)
{
    QWidget *f = form(QStringLiteral("KeyForm"));
    auto *edit = object<QLineEdit>(f, QStringLiteral("TVLNEdit"), QStringLiteral("Edit1"));
    QWidget *other = object(f, QStringLiteral("TVLNEdit"), QStringLiteral("Edit2"), QRect(10, 60, 120, 30));
    ASSERT_TRUE(edit && other);
    controls().BindEventScript(edit, QStringLiteral("message('down ' . $_VK_KEY)"), QStringLiteral("ONKEYDOWN"));
    controls().BindEventScript(edit, QStringLiteral("message('up [' . $_VK_KEY . ']')"), QStringLiteral("ONKEYUP"));
    EXPECT_EQ(value(QStringLiteral("$_VK_KEY")), QString());

    edit->setFocus();
    QTest::keyPress(edit, Qt::Key_Escape);
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("down 27")});
    EXPECT_EQ(value(QStringLiteral("$_VK_KEY")), QStringLiteral("27")) << "while Escape is held";
    // Held, the key repeats: a repeated release under X leaves it down.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(edit, &repeatUp);
    EXPECT_EQ(value(QStringLiteral("$_VK_KEY")), QStringLiteral("27"));
    // Shift held as well, in another widget: the lower code wins, and Escape stays down after it.
    QTest::keyPress(other, Qt::Key_Shift);
    EXPECT_EQ(value(QStringLiteral("$_VK_KEY")), QStringLiteral("16"));
    QTest::keyRelease(other, Qt::Key_Shift);
    EXPECT_EQ(value(QStringLiteral("$_VK_KEY")), QStringLiteral("27"));
    // The release's own script sees the key up, as on Windows.
    QTest::keyRelease(edit, Qt::Key_Escape);
    EXPECT_EQ(host.messages.last(), QStringLiteral("up []"));
    EXPECT_EQ(value(QStringLiteral("$_VK_KEY")), QString());

    // Mouse buttons are keys 1, 2 and 4 (pressed on the form where no control lies).
    const QPoint empty(300, 200);
    ASSERT_EQ(f->childAt(empty), nullptr);
    QTest::mousePress(f, Qt::RightButton, Qt::NoModifier, empty);
    EXPECT_EQ(value(QStringLiteral("$_VK_KEY")), QStringLiteral("2"));
    QTest::mouseRelease(f, Qt::RightButton, Qt::NoModifier, empty);
    EXPECT_EQ(value(QStringLiteral("$_VK_KEY")), QString());

    // A key released while the program was left never comes: leaving forgets it.
    QTest::keyPress(edit, Qt::Key_F1);
    EXPECT_EQ(host.lowestKeyDown(), 112);
    QEvent leave(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &leave);
    EXPECT_EQ(host.lowestKeyDown(), 0);
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(u'|').toStdString();
}

TEST(WindowsVirtualKey, KeysByMeaningAndLettersOfOtherLayoutsByPlace)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;   // an X key code where the platform gives one
        int expected;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, 0, 27},
        {Qt::Key_Return, Qt::NoModifier, 0, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 0, 13},
        {Qt::Key_F1, Qt::NoModifier, 0, 112},
        {Qt::Key_F24, Qt::NoModifier, 0, 135},
        {Qt::Key_A, Qt::ShiftModifier, 0, 65},
        {Qt::Key_5, Qt::NoModifier, 0, 53},
        {Qt::Key_5, Qt::KeypadModifier, 0, 101},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0, 49},
        {Qt::Key_Semicolon, Qt::NoModifier, 0, 186},
        {Qt::Key_Left, Qt::NoModifier, 0, 37},
        {Qt::Key_Delete, Qt::NoModifier, 0, 46},
        {Qt::Key_Control, Qt::ControlModifier, 0, 17},
        {0x0424, Qt::NoModifier, 38, 65},    // Cyrillic EF on the A key
        {0x0416, Qt::NoModifier, 47, 186},   // Cyrillic ZHE on the semicolon key
        {0x0424, Qt::NoModifier, 0, 0},      // no place known
        {Qt::Key_unknown, Qt::NoModifier, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << c.key << " code " << std::dec << c.scanCode);
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0);
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        EXPECT_EQ(windowsVirtualKey(event), c.expected);
#else
        EXPECT_EQ(windowsVirtualKey(event), c.scanCode ? 0 : c.expected);
#endif
    }
}

} // namespace
} // namespace vrl::script::test
