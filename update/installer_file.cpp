#include "update/installer_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace vok::update {

namespace {

// Names are random, so a taken one is all but impossible; a few tries are plenty.
constexpr int TRIES = 8;

QString fresh_name() {
    const quint64 random = QRandomGenerator::system()->generate64();
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("vok-update-%1.exe").arg(random, 16, 16, QChar(u'0')));
}

bool taken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

std::variant<std::unique_ptr<QFile>, QString> create_installer_file() {
    QString failure;
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        auto file = std::make_unique<QFile>(fresh_name());
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFile::ReadOwner | QFile::WriteOwner))
            return file;
        failure = QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(file->fileName()),
                                               file->errorString());
        if (!taken(file->fileName())) break;
    }
    return failure;
}

}  // namespace vok::update
