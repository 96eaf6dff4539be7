// The music device's command strings read back into what they ask for, for the devices that
// carry them out themselves (Qt Multimedia), where the system has no multimedia interface.
#pragma once

#include <QString>
#include <optional>

namespace vok::audio {

struct MciCommand {
    enum class Kind { close, open, play, volume, speed, pause };
    Kind kind = Kind::close;
    QString path;   // open: the file
    int value = 0;  // volume: 0..1000; speed: 1000 is normal
    bool operator==(const MciCommand&) const = default;
};

// The command, or none for a string that is not one of the music commands for the "vok_mus"
// alias. Keywords are read in any case, as the multimedia interface reads them.
std::optional<MciCommand> parse_mci_command(const QString& text);

}  // namespace vok::audio
