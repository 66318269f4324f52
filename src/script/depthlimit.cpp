#include "script/depthlimit.h"

#include <algorithm>
#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#include <intrin.h>
#elif defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#endif

namespace vrl::script {

namespace {

struct StackBounds {
    uintptr_t low = 0;   // the lowest address the stack may grow to
    size_t size = 0;     // 0: unknown
};

StackBounds readStackBounds()
{
    StackBounds bounds;
#if defined(_WIN32)
    ULONG_PTR low = 0, high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    bounds = {uintptr_t(low), size_t(high - low)};
#elif defined(__APPLE__)
    const uintptr_t high = uintptr_t(pthread_get_stackaddr_np(pthread_self()));
    const size_t size = pthread_get_stacksize_np(pthread_self());
    bounds = {high - size, size};
#elif defined(__linux__)
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        void *address = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attr, &address, &size) == 0)
            bounds = {uintptr_t(address), size};
        pthread_attr_destroy(&attr);
    }
#endif
    return bounds;
}

const StackBounds &stackBounds()
{
    thread_local const StackBounds bounds = readStackBounds();
    return bounds;
}

// What one step of a script may need beyond the checks: a line's own work, the unwinding of an
// error and the error box a host shows, in an instrumented build too.
size_t stackReserve(size_t stackSize)
{
    return std::clamp(stackSize / 4, size_t(64) * 1024, size_t(2) * 1024 * 1024);
}

#if defined(_MSC_VER)
#define VRL_FRAME_ADDRESS() uintptr_t(_AddressOfReturnAddress())
#else
// The frame itself, not the place an instrumented build may give its locals.
#define VRL_FRAME_ADDRESS() uintptr_t(__builtin_frame_address(0))
#endif

} // namespace

qsizetype stackRoomLeft()
{
    const StackBounds &bounds = stackBounds();
    if (bounds.size == 0)
        return -1;
    const uintptr_t here = VRL_FRAME_ADDRESS();
    return here > bounds.low ? qsizetype(here - bounds.low) : 0;
}

void checkStackRoom()
{
    const StackBounds &bounds = stackBounds();
    if (bounds.size == 0)
        return;
    const uintptr_t here = VRL_FRAME_ADDRESS();
    if (here < bounds.low + stackReserve(bounds.size))
        throw EStackOverflow(QStringLiteral("Stack overflow"));
}

NestingGuard::NestingGuard(int &counter, int limit) : m_counter(counter)
{
    if (m_counter >= limit)
        throw EStackOverflow(QStringLiteral("Stack overflow"));
    checkStackRoom();
    ++m_counter;
}

int &valueNesting()
{
    thread_local int count = 0;
    return count;
}

} // namespace vrl::script
