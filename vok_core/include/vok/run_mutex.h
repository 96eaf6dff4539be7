// The run's lock: recursive, and fair to the threads that wait for it.
//
// A handler's thread takes the lock for every statement and lets go of it between them; the
// interface thread takes it every frame to draw a glide and test touches. A plain mutex lets
// the thread that just let go take it straight back, so a tight loop in a handler can keep a
// frame waiting for a long time. This lock hands itself to waiting threads in the order they
// came: each takes a ticket and waits until the tickets ahead of it have been served.
//
// It is recursive because a library's Python code that a view access sets off may use views
// again on the same thread. The owner's id and the depth tell a thread that holds the lock
// already; only the owner changes them while it holds the lock.
//
// Taking it when nobody else wants it costs one atomic add and letting go one atomic exchange
// and one load: the executor takes it for each statement. Waiting threads sleep on the served
// ticket (C++20 atomic wait), so a long hold costs them no processor time.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace vok {

class RunMutex {
  public:
    RunMutex() = default;
    RunMutex(const RunMutex&) = delete;
    RunMutex& operator=(const RunMutex&) = delete;

    // Takes the lock, after every thread that asked before; at once when this thread holds it.
    void lock();
    // Takes the lock only when nobody holds it or waits for it, or this thread holds it.
    bool try_lock();
    // Lets go of one level; the last lets the next waiting thread in. Owner only.
    void unlock();

    // How many threads hold the lock or wait for it, at one moment: for tests and measurements.
    std::uint32_t queued() const;

  private:
    bool held_here() const;
    void become_owner();

    std::atomic<std::uint32_t> next_ticket_{0};
    std::atomic<std::uint32_t> now_serving_{0};
    // Relaxed: a thread can only ever find its own id here while it holds the lock.
    std::atomic<std::thread::id> owner_{};
    std::uint32_t depth_ = 0;  // guarded by the lock itself
};

}  // namespace vok
