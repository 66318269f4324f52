#pragma once
// Waits of the tests. Each has a deadline and, past it, fails naming what it waited for: a busy
// machine makes a test slower, never stuck. Waits poll for the state they need instead of
// sleeping a fixed time.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vrl::test {

// Long enough for a loaded machine, short enough that a stuck wait costs seconds.
inline constexpr int kWaitDeadlineMs = 10000;
// A program that a test starts (vrltool, a packer, a shell) ends within this, however busy the
// machine; past it the test fails naming the program.
inline constexpr int kProgramDeadlineMs = 90000;

// Runs the event loop until `done` holds. Past the deadline the test fails with a message that
// names `what`, and the result is false.
inline bool waitUntil(const std::function<bool()> &done, const std::string &what, int ms = kWaitDeadlineMs)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "timed out after " << ms << " ms waiting for " << what;
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}

// Runs the event loop for a while, for checks that something does not happen: a slow machine
// makes such a check weaker, never wrong.
inline void runEventsFor(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    QCoreApplication::processEvents();
}

} // namespace vrl::test
