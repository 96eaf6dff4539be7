// The workbench's side of a program's music statements: finding the file a play names and
// sending the statement's commands to the music device.
//
// Music statements run on the worker thread of a program run or of a click or touch handler,
// and touch handlers may run beside the others, so `play_music` may be called from several
// threads at once; the commands of one statement reach the device together.
#pragma once

#include <QString>
#include <memory>
#include <mutex>
#include <optional>

#include "audio/music_device.h"
#include "vok/host.h"

namespace vok::audio {

class Music {
  public:
    // The system's device, and the folder of the workbench's own program; make it on the
    // interface thread.
    Music();
    // `app_folder` is searched for music after the open program's folder.
    Music(std::unique_ptr<MusicDevice> device, QString app_folder);

    // Carries out one music statement, from any thread. `program_folder` is the folder of the
    // open program file, or empty when none is open. Returns the line to show in the error
    // tone when the file of a play is nowhere; the music playing then goes on.
    std::optional<QString> play_music(const MusicCommand& command, const QString& program_folder);

  private:
    const std::unique_ptr<MusicDevice> device_;
    const QString app_folder_;
    std::mutex sending_;  // held while one statement's commands go out
};

}  // namespace vok::audio
