#include "vok/run_mutex.h"

namespace vok {

bool RunMutex::held_here() const {
    return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void RunMutex::become_owner() {
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    depth_ = 1;
}

void RunMutex::lock() {
    if (held_here()) {
        ++depth_;
        return;
    }
    const std::uint32_t ticket = next_ticket_.fetch_add(1);
    for (std::uint32_t served = now_serving_.load(); served != ticket; served = now_serving_.load())
        now_serving_.wait(served);
    become_owner();
}

bool RunMutex::try_lock() {
    if (held_here()) {
        ++depth_;
        return true;
    }
    std::uint32_t free_ticket = now_serving_.load();
    if (!next_ticket_.compare_exchange_strong(free_ticket, free_ticket + 1)) return false;
    become_owner();
    return true;
}

// Sequentially consistent: a thread that takes a ticket after this reads the next ticket must
// also see the new served ticket, so skipping the wake-up loses no one.
void RunMutex::unlock() {
    if (--depth_ > 0) return;
    owner_.store(std::thread::id{}, std::memory_order_relaxed);
    const std::uint32_t served = now_serving_.fetch_add(1) + 1;
    if (next_ticket_.load() != served) now_serving_.notify_all();
}

std::uint32_t RunMutex::queued() const {
    return next_ticket_.load() - now_serving_.load();
}

}  // namespace vok
