// How much call stack the current thread has left.
//
// Programs can nest statements, calls and expressions as deep as a beginner cares to type. The
// core recurses over them, so before going a level deeper it asks whether the thread's stack is
// nearly used up, and ends that work with a clear message instead of crashing. The check works
// on any thread a host runs the core on, whatever its stack size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vok {

namespace detail {
inline constexpr std::uintptr_t LIMIT_NOT_READ = ~std::uintptr_t{0};
// The lowest address the core may use on this thread's stack; 0 when it cannot be known.
// Read once per thread; the check itself is then a comparison (it runs for every block).
extern thread_local constinit std::uintptr_t stack_limit;
std::uintptr_t read_stack_limit();
}  // namespace detail

// `headroom`: further space to keep free. Statement nesting asks for more than expression
// nesting does, so a deeply nested program stops at a statement, where the message fits best.
inline bool stack_nearly_full(std::size_t headroom = 0) {
    std::uintptr_t limit = detail::stack_limit;
    if (limit == detail::LIMIT_NOT_READ) limit = detail::stack_limit = detail::read_stack_limit();
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return limit != 0 && here < limit + headroom;
}

inline constexpr std::size_t STATEMENT_HEADROOM = 128 * 1024;

}  // namespace vok
