#pragma once
// Work on untrusted data by a library we cannot vouch for (a decoder of a foreign file format)
// runs in a forked child: a crash, an endless loop or a runaway allocation there ends the
// child, and the caller gets a status instead of losing the program.
#include <QByteArray>

#include <functional>
#include <string>

namespace vrl {

struct IsolatedLimits {
    qint64 maxOutputBytes = 64 * 1024 * 1024;
    int timeoutMs = 20000;
    // Address space the child may add to what the program already has (not applied under the
    // address or thread sanitizer, whose shadow memory would not fit).
    qint64 extraMemoryBytes = qint64(1) << 30;
};

struct IsolatedResult {
    enum Status { Done, Failed, Crashed, TooLarge, TimedOut };
    Status status = Failed;
    QByteArray output;   // what the work wrote, when Done
};

// Runs `work` in a child process with standard output and error sent to /dev/null. The work
// must not touch Qt objects or other threads' state: only its own data and plain C libraries.
// It returns false for a failure; the bytes it puts in `output` come back when it returns true.
IsolatedResult runIsolated(const std::function<bool(std::string &output)> &work, const IsolatedLimits &limits = {});

} // namespace vrl
