// Glide frames on the interface thread's timers. Work still waiting when the clock goes (the
// window closes) is dropped with it.
#pragma once

#include <QObject>

#include "stage/frame_clock.h"

namespace vok::stage {

class TimerClock : public QObject, public FrameClock {
    Q_OBJECT
  public:
    using QObject::QObject;
    void after(std::chrono::milliseconds delay, std::function<void()> work) override;
};

}  // namespace vok::stage
