#include "audio/music_commands.h"

#include <algorithm>
#include <cmath>

namespace vok::audio {

namespace {

QStringList play_commands(const QString& path) {
    // Closing first ends any earlier music; it fails harmlessly when none is open.
    return {QStringLiteral("close ") + MUSIC_ALIAS,
            QStringLiteral("open \"%1\" alias ").arg(path) + MUSIC_ALIAS,
            QStringLiteral("play ") + MUSIC_ALIAS};
}

QString volume_command(std::optional<double> value) {
    // Not a number counts as none, so that nothing undefined reaches the conversion.
    const double asked = value && !std::isnan(*value) ? std::trunc(*value) : 100.0;
    const int volume = static_cast<int>(std::clamp(asked, 0.0, 100.0));
    return QStringLiteral("setaudio %1 volume to %2").arg(MUSIC_ALIAS).arg(volume * 10);
}

QStringList speed_commands(std::optional<double> value) {
    const double speed = value && !std::isnan(*value) ? *value : 1.0;
    // An endless speed has no whole part to send.
    if (speed <= 0 || !std::isfinite(speed * 1000)) return {};
    return {QStringLiteral("set %1 speed to %2")
                .arg(MUSIC_ALIAS, QString::number(std::trunc(speed * 1000), 'f', 0))};
}

}  // namespace

QStringList mci_commands(const MusicCommand& command, const QString& path) {
    switch (command.action) {
        case MusicAction::play:
            if (command.file.empty() || path.isEmpty()) return {};
            return play_commands(path);
        case MusicAction::volume:
            return {volume_command(command.value)};
        case MusicAction::speed:
            return speed_commands(command.value);
        case MusicAction::die:
            // Paused, not closed: the next play opens a new file anyway.
            return {QStringLiteral("pause ") + MUSIC_ALIAS};
    }
    return {};
}

}  // namespace vok::audio
