#include "run/workers.h"

#include <condition_variable>
#include <mutex>

#include "vok/threads.h"

namespace vok::run::workers {

namespace {

struct Count {
    std::mutex mutex;  // guards `live`
    std::condition_variable changed;
    int live = 0;
};

// Never destroyed: a worker may still finish while the process ends.
Count& count() {
    static auto* state = new Count;
    return *state;
}

void finished(Count& c) {
    std::lock_guard lock(c.mutex);
    --c.live;
    c.changed.notify_all();
}

}  // namespace

bool start(std::function<void()> work) {
    Count& c = count();
    {
        std::lock_guard lock(c.mutex);
        ++c.live;
    }
    // The console's roomy stack, so a program nests as deep here as in `vok run`.
    const bool started = vok::start_roomy_thread([work = std::move(work), &c]() mutable {
        work();
        work = nullptr;  // what it held goes before the count says this thread is done
        finished(c);
    });
    // No thread could be made (the process is out of threads or memory): nothing to count.
    if (!started) finished(c);
    return started;
}

int running() {
    Count& c = count();
    std::lock_guard lock(c.mutex);
    return c.live;
}

bool wait_idle(std::chrono::milliseconds limit) {
    Count& c = count();
    std::unique_lock lock(c.mutex);
    return c.changed.wait_for(lock, limit, [&c] { return c.live == 0; });
}

}  // namespace vok::run::workers
