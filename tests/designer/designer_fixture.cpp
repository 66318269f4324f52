#include "designer_fixture.h"

#include "designer/messages.h"
#include "modals.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace vrl::test {

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "designer_tests";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
};

[[maybe_unused]] const auto *const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

void showWindow(QWidget *window)
{
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << "the window " << window->objectName().toStdString()
                                                      << " was not exposed in time";
    QApplication::processEvents();
}

WindowMouse::~WindowMouse()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (m_held & b)
            release(m_last, b);
}

QPoint WindowMouse::at(const QWidget *of, QPoint local) const
{
    return m_window->mapFromGlobal(of->mapToGlobal(local));
}

void WindowMouse::press(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    m_last = pos;
    m_held |= button;
    QTest::mousePress(m_window->windowHandle(), button, mods, pos);
    QApplication::processEvents();
}

void WindowMouse::move(QPoint pos)
{
    m_last = pos;
    QTest::mouseMove(m_window->windowHandle(), pos);
    QApplication::processEvents();
}

void WindowMouse::release(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    m_last = pos;
    m_held &= ~Qt::MouseButtons(button);
    QTest::mouseRelease(m_window->windowHandle(), button, mods, pos);
    QApplication::processEvents();
}

void WindowMouse::click(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    press(pos, button, mods);
    release(pos, button, mods);
}

void WindowMouse::drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods)
{
    press(from, Qt::LeftButton, mods);
    const QPoint d = to - from;
    for (int step = 1; step <= 3; ++step)
        move(from + d * step / 3);
    release(to, Qt::LeftButton, mods);
}

QString saveScreenshot(QWidget *widget, const QString &fileName)
{
    // fileName may name a subfolder ("dialogs/about.png").
    return saveAreaScreenshot(widget, QStringLiteral("designer"), fileName);
}

QString saveAreaScreenshot(QWidget *widget, const QString &area, const QString &fileName)
{
    const QString path = QStringLiteral(VRL_BUILD_DIR "/screenshots/") + area + u'/' + fileName;
    QDir().mkpath(QFileInfo(path).absolutePath());
    widget->grab().save(path);
    return path;
}

void answerRealMessageBox(const std::function<void()> &open, const std::function<void(QMessageBox &)> &answer)
{
    const QScopedValueRollback hook(messageBoxHook, MessageBoxHook());
    answerNextModal<QMessageBox>("the message box", open, answer);
}

} // namespace vrl::test
