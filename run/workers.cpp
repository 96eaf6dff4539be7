#include "run/workers.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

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
    try {
        std::thread([work = std::move(work), &c]() mutable {
            work();
            work = nullptr;  // what it held goes before the count says this thread is done
            finished(c);
        }).detach();
    } catch (const std::system_error&) {
        // No thread could be made (the process is out of threads or memory).
        finished(c);
        return false;
    }
    return true;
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
