#include "vok/threads.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <pthread.h>
#endif

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

#include "interpreter/stack_guard.h"
#include "platform/main_stack.h"

namespace vok {

namespace {

using Work = std::function<void()>;

void run_work(const Work& work) noexcept {
    try {
        work();
    } catch (...) {
        std::terminate();
    }
}

}  // namespace

#ifdef _WIN32

namespace {

unsigned __stdcall run_owned(void* arg) {
    run_work(*std::unique_ptr<Work>(static_cast<Work*>(arg)));
    return 0;
}

unsigned __stdcall run_borrowed(void* arg) {
    run_work(*static_cast<const Work*>(arg));
    return 0;
}

// The handle of a new thread running `entry(arg)`, or null. The size is a reservation, not a
// commitment, as the main thread's stack is.
HANDLE start(unsigned(__stdcall* entry)(void*), void* arg) {
    const auto handle = _beginthreadex(nullptr, static_cast<unsigned>(ROOMY_STACK_BYTES), entry,
                                       arg, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

bool start_roomy_thread(Work work) {
    auto owned = std::make_unique<Work>(std::move(work));
    const HANDLE thread = start(run_owned, owned.get());
    if (!thread) return false;
    owned.release();  // the thread deletes it
    CloseHandle(thread);
    return true;
}

bool run_on_roomy_thread(const Work& work) {
    const HANDLE thread = start(run_borrowed, const_cast<Work*>(&work));
    if (!thread) return false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return true;
}

#else

namespace {

extern "C" void* run_owned(void* arg) {
    run_work(*std::unique_ptr<Work>(static_cast<Work*>(arg)));
    return nullptr;
}

extern "C" void* run_borrowed(void* arg) {
    run_work(*static_cast<const Work*>(arg));
    return nullptr;
}

// Starts `entry(arg)` on a new thread with the roomy stack; false when none could be made.
bool start(pthread_t& thread, void* (*entry)(void*), void* arg) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    const bool started = pthread_attr_setstacksize(&attr, ROOMY_STACK_BYTES) == 0 &&
                         pthread_create(&thread, &attr, entry, arg) == 0;
    pthread_attr_destroy(&attr);
    return started;
}

}  // namespace

bool start_roomy_thread(Work work) {
    auto owned = std::make_unique<Work>(std::move(work));
    pthread_t thread;
    if (!start(thread, run_owned, owned.get())) return false;
    owned.release();  // the thread deletes it
    pthread_detach(thread);
    return true;
}

bool run_on_roomy_thread(const Work& work) {
    pthread_t thread;
    if (!start(thread, run_borrowed, const_cast<Work*>(&work))) return false;
    pthread_join(thread, nullptr);
    return true;
}

#endif

bool run_with_roomy_stack(const Work& work) {
    const char here = 0;  // the stack's top, as far as `work` is concerned
    const auto top = reinterpret_cast<std::uintptr_t>(&here);
    const std::optional<platform::StackBounds> roomy =
        platform::roomy_main_stack(top, ROOMY_STACK_BYTES);
    if (!roomy) return run_on_roomy_thread(work);
    {
        const platform::KnownStackBounds known(*roomy);
        detail::forget_stack_limit();  // the checks measure against the roomy stack
        run_work(work);
    }
    detail::forget_stack_limit();
    return true;
}

}  // namespace vok
