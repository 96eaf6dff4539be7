#include "audio/music_device.h"

#ifdef Q_OS_WIN
#include "audio/platform/mci_send.h"
#else
#include "audio/qt_music_device.h"
#endif

namespace vok::audio {

#ifdef Q_OS_WIN
namespace {

// The multimedia interface takes the strings as they are, on the thread that sends them.
class MciDevice final : public MusicDevice {
  public:
    void send(const QString& command) override { mci_send(command.toStdWString()); }
};

}  // namespace
#endif

std::unique_ptr<MusicDevice> make_music_device() {
#ifdef Q_OS_WIN
    return std::make_unique<MciDevice>();
#else
    return std::make_unique<QtMusicDevice>();
#endif
}

}  // namespace vok::audio
