// Sending a file to the recycle bin (the freedesktop trash on Linux). The user was told that a
// deleted program can be brought back, so a file that cannot go to the bin stays where it is:
// only on Windows, where the shell itself cannot be reached, is it deleted for good.
#pragma once

#include <QString>
#include <optional>

namespace vok::project {

// Moves the file at `path` to the recycle bin, without asking; the failure's text when it
// could not (the file is then untouched).
std::optional<QString> _send_to_trash(const QString& path);

}  // namespace vok::project
