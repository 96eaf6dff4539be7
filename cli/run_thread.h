// The console's run thread: the core's roomy-stack thread (vok/threads.h), with Ctrl+C
// delivered to it.
#pragma once

#include <functional>

namespace vok::cli {

// Runs `work` on a new thread with a 64 MiB stack and waits for it. Ctrl+C is delivered to
// that thread, so a read it is blocked in returns at once. Falls back to the calling thread
// when no thread can be made.
void run_on_roomy_thread(const std::function<void()>& work);

}  // namespace vok::cli
