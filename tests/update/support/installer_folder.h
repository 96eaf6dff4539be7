// The system's temporary folder, as the workbench sees it, is a folder of the test's own while
// this object lives (TMPDIR points at it), so a test sees every installer file made and none is
// left behind.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

namespace vok::testing {

class InstallerFolder {
  public:
    InstallerFolder() : had_(qEnvironmentVariableIsSet("TMPDIR")), previous_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", folder_.path().toLocal8Bit());
    }
    ~InstallerFolder() {
        if (had_) {
            qputenv("TMPDIR", previous_);
        } else {
            qunsetenv("TMPDIR");
        }
    }
    InstallerFolder(const InstallerFolder&) = delete;
    InstallerFolder& operator=(const InstallerFolder&) = delete;

    QString path() const { return folder_.path(); }
    QStringList entries() const {
        return QDir(folder_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

  private:
    QTemporaryDir folder_;
    bool had_;
    QByteArray previous_;
};

}  // namespace vok::testing
