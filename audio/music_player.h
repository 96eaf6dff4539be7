// The music device's commands carried out with Qt Multimedia, as the Windows multimedia
// interface carries them out: one piece of music at a time, opened, played once from the
// start, paused; volume and speed act on the open music only, and a new open starts afresh.
//
// The player lives on the interface thread and is touched nowhere else; it is made at the
// first open, so a workbench whose programs play nothing never starts the media framework.
#pragma once

#include <QObject>
#include <memory>

#include "audio/mci_command.h"

class QAudioOutput;
class QMediaPlayer;

namespace vok::audio {

class MusicPlayer : public QObject {
    Q_OBJECT
  public:
    MusicPlayer();
    ~MusicPlayer() override;

    // A command that does not apply (a volume with no music open, say) does nothing.
    void carry_out(const MciCommand& command);

    // Null before the first open.
    const QMediaPlayer* media() const { return player_.get(); }
    const QAudioOutput* output() const { return output_.get(); }
    // Music is open: between an open and a close.
    bool is_open() const { return open_; }

  private:
    void make_player();
    void open(const QString& path);
    void close();

    // In this order, so that the player lets go of its output before the output goes.
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
    bool open_ = false;
};

}  // namespace vok::audio
