#include "audio/music_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <algorithm>

namespace vok::audio {

MusicPlayer::MusicPlayer() = default;
MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::make_player() {
    if (player_) return;
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
}

void MusicPlayer::carry_out(const MciCommand& command) {
    using Kind = MciCommand::Kind;
    // Before the first open there is no music for any other command to act on.
    if (!player_ && command.kind != Kind::open) return;
    make_player();
    switch (command.kind) {
        case Kind::close:
            close();
            return;
        case Kind::open:
            open(command.path);
            return;
        case Kind::play:
            if (open_) player_->play();
            return;
        case Kind::volume:
            if (open_) output_->setVolume(std::min(command.value, 1000) / 1000.0);
            return;
        case Kind::speed:
            if (open_ && command.value > 0) player_->setPlaybackRate(command.value / 1000.0);
            return;
        case Kind::pause:
            if (open_ && player_->playbackState() == QMediaPlayer::PlayingState) player_->pause();
            return;
    }
}

void MusicPlayer::open(const QString& path) {
    // The alias names one piece of music: opening it again without a close fails.
    if (open_) return;
    // Each opening starts at full volume and normal speed, whatever the music before had.
    output_->setVolume(1.0);
    player_->setPlaybackRate(1.0);
    player_->setSource(QUrl::fromLocalFile(path));
    open_ = true;
}

void MusicPlayer::close() {
    player_->stop();
    player_->setSource(QUrl());
    open_ = false;
}

}  // namespace vok::audio
