#include "project/app_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vok::project {

QString application_folder() {
    return QCoreApplication::applicationDirPath();
}

QString _pinned_path() {
    QString folder = application_folder();
    if (!QFileInfo(folder).isWritable()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(folder);
    }
    return QDir(folder).filePath(QStringLiteral(".vok_pinned.txt"));
}

}  // namespace vok::project
