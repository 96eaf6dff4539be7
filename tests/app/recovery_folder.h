// The recovery records the workbench keeps between starts, in Qt's test data folder while
// testing: each test starts without any, so no earlier test's text is offered to it.
#pragma once

#include <QDir>
#include <QStandardPaths>

#include "project/recovery.h"

namespace vok::testing {

inline void forget_recovery() {
    if (QStandardPaths::isTestModeEnabled())
        QDir(vok::project::Recovery::default_folder()).removeRecursively();
}

}  // namespace vok::testing
