#include "stack_guard.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vok {

namespace {

// What is kept free below the deepest frame the core allows itself: room for the library
// calls a statement makes (PCRE2, ICU, GMP, the allocator) and for the sanitizers' larger frames.
constexpr std::size_t RESERVE = 512 * 1024;

// The lowest address the core may use on this thread's stack, or 0 when it cannot be known.
std::uintptr_t find_limit() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
    void* base = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &base, &size) == 0;
    pthread_attr_destroy(&attr);
    if (!known || size == 0) return 0;
    const auto low = reinterpret_cast<std::uintptr_t>(base);
    const std::size_t reserve = std::min(RESERVE, size / 2);
    return low + reserve;
}

}  // namespace

bool stack_nearly_full(std::size_t headroom) {
    thread_local const std::uintptr_t limit = find_limit();
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return limit != 0 && here < limit + headroom;
}

}  // namespace vok
