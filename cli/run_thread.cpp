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

// Blocks Ctrl+C here while the run's thread lets it in, so the signal lands on that thread.
void run_on_roomy_thread(const std::function<void()>& work) {
    const sigset_t interrupt = interrupt_only();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &interrupt, &previous);  // the new thread inherits this mask
    const bool started = vok::run_on_roomy_thread([&] {
        pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
        work();
    });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!started) work();
}

}  // namespace vok::cli
