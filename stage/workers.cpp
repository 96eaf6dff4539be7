#include "stage/workers.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vok::stage::workers {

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

}  // namespace

void start(std::function<void()> work) {
    Count& c = count();
    {
        std::lock_guard lock(c.mutex);
        ++c.live;
    }
    std::thread([work = std::move(work), &c]() mutable {
        work();
        work = nullptr;  // what it held goes before the count says this thread is done
        std::lock_guard lock(c.mutex);
        --c.live;
        c.changed.notify_all();
    }).detach();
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

}  // namespace vok::stage::workers
