// A music device that keeps every command string it is sent, from whatever thread.
#pragma once

#include <QStringList>
#include <mutex>

#include "audio/music_device.h"

namespace vok::testing {

class RecordingDevice final : public audio::MusicDevice {
  public:
    void send(const QString& command) override {
        const std::lock_guard lock(mutex_);
        sent_ << command;
    }
    QStringList sent() const {
        const std::lock_guard lock(mutex_);
        return sent_;
    }

  private:
    mutable std::mutex mutex_;
    QStringList sent_;  // guarded by mutex_
};

}  // namespace vok::testing
