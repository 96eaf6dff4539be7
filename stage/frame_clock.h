// What times glide frames: the interface thread's timers in the window, a clock the test moves
// by hand in tests.
#pragma once

#include <chrono>
#include <functional>

namespace vok::stage {

class FrameClock {
  public:
    virtual ~FrameClock() = default;
    // Runs `work` on the clock's thread once `delay` has passed; work scheduled for the same
    // moment runs in the order it was scheduled.
    virtual void after(std::chrono::milliseconds delay, std::function<void()> work) = 0;
};

}  // namespace vok::stage
