// The workbench's background threads (program runs, handlers). They are detached: closing the
// window never waits on a program, however long it runs. They are counted, so the process can
// tell at its end whether any still works and then end without tearing down under it.
#pragma once

#include <chrono>
#include <functional>

namespace vok::run::workers {

// Runs `work` on a new detached thread with the console's roomy stack, counted while it runs.
// `work` must not throw. False, with nothing counted and `work` not run, when no thread could be
// made.
bool start(std::function<void()> work);

// How many started threads have not yet finished.
int running();

// Waits at most `limit` for every counted thread to finish; true when none is left.
bool wait_idle(std::chrono::milliseconds limit);

}  // namespace vok::run::workers
