// A frame clock that the test moves by hand: nothing happens until the test says time passed.
#pragma once

#include <chrono>
#include <functional>
#include <map>

#include "stage/frame_clock.h"

namespace vok::testing {

class ManualClock : public stage::FrameClock {
  public:
    using ms = std::chrono::milliseconds;

    void after(ms delay, std::function<void()> work) override {
        due_.emplace(now_ + delay, std::move(work));  // equal times keep their order
    }
    // Runs, in time order, everything due within `by`, including work that this work schedules.
    void advance(ms by) {
        const ms until = now_ + by;
        while (!due_.empty() && due_.begin()->first <= until) {
            auto next = due_.begin();
            now_ = next->first;
            std::function<void()> work = std::move(next->second);
            due_.erase(next);
            work();
        }
        now_ = until;
    }
    ms now() const { return now_; }
    bool idle() const { return due_.empty(); }

  private:
    ms now_{0};
    std::multimap<ms, std::function<void()>> due_;
};

}  // namespace vok::testing
