#include "run_thread.h"

#include <pthread.h>

#include <csignal>

#include "vok/threads.h"

namespace vok::cli {

namespace {

sigset_t interrupt_only() {
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    return interrupt;
}

}  // namespace

// Blocks Ctrl+C here while the thread that runs `work` lets it in, so the signal lands there
// when a thread of its own runs it.
void run_with_roomy_stack(const std::function<void()>& work) {
    const sigset_t interrupt = interrupt_only();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &interrupt, &previous);  // a new thread inherits this mask
    const bool ran = vok::run_with_roomy_stack([&] {
        pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
        work();
    });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!ran) work();
}

}  // namespace vok::cli
