// Threads with a roomy stack, for running programs and handlers.
//
// Deeply nested programs (recursive functions, long chains of calls) should meet the core's own
// friendly limit on nesting, which it measures against the stack it runs on, rather than the
// system's default thread stack (8 MiB on Linux, 1 MiB on Windows) or the shell's `ulimit -s`.
// Every host starts its runs and handlers through these, so a program nests equally deep
// everywhere. The stack is reserved address space; only the pages a run touches take memory.
//
// `work` must not throw: what escapes it ends the process, as with `std::thread`.
#pragma once

#include <cstddef>
#include <functional>

namespace vok {

inline constexpr std::size_t ROOMY_STACK_BYTES = std::size_t{64} << 20;

// Starts `work` on a new detached thread with a roomy stack. False when no thread could be
// made; `work` then never runs, so a caller can keep an exact count of live threads.
[[nodiscard]] bool start_roomy_thread(std::function<void()> work);

// Runs `work` on a new thread with a roomy stack and waits for it to end. False when no thread
// could be made; `work` then has not run.
[[nodiscard]] bool run_on_roomy_thread(const std::function<void()>& work);

// Runs `work` with a roomy stack and waits for it to end: on the calling thread when that is the
// process's main thread and the system lets its stack grow so far (on Linux the soft stack limit
// is raised for it, for the rest of the process and what it starts), else on a new roomy thread.
// A host whose run is all its main thread does starts faster so. False when neither could be
// had; `work` then has not run.
[[nodiscard]] bool run_with_roomy_stack(const std::function<void()>& work);

}  // namespace vok
