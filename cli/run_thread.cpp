/*
 * Runs a callable on a second thread while the caller waits, with SIGINT blocked in the caller and
 * unblocked in the new thread so that the signal lands there.
 */
#include "run_thread.h"

#include <pthread.h>

#include <csignal>

namespace vok::cli {

namespace {
constexpr std::size_t STACK_SIZE = 64u << 20;

extern "C" void* thread_main(void* arg) {
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
}
}  // namespace

void run_on_roomy_thread(const std::function<void()>& work) {
    sigset_t interrupt, previous;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, &previous);  // the new thread inherits this mask

    pthread_attr_t attr;
    pthread_t thread;
    bool started =
        pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, STACK_SIZE) == 0 &&
        pthread_create(&thread, &attr, thread_main, const_cast<std::function<void()>*>(&work)) == 0;
    pthread_attr_destroy(&attr);
    // The thread holds only the address of `work`, so the caller must stay here until it ends.
    if (started) pthread_join(thread, nullptr);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // Reached with the caller's own signal mask restored.
    if (!started) work();
}

}  // namespace vok::cli
