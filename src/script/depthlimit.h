#pragma once
// How deep a script's shape may make the engine recurse: blocks in blocks, calls in calls,
// values in values. Each nesting is bounded twice: by a count, so that a script ends in the same
// place on every machine, and by the stack that is left, so that no count outgrows a smaller
// stack or the larger frames of an instrumented build. Either raises "Stack overflow", which
// abandons the whole statement of the run that went too deep: the run's outermost block says it
// once, for that statement's line, and goes on after the statement.
#include "script/executor.h"

namespace vrl::script {

// Nested blocks (loop and switch bodies, function and include bodies, all together) before
// "Stack overflow".
inline constexpr int MaxBlockNesting = 4000;
// Values read inside values ($A[$A[...]], !!...$A) before "Stack overflow".
inline constexpr int MaxValueNesting = 256;

// Raises EStackOverflow when less of the running thread's stack is left than a script step
// may need on top of it (an error box included).
void checkStackRoom();
// The bytes of the running thread's stack below the caller's frame; -1 where the platform does
// not say.
qsizetype stackRoomLeft();

// One level of a nesting that `counter` counts: raises EStackOverflow past `limit` levels or when
// the stack runs short; the counter is then not touched.
class NestingGuard {
public:
    NestingGuard(int &counter, int limit);
    ~NestingGuard() { --m_counter; }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;

private:
    int &m_counter;
};

// The count of values being read inside one another on this thread.
int &valueNesting();

} // namespace vrl::script
