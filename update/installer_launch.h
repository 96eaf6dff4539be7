// Handing over to the installer: it is started as a process of its own that outlives the
// workbench, from the folder that holds it, with one argument naming the folder the running
// workbench was installed in, "/UPDATE={folder}". The argument is passed as one; where a
// command line has to be written out (Windows), Qt quotes it as a whole when it holds blanks.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace vok::update {

// The folder that holds the running workbench's program.
QString _install_dir();

// Starts `installer`; outside Windows it is first made executable, for its owner only. None
// when it started, otherwise the failure's text.
std::optional<QString> launch_installer(const QString& installer, const QString& install_dir);

// Ends the workbench once the installer runs: `window` closes and the event loop ends with
// status 0. Unsaved text is not saved.
void close_workbench(QWidget& window);

}  // namespace vok::update
