#include "interpreter/stack_guard.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vok {

namespace {

// What is kept free below the deepest frame the core allows itself: room for the library
// calls a statement makes (PCRE2, ICU, GMP, the allocator) and for the sanitizers' larger frames.
constexpr std::size_t RESERVE = 512 * 1024;

}  // namespace

namespace detail {

thread_local constinit std::uintptr_t stack_limit = LIMIT_NOT_READ;

std::uintptr_t read_stack_limit() {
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

}  // namespace detail

}  // namespace vok
