// The file a downloaded installer is written to: new, in the system's temporary folder, with a
// unique name ending in ".exe". It is created exclusively, so the open fails if anything at all
// (a file, a folder, a link) already has the name, and no other process can have prepared what
// is later started; only its owner may read and write it.
#pragma once

#include <QFile>
#include <QString>
#include <memory>
#include <variant>

namespace vok::update {

// The open, empty file, or the failure's text.
std::variant<std::unique_ptr<QFile>, QString> create_installer_file();

}  // namespace vok::update
