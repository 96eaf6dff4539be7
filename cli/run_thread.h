// Where the console runs a program: with the core's roomy stack (vok/threads.h), Ctrl+C
// delivered to the thread that runs it.
#pragma once

#include <functional>

namespace vok::cli {

// Runs `work` with a 64 MiB stack and waits for it: on this, the main, thread when its stack may
// grow so far, else on a new thread. Ctrl+C is delivered to the thread that runs it, so a read it
// is blocked in returns at once. Falls back to the calling thread as it is when neither can be
// had.
void run_with_roomy_stack(const std::function<void()>& work);

}  // namespace vok::cli
