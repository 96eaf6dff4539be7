#include "project/app_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace vok::project {

QString application_folder() {
    return QCoreApplication::applicationDirPath();
}

namespace {

// Tried, not read from the folder's permissions: on Windows those say little about whether a
// program may write into its own installation folder.
bool takes_new_files(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vok_probe_XXXXXX")));
    return probe.open();
}

}  // namespace

QString _pinned_path() {
    // The list is rewritten through a new file beside it, so the folder must take new files.
    QString folder = application_folder();
    if (!takes_new_files(folder)) {
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(folder);
    }
    return QDir(folder).filePath(QStringLiteral(".vok_pinned.txt"));
}

}  // namespace vok::project
