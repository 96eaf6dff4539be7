#include "update/installer_launch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

namespace vok::update {

QString _install_dir() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

std::optional<QString> launch_installer(const QString& installer, const QString& install_dir) {
#ifndef Q_OS_WIN
    QFile file(installer);
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return file.errorString();
#endif
    QProcess process;
    process.setProgram(installer);
    process.setArguments({QStringLiteral("/UPDATE=") + install_dir});
    process.setWorkingDirectory(QFileInfo(installer).absolutePath());
    if (!process.startDetached()) return process.errorString();
    return std::nullopt;
}

void close_workbench(QWidget& window) {
    window.close();
    QCoreApplication::exit(0);
}

}  // namespace vok::update
