#include "audio/music_files.h"

#include <QDir>
#include <QFileInfo>

namespace vok::audio {

QString find_music_file(const QString& file, const QString& program_folder,
                        const QString& app_folder) {
    // No file name holds a NUL; the system would read only the part before it.
    if (file.isEmpty() || file.contains(QChar(u'\0'))) return {};
    const QString places[] = {
        program_folder.isEmpty() ? file : QDir(program_folder).filePath(file),
        QDir(app_folder).filePath(file),
        file,
    };
    for (const QString& place : places) {
        const QFileInfo info(place);
        if (info.isFile())
            return QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
    }
    return {};
}

QString missing_music_message(const QString& file) {
    return QStringLiteral("🔊 找不到音乐文件: %1（放在 .okv 同目录或 VOK 目录）").arg(file);
}

}  // namespace vok::audio
