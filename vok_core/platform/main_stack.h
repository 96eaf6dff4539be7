// Letting the process's main thread run as deep as a roomy thread.
//
// Linux grows the main thread's stack on demand, up to the soft stack limit as it stands when
// the stack grows; the gap left below the stack at start is at least 128 MiB. Raising that limit
// (compilers do so for deeply nested input) gives the main thread a roomy stack without starting
// a thread, which on a virtual machine costs a tenth of a short program's whole run.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/stack_bounds.h"

// The sanitizers learn the main stack's extent when the process starts and would misread the
// frames below it; under them runs keep to a roomy thread.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VOK_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VOK_UNDER_SANITIZER 1
#endif
#endif
#if defined(__linux__) && !defined(VOK_UNDER_SANITIZER)
#define VOK_MAIN_STACK_GROWS 1
#else
#define VOK_MAIN_STACK_GROWS 0
#endif

namespace vok::platform {

// Whether this build lets the main thread's stack grow to a roomy size.
inline constexpr bool MAIN_STACK_GROWS = VOK_MAIN_STACK_GROWS;

// The stack from `top` down `bytes` further, once the main thread may grow it that far; nothing
// when the caller is not the main thread, the limit cannot be raised, or the system's main stack
// does not grow so. A limit raised stays raised, for the rest of the process and the processes
// it starts.
std::optional<StackBounds> roomy_main_stack(std::uintptr_t top, std::size_t bytes);

}  // namespace vok::platform
