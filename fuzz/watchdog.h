// A wall-clock budget for one run: the watchdog's thread raises the interrupt flag when the
// armed run is still going at its deadline. The core offers no count of executed statements,
// and loops nested in loops (each up to 10000 passes) can run for hours without printing, so
// time is the only bound that stops every program. An input that crashes after its deadline
// is therefore not reproducible; the budget is long next to a typical run (well under 1 ms).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class Watchdog {
  public:
    using Clock = std::chrono::steady_clock;

    Watchdog() {
        std::thread([this] { watch(); }).detach();
    }

    // Clears the flag and starts the budget; the flag is the run's interrupt.
    std::atomic<bool>& arm(Clock::duration budget) {
        std::lock_guard lock(mutex_);
        flag_ = false;
        deadline_ = Clock::now() + budget;
        armed_ = true;
        wake_.notify_one();
        return flag_;
    }

    void disarm() {
        std::lock_guard lock(mutex_);
        armed_ = false;
    }

  private:
    void watch() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!armed_) {
                wake_.wait(lock);
            } else if (Clock::now() >= deadline_) {
                flag_ = true;
                armed_ = false;
            } else {
                wake_.wait_until(lock, deadline_);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    Clock::time_point deadline_;
    bool armed_ = false;
    std::atomic<bool> flag_{false};
};
