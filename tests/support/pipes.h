#pragma once
// A pipe (FIFO) that a test puts where no program may wait on it. Opening a pipe for reading
// waits until something opens it for writing, so the fault under test would block the test for
// ever: past the deadline a watchdog opens the pipe for writing whenever a reader waits on it,
// which ends that reader's wait (it reads an empty file), and the test then fails on
// waitedOn(), naming the pipe.
#include "waits.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrl::test {

class WatchedPipe {
public:
    explicit WatchedPipe(const QString &path, int deadlineMs = kWaitDeadlineMs)
        : m_path(QFile::encodeName(path).toStdString())
    {
        m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
        if (m_made)
            m_watchdog = std::thread([this, deadlineMs] { watch(deadlineMs); });
    }
    ~WatchedPipe()
    {
        m_stop = true;
        if (m_watchdog.joinable())
            m_watchdog.join();
    }
    WatchedPipe(const WatchedPipe &) = delete;
    WatchedPipe &operator=(const WatchedPipe &) = delete;

    bool made() const { return m_made; }
    // Whether a reader waited on the pipe past the deadline.
    bool waitedOn() const { return m_waitedOn; }
    const std::string &path() const { return m_path; }

private:
    void watch(int deadlineMs)
    {
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + milliseconds(deadlineMs);
        while (!m_stop) {
            std::this_thread::sleep_for(milliseconds(20));
            if (steady_clock::now() < deadline)
                continue;
            // Without a reader this fails at once (ENXIO) and nothing changes.
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_waitedOn = true;
                ::close(fd);
            }
        }
    }

    std::string m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_waitedOn{false};
    std::thread m_watchdog;
};

} // namespace vrl::test
