#pragma once
// Real modal windows answered by a test: the answer reaches the window once it is the active
// modal window, keys go to the window's own widgets, and a window that stays open (or never
// comes) fails the test by name and is closed, so that the nested event loop always ends.
#include "waits.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace vrl::test {

// A key as the user gives it to a window: to the widget that has the window's focus, or to the
// window itself; never to whatever the application has focused elsewhere.
inline void keyToWindow(QWidget &window, Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QWidget *focus = window.focusWidget();
    QTest::keyClick(focus ? focus : &window, key, mods);
}

// Closes a window left open so that its exec() returns.
inline void closeLeftOpen(QWidget &window)
{
    if (auto *dialog = qobject_cast<QDialog *>(&window))
        dialog->done(QDialog::Rejected);
    else
        window.close();
}

// While it lives, answers the next modal window of type W that comes up. Create it before the
// call that opens the window (which runs the window's own event loop). Once it has failed (the
// window did not come, or stayed open), it closes every window of type W that comes up later,
// until it is destroyed: a late window fails the test by name but never keeps it waiting.
template <typename W>
class NextModal {
public:
    NextModal(std::string what, std::function<void(W &)> answer, int ms = kWaitDeadlineMs)
        : m_what(std::move(what)), m_answer(std::move(answer)), m_ms(ms)
    {
        m_clock.start();
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start(5);
    }
    ~NextModal()
    {
        if (!m_answered && !m_failed)
            ADD_FAILURE() << m_what << " never came up";
    }
    NextModal(const NextModal &) = delete;
    NextModal &operator=(const NextModal &) = delete;

    bool answered() const { return m_answered; }

private:
    void poll()
    {
        if (m_failed) {
            closeLate();
            return;
        }
        if (!m_answered) {
            auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
            if (window && window->isVisible()) {
                m_answered = true;
                m_window = window;
                m_clock.restart();
                m_answer(*window);
                return;
            }
            if (m_clock.elapsed() > m_ms) {
                fail(" did not come up within ", " ms");
                if (QWidget *other = QApplication::activeModalWidget())
                    closeLeftOpen(*other);
            }
            return;
        }
        if (!m_window || !m_window->isVisible()) {
            m_poll.stop();
            return;
        }
        if (m_clock.elapsed() > m_ms) {
            fail(" was still open ", " ms after its answer");
            closeLeftOpen(*m_window);
        }
    }
    void closeLate()
    {
        auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        if (window != m_window) {
            ADD_FAILURE() << m_what << " came up after its deadline of " << m_ms << " ms and was closed";
            m_window = window;
        }
        closeLeftOpen(*window);
    }
    void fail(const char *before, const char *after)
    {
        m_failed = true;
        ADD_FAILURE() << m_what << before << m_ms << after;
    }

    std::string m_what;
    std::function<void(W &)> m_answer;
    int m_ms;
    QTimer m_poll;
    QElapsedTimer m_clock;
    QPointer<W> m_window;
    bool m_answered = false;
    bool m_failed = false;
};

// Runs `open`, which shows a modal window of type W for real, and answers it with `answer`.
template <typename W>
void answerNextModal(const std::string &what, const std::function<void()> &open, std::function<void(W &)> answer,
                     int ms = kWaitDeadlineMs)
{
    NextModal<W> next(what, std::move(answer), ms);
    open();
}

} // namespace vrl::test
