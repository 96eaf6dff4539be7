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

// Further space a check may ask to keep free (see stack_nearly_full), at most.
inline constexpr std::size_t MOST_HEADROOM = 128 * 1024;

namespace detail {
// Before the thread has read its limit: so high that every check finds the stack nearly full
// and reads the limit first, and low enough that adding a headroom cannot wrap around.
inline constexpr std::uintptr_t LIMIT_NOT_READ = ~std::uintptr_t{0} - MOST_HEADROOM;
// The lowest address the core may use on this thread's stack; 0 when it cannot be known, which
// no check then reaches. Read once per thread; the check itself is then a comparison (it runs
// for every block).
extern thread_local constinit std::uintptr_t stack_limit;
std::uintptr_t read_stack_limit();
// The check when the fast one finds the stack nearly full: on a thread's first check, after
// reading its limit.
bool nearly_full_after_reading(std::uintptr_t here, std::size_t headroom);
// Makes the next check read the limit again: the thread's stack now has other bounds.
inline void forget_stack_limit() {
    stack_limit = LIMIT_NOT_READ;
}

// Where the stack stands: the stack pointer, read without making the caller keep a frame
// pointer (which a frame's address would).
[[gnu::always_inline]] inline std::uintptr_t stack_here() {
    std::uintptr_t here;
#if defined(__x86_64__)
    asm("mov %%rsp, %0" : "=r"(here));
#elif defined(__aarch64__)
    asm("mov %0, sp" : "=r"(here));
#else
    here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
#endif
    return here;
}
}  // namespace detail

// `headroom`: further space to keep free, at most MOST_HEADROOM. Statement nesting asks for more
// than expression nesting does, so a deeply nested program stops at a statement, where the
// message fits best.
[[gnu::always_inline]] inline bool stack_nearly_full(std::size_t headroom = 0) {
    const std::uintptr_t here = detail::stack_here();
    if (here >= detail::stack_limit + headroom) [[likely]]
        return false;
    return detail::nearly_full_after_reading(here, headroom);
}

inline constexpr std::size_t STATEMENT_HEADROOM = MOST_HEADROOM;

}  // namespace vok
