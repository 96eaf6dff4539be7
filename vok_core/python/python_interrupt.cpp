#include "python/python_interrupt.h"

#include <Python.h>
#include <pythread.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace vok::python {

namespace {

struct Watched {
    const std::atomic<bool>* flag;
    unsigned long thread;
    bool raised;
};

// Lock order: the GIL first, then this mutex.
struct Watchlist {
    std::mutex mutex;
    std::vector<Watched> calls;
    bool watcher_started = false;
};

Watchlist& watchlist() {
    static Watchlist* list = new Watchlist();  // the watcher thread outlives static destructors
    return *list;
}

bool any_to_raise(Watchlist& w) {
    std::lock_guard lock(w.mutex);
    return std::any_of(w.calls.begin(), w.calls.end(),
                       [](const Watched& c) { return !c.raised && c.flag->load(); });
}

// Raises under the GIL, so that the call still runs Python when the exception is set.
void raise_in_interrupted_calls(Watchlist& w) {
    const PyGILState_STATE gil = PyGILState_Ensure();
    {
        std::lock_guard lock(w.mutex);
        for (Watched& c : w.calls)
            if (!c.raised && c.flag->load()) {
                PyThreadState_SetAsyncExc(c.thread, PyExc_KeyboardInterrupt);
                c.raised = true;
            }
    }
    PyGILState_Release(gil);
}

void watch_forever() {
    Watchlist& w = watchlist();
    while (true) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (any_to_raise(w)) raise_in_interrupted_calls(w);
    }
}

}  // namespace

InterruptWatch::InterruptWatch(const std::atomic<bool>* flag)
    : flag_(flag), thread_(PyThread_get_thread_ident()) {
    if (!flag_) return;
    Watchlist& w = watchlist();
    std::lock_guard lock(w.mutex);
    w.calls.push_back({flag_, thread_, false});
    if (!w.watcher_started) {
        w.watcher_started = true;
        std::thread(watch_forever).detach();
    }
}

InterruptWatch::~InterruptWatch() {
    if (!flag_) return;
    Watchlist& w = watchlist();
    std::lock_guard lock(w.mutex);
    const auto mine = std::find_if(w.calls.rbegin(), w.calls.rend(), [&](const Watched& c) {
        return c.flag == flag_ && c.thread == thread_;
    });
    if (mine == w.calls.rend()) return;
    // An exception raised just as the call returned must not hit the thread's next Python code.
    if (mine->raised) PyThreadState_SetAsyncExc(thread_, nullptr);
    w.calls.erase(std::next(mine).base());
}

}  // namespace vok::python
