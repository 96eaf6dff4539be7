#include "stage/timer_clock.h"

#include <QTimer>

namespace vok::stage {

void TimerClock::after(std::chrono::milliseconds delay, std::function<void()> work) {
    // Precise timers: a coarse one may fire a 20 ms frame up to 5% early or late.
    QTimer::singleShot(delay, Qt::PreciseTimer, this, std::move(work));
}

}  // namespace vok::stage
