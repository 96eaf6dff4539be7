// Wall-clock bounds for one input, kept by a thread of their own.
//
// The interrupt: the watchdog raises the armed run's interrupt flag at its deadline. The core
// offers no count of executed statements, and loops nested in loops (each up to 10000 passes)
// can run for hours without printing, so time is the only bound that stops every program. An
// input that crashes after its deadline is therefore not reproducible; the budget is long next
// to a typical run (well under 1 ms).
//
// The time per byte: reading an input costs time linear in its length, so an input that takes
// longer than a fixed part plus a part per byte (`linear_budget`) has met something that is
// not linear (a pattern that backtracks, a scan started again and again). The watchdog then
// ends the process with abort(), which libFuzzer records as a crash with the input that caused
// it. The fixed part covers the patterns compiled on their first use and a sanitizer's slower
// start; it is far below libFuzzer's own -timeout, which only notices an input that hangs.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

class Watchdog {
  public:
    using Clock = std::chrono::steady_clock;

    static constexpr auto BUDGET_FIXED = std::chrono::milliseconds(250);
    static constexpr auto BUDGET_PER_BYTE = std::chrono::microseconds(25);

    // What an input of `size` bytes may take at most.
    static Clock::duration linear_budget(std::size_t size) {
        return BUDGET_FIXED + BUDGET_PER_BYTE * static_cast<long long>(size);
    }

    Watchdog() {
        std::thread([this] { watch(); }).detach();
    }

    // Clears the flag and starts the budget; the flag is the run's interrupt.
    std::atomic<bool>& arm(Clock::duration budget) {
        std::lock_guard lock(mutex_);
        flag_ = false;
        interrupt_at_ = Clock::now() + budget;
        interrupt_armed_ = true;
        wake_.notify_one();
        return flag_;
    }

    // Ends the process when the input of `size` bytes now being read is still being read after
    // its linear budget and `more`.
    void arm_linear(std::size_t size, Clock::duration more = {}) {
        std::lock_guard lock(mutex_);
        size_ = size;
        budget_ = linear_budget(size) + more;
        abort_at_ = Clock::now() + budget_;
        abort_armed_ = true;
        wake_.notify_one();
    }

    void disarm() {
        std::lock_guard lock(mutex_);
        interrupt_armed_ = false;
        abort_armed_ = false;
    }

  private:
    void watch() {
        std::unique_lock lock(mutex_);
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (interrupt_armed_ && now >= interrupt_at_) {
                flag_ = true;
                interrupt_armed_ = false;
            }
            if (abort_armed_ && now >= abort_at_) too_slow();
            if (!interrupt_armed_ && !abort_armed_) {
                wake_.wait(lock);
            } else {
                const Clock::time_point max = Clock::time_point::max();
                wake_.wait_until(lock, std::min(interrupt_armed_ ? interrupt_at_ : max,
                                                abort_armed_ ? abort_at_ : max));
            }
        }
    }

    [[noreturn]] void too_slow() const {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(budget_).count();
        std::fprintf(stderr,
                     "watchdog: an input of %zu bytes took longer than %lld ms, its linear "
                     "budget: some part of reading it is slower than linear\n",
                     size_, static_cast<long long>(ms));
        std::abort();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    Clock::time_point interrupt_at_;
    Clock::time_point abort_at_;
    Clock::duration budget_{};
    std::size_t size_ = 0;
    bool interrupt_armed_ = false;
    bool abort_armed_ = false;
    std::atomic<bool> flag_{false};
};

// The first input of a process goes unwatched: it compiles the patterns and warms the
// sanitizers' shadow memory.
inline bool warmed_up() {
    static bool warm = false;
    return std::exchange(warm, true);
}

// Holds one input to its linear budget while it lives.
class LinearBudget {
  public:
    explicit LinearBudget(std::size_t size) {
        static Watchdog& watchdog = *new Watchdog;
        if (warmed_up()) {
            watchdog_ = &watchdog;
            watchdog_->arm_linear(size);
        }
    }
    ~LinearBudget() {
        if (watchdog_) watchdog_->disarm();
    }
    LinearBudget(const LinearBudget&) = delete;
    LinearBudget& operator=(const LinearBudget&) = delete;

  private:
    Watchdog* watchdog_ = nullptr;
};
