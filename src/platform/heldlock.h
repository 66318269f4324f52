#pragma once
// An advisory lock on a file that the operating system holds for this process: it ends when
// the process ends, however it ends, so a crashed or killed holder leaves it free. The lock
// file is never removed (removing it would let a second holder lock a new file of the same
// name while the first still holds the old one); it stays, empty, for the next holder.
#include <QString>

namespace vrl {

class HeldLock {
public:
    enum class State { Held, TakenByAnother, Failed };

    // Tries at once, without waiting. The file is made when missing; a link in its place is
    // refused, never followed.
    explicit HeldLock(const QString &file);
    ~HeldLock();
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

    State state() const { return m_state; }
    bool held() const { return m_state == State::Held; }
    // Why the lock could not be made (State::Failed), in words a user can read.
    const QString &error() const { return m_error; }
    const QString &file() const { return m_file; }

private:
    QString m_file;
    State m_state = State::Failed;
    QString m_error;
    qintptr m_handle = -1;
};

} // namespace vrl
