#include "audio/music.h"

#include <QCoreApplication>

#include "audio/music_commands.h"
#include "audio/music_files.h"

namespace vok::audio {

Music::Music() : Music(make_music_device(), QCoreApplication::applicationDirPath()) {}

Music::Music(std::unique_ptr<MusicDevice> device, QString app_folder)
    : device_(std::move(device)), app_folder_(std::move(app_folder)) {}

std::optional<QString> Music::play_music(const MusicCommand& command,
                                         const QString& program_folder) {
    QString path;
    if (command.action == MusicAction::play) {
        if (command.file.empty()) return std::nullopt;
        const QString file = QString::fromStdString(command.file);
        path = find_music_file(file, program_folder, app_folder_);
        if (path.isEmpty()) return missing_music_message(file);
    }
    const QStringList commands = mci_commands(command, path);
    const std::lock_guard lock(sending_);
    for (const QString& line : commands)
        device_->send(line);
    return std::nullopt;
}

}  // namespace vok::audio
