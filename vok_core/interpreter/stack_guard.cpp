#include "interpreter/stack_guard.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/stack_bounds.h"

namespace vok {

namespace {

// What is kept free below the deepest frame the core allows itself: room for the library
// calls a statement makes (PCRE2, ICU, GMP, the allocator) and for the sanitizers' larger frames.
constexpr std::size_t RESERVE = 512 * 1024;

}  // namespace

namespace detail {

thread_local constinit std::uintptr_t stack_limit = LIMIT_NOT_READ;

std::uintptr_t read_stack_limit() {
    const std::optional<platform::StackBounds> stack = platform::current_stack_bounds();
    if (!stack) return 0;
    const std::size_t size = stack->high - stack->low;
    const std::size_t reserve = std::min(RESERVE, size / 2);
    return stack->low + reserve;
}

bool nearly_full_after_reading(std::uintptr_t here, std::size_t headroom) {
    if (stack_limit == LIMIT_NOT_READ) stack_limit = read_stack_limit();
    return here < stack_limit + headroom;
}

}  // namespace detail

}  // namespace vok
