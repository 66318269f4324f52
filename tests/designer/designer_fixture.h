#pragma once
// Shared helpers of the designer tests: the application object and a mouse that works through
// the window, so that Qt's own routing (mouse grabs, the widget under the pointer) takes part.
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <ostream>

class QMessageBox;

// Readable texts in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace vrl::test {

// Shows a top-level widget offscreen and waits until it is exposed.
void showWindow(QWidget *window);

class WindowMouse {
public:
    explicit WindowMouse(QWidget *window) : m_window(window) {}
    // Releases what is still held and closes open popups, so the next test starts clean.
    ~WindowMouse();
    // Points are in the window's coordinates unless `of` names a widget inside it.
    QPoint at(const QWidget *of, QPoint local) const;
    void press(QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    void move(QPoint pos);
    void release(QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    void click(QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    // Press at `from`, move in a few steps to `to`, release there.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {});

private:
    QWidget *m_window;
    QPoint m_last;
    Qt::MouseButtons m_held;
};

// Runs `open`, which shows a message box for real (the message box hook is off meanwhile), and
// hands the box to `answer` once it is the active modal window; `answer` closes it by its keys
// (keyToWindow) or buttons. A box that does not come up, or stays open after its answer, fails
// the test and is closed.
void answerRealMessageBox(const std::function<void()> &open, const std::function<void(QMessageBox &)> &answer);

// Writes a picture of a widget under the build folder (screenshots/designer/); returns the
// file's path.
QString saveScreenshot(QWidget *widget, const QString &fileName);
// The same under build/screenshots/<area>/.
QString saveAreaScreenshot(QWidget *widget, const QString &area, const QString &fileName);

} // namespace vrl::test
