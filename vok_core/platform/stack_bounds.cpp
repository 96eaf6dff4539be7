#include "platform/stack_bounds.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

#include <cstddef>

namespace vok::platform {

namespace {

thread_local std::optional<StackBounds> known_bounds;

std::optional<StackBounds> bounds_the_system_reports();

}  // namespace

std::optional<StackBounds> current_stack_bounds() {
    return known_bounds ? known_bounds : bounds_the_system_reports();
}

KnownStackBounds::KnownStackBounds(StackBounds bounds) : previous_(known_bounds) {
    known_bounds = bounds;
}

KnownStackBounds::~KnownStackBounds() {
    known_bounds = previous_;
}

namespace {

#ifdef _WIN32

// The whole reservation, guard pages included (Windows 8 and later).
std::optional<StackBounds> bounds_the_system_reports() {
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    if (high <= low) return std::nullopt;
    return StackBounds{low, high};
}

#else

// For the main thread glibc reads /proc/self/maps to answer: about 0.1 ms.
std::optional<StackBounds> bounds_the_system_reports() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return std::nullopt;
    void* base = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &base, &size) == 0;
    pthread_attr_destroy(&attr);
    if (!known || size == 0) return std::nullopt;
    const auto low = reinterpret_cast<std::uintptr_t>(base);
    return StackBounds{low, low + size};
}

#endif

}  // namespace

}  // namespace vok::platform
