// How much call stack the current thread has left.
//
// Programs can nest statements, calls and expressions as deep as a beginner cares to type. The
// core recurses over them, so before going a level deeper it asks whether the thread's stack is
// nearly used up, and ends that work with a clear message instead of crashing. The check works
// on any thread a host runs the core on, whatever its stack size.
#pragma once

#include <cstddef>

namespace vok {

// `headroom`: further space to keep free. Statement nesting asks for more than expression
// nesting does, so a deeply nested program stops at a statement, where the message fits best.
bool stack_nearly_full(std::size_t headroom = 0);

inline constexpr std::size_t STATEMENT_HEADROOM = 128 * 1024;

}  // namespace vok
