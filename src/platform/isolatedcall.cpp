/*
 * Runs a callback in a forked child and brings its answer back through a pipe. The child sends
 * standard output and error to /dev/null, turns off core files and caps its address space. It then
 * runs the work, writes an 8-byte length followed by the output, and leaves with _exit. The parent
 * reads with poll until end of file, the deadline, or more bytes than allowed. On a timeout or an
 * answer that is too large, it kills the child, then reaps it. The output is accepted only when
 * the child exited cleanly and the length matches the bytes that followed it.
 */
#include "platform/isolatedcall.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Defined when the code is built with the address or thread sanitizer, under either compiler's
// spelling. It turns off the address-space cap in the child.
#define VRL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VRL_SANITIZED 1
#endif
#endif

namespace vrl {

namespace {

// The child's exit codes besides 0.
constexpr int kWorkFailed = 1;
// The parent turns this code into TooLarge. Every other nonzero code becomes Failed.
constexpr int kOutputTooLarge = 3;

// Keeps writing after short writes and retries on EINTR until every byte is out. A write that
// returns 0 or an error gives false.
bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The program's address space now, in bytes (0 when unknown).
qint64 currentAddressSpace()
{
    // The first number in statm is the program's size in pages, so 50000 pages at 4096 bytes give
    // 204800000 bytes. Any failure gives 0, and the child then sets no cap.
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[64] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    return qint64(std::strtoll(text, nullptr, 10)) * ::sysconf(_SC_PAGESIZE);
}

[[noreturn]] void runChild(int out, const std::function<bool(std::string &)> &work, const IsolatedLimits &limits,
                           qint64 addressSpace)
{
    // Nothing the library prints reaches the parent's terminal. If /dev/null cannot be opened, the
    // streams stay as they are.
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
    }
    // A crash of the work leaves no core file behind.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
#ifndef VRL_SANITIZED
    if (addressSpace > 0) {
        // The cap is the parent's size, measured before fork, plus extraMemoryBytes. With the
        // default this gives a 200 MiB program 1224 MiB.
        const rlim_t cap = rlim_t(addressSpace + limits.extraMemoryBytes);
        const rlimit limit{cap, cap};
        ::setrlimit(RLIMIT_AS, &limit);
    }
#else
    (void)addressSpace;
#endif
    std::string output;
    bool ok = false;
    // An exception from the work is caught here, so it ends as kWorkFailed instead of escaping
    // from the child's copy of the parent's stack.
    try {
        ok = work(output);
    } catch (...) {
        ok = false;
    }
    if (!ok)
        ::_exit(kWorkFailed);
    // The size is checked before anything is written, so an answer that is too large is reported
    // by exit code.
    if (qint64(output.size()) > limits.maxOutputBytes)
        ::_exit(kOutputTooLarge);
    // The length first: the parent takes only a whole answer.
    const quint64 size = output.size();
    if (!writeAll(out, reinterpret_cast<const char *>(&size), sizeof size) || !writeAll(out, output.data(), output.size()))
        ::_exit(kWorkFailed);
    // Not exit(): the program's own exit handlers belong to the parent.
    ::_exit(0);
}

// Waits for the child until the deadline, then kills it. The exit status, or -1 when it was
// reaped elsewhere (SIGCHLD ignored).
int reap(pid_t pid, const QDeadlineTimer &deadline, bool *killed)
{
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return status;
        // When SIGCHLD is ignored, the child is reaped by the system and waitpid fails, so there
        // is no status to return.
        if (r < 0 && errno != EINTR)
            return -1;
        // The deadline is shared with the reading loop, so reaping gets only the time that reading
        // left. After it passes, the child is killed and waited for without WNOHANG.
        if (deadline.hasExpired()) {
            ::kill(pid, SIGKILL);
            *killed = true;
            while (::waitpid(pid, &status, 0) < 0) {
                if (errno != EINTR)
                    return -1;
            }
            return status;
        }
        ::usleep(1000);
    }
}

} // namespace

IsolatedResult runIsolated(const std::function<bool(std::string &output)> &work, const IsolatedLimits &limits)
{
    IsolatedResult result;
    int fds[2];
    // A failure to make the pipe or to fork returns the default result, which is Failed.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return result;
    // Measured before fork, so the cap in the child is based on the parent's size.
    const qint64 addressSpace = currentAddressSpace();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    // The child never comes back from here, because runChild always ends in _exit.
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], work, limits, addressSpace);
    }
    ::close(fds[1]);

    // The deadline starts after fork and covers both reading and reaping.
    const QDeadlineTimer deadline(limits.timeoutMs);
    // The most the pipe may carry is the 8-byte length plus maxOutputBytes; with the defaults that
    // is 8 + 67108864 bytes.
    const qint64 most = qint64(sizeof(quint64)) + limits.maxOutputBytes;
    QByteArray received;
    bool killed = false;
    IsolatedResult::Status cut = IsolatedResult::Done;
    char buffer[65536];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // poll waits only for the time left. Once that is 0 it returns at once, and nothing to
        // read then counts as a timeout.
        const int ready = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            cut = IsolatedResult::TimedOut;
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file means the child closed its end of the pipe, usually by exiting.
        if (n <= 0)
            break;
        if (received.size() + n > most) {
            cut = IsolatedResult::TooLarge;
            break;
        }
        received.append(buffer, n);
    }
    ::close(fds[0]);
    // The child is killed before reaping. On a timeout it may still be running, and when the
    // answer was too large it may be blocked writing into a pipe that is now closed.
    if (cut != IsolatedResult::Done) {
        ::kill(pid, SIGKILL);
        killed = true;
    }
    const int status = reap(pid, deadline, &killed);

    if (cut != IsolatedResult::Done) {
        result.status = cut;
        return result;
    }
    // When only reap killed the child, the pipe had closed but the child outlived the deadline, so
    // this counts as a timeout.
    if (killed) {
        result.status = IsolatedResult::TimedOut;
        return result;
    }
    // A status of -1 means the child was reaped elsewhere, so the exit checks are skipped and the
    // length check below decides.
    if (status != -1) {
        if (WIFSIGNALED(status)) {
            result.status = IsolatedResult::Crashed;
            return result;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            result.status = WEXITSTATUS(status) == kOutputTooLarge ? IsolatedResult::TooLarge : IsolatedResult::Failed;
            return result;
        }
    }
    quint64 size = 0;
    // Fewer than 8 bytes, or a length that differs from the bytes after it, means the answer is
    // not whole, and the result stays Failed. For example, a length of 10 followed by 7 bytes is
    // rejected.
    if (received.size() < qsizetype(sizeof size))
        return result;
    std::memcpy(&size, received.constData(), sizeof size);
    if (size != quint64(received.size()) - sizeof size)
        return result;
    result.status = IsolatedResult::Done;
    result.output = received.mid(sizeof size);
    return result;
}

} // namespace vrl
