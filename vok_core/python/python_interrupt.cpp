#include "python/python_interrupt.h"

#include <Python.h>
#include <pybind11/pybind11.h>
#include <pythread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vok::python {

namespace {

namespace py = pybind11;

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

constexpr double SLEEP_SLICE_SECONDS = 0.01;  // how soon a sleeping library wakes

// Python's own time.sleep. Never freed: Python is never finalized.
py::object* python_sleep = nullptr;

// Whether the innermost watched call on `thread` had its exception raised; nothing when the
// thread runs no watched call.
std::optional<bool> raised_in(unsigned long thread) {
    Watchlist& w = watchlist();
    std::lock_guard lock(w.mutex);
    const auto mine = std::find_if(w.calls.rbegin(), w.calls.rend(),
                                   [&](const Watched& c) { return c.thread == thread; });
    if (mine == w.calls.rend()) return std::nullopt;
    return mine->raised;
}

double sleep_length(py::handle seconds) {
    const double length = PyFloat_AsDouble(seconds.ptr());
    if (length == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    if (std::isnan(length)) throw py::value_error("Invalid value NaN (not a number)");
    if (length < 0) throw py::value_error("sleep length must be non-negative");
    return length;
}

// time.sleep, waking when the watcher raises KeyboardInterrupt in the sleeping thread: the
// exception surfaces as the sleep returns. One interrupt, one exception, as with Python's own
// Ctrl+C: a library that catches it and sleeps again sleeps in full.
void interruptible_sleep(py::handle seconds) {
    const unsigned long thread = PyThread_get_thread_ident();
    const std::optional<bool> raised = raised_in(thread);
    if (!raised || *raised) {
        (*python_sleep)(seconds);
        return;
    }
    const double length = sleep_length(seconds);
    py::gil_scoped_release released;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (raised_in(thread) == false) {
        const double left = length - std::chrono::duration<double>(Clock::now() - start).count();
        if (left <= 0) return;
        std::this_thread::sleep_for(
            std::chrono::duration<double>(std::min(left, SLEEP_SLICE_SECONDS)));
    }
}

}  // namespace

void make_sleep_interruptible() {
    if (python_sleep) return;
    py::module_ time = py::module_::import("time");
    python_sleep = new py::object(time.attr("sleep"));
    time.attr("sleep") =
        py::cpp_function(interruptible_sleep, py::name("sleep"), py::arg("secs"),
                         "sleep(seconds)\n\nDelay execution for a given number of seconds.");
}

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
