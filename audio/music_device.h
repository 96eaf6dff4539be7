// The one music device of the workbench, as a sink of command strings.
#pragma once

#include <QString>
#include <memory>

namespace vok::audio {

class MusicDevice {
  public:
    virtual ~MusicDevice() = default;
    // Carries out one command string, from any thread. What fails is ignored: a music statement
    // never stops a program.
    virtual void send(const QString& command) = 0;
};

// The system's device: the Windows multimedia interface there, Qt Multimedia elsewhere. Make it
// on the interface thread, before any thread sends to it.
std::unique_ptr<MusicDevice> make_music_device();

}  // namespace vok::audio
