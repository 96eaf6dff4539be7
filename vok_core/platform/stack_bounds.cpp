/*
 * Reads the calling thread's stack range from the system's thread API and returns it as integers,
 * or nothing when the query fails or the range is empty.
 */
#include "platform/stack_bounds.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

#include <cstddef>

namespace vok::platform {

#ifdef _WIN32

// The whole reservation, guard pages included (Windows 8 and later).
std::optional<StackBounds> current_stack_bounds() {
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    if (high <= low) return std::nullopt;
    return StackBounds{low, high};
}

#else

std::optional<StackBounds> current_stack_bounds() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return std::nullopt;
    void* base = nullptr;
    std::size_t size = 0;
    // Kept in a flag so that the attribute object is destroyed on failure too.
    const bool known = pthread_attr_getstack(&attr, &base, &size) == 0;
    pthread_attr_destroy(&attr);
    if (!known || size == 0) return std::nullopt;
    const auto low = reinterpret_cast<std::uintptr_t>(base);
    // The base is the lowest address, not the starting top.
    return StackBounds{low, low + size};
}

#endif

}  // namespace vok::platform
