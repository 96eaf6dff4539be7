// The music device where the system has no multimedia interface: the command strings go to a
// Qt Multimedia player on the interface thread.
//
// Music statements run on worker threads, and Qt's player must be used on the thread it lives
// on, so each command is posted to the interface thread's queue; commands sent one after the
// other are carried out in that order.
#pragma once

#include <QPointer>

#include "audio/music_device.h"
#include "audio/music_player.h"

namespace vok::audio {

class QtMusicDevice final : public MusicDevice {
  public:
    // Needs the application object; the player is handed to its thread.
    QtMusicDevice();
    ~QtMusicDevice() override;
    QtMusicDevice(const QtMusicDevice&) = delete;
    QtMusicDevice& operator=(const QtMusicDevice&) = delete;

    // Any thread. Strings that are no music command are dropped here.
    void send(const QString& command) override;

    // Interface thread only.
    const MusicPlayer* player() const { return player_; }

  private:
    // Set once here and never changed, so any thread may copy it; it turns null on the
    // interface thread when the player goes.
    const QPointer<MusicPlayer> player_;
};

}  // namespace vok::audio
