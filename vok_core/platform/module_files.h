// Which files the running code came from: the program's own file and the file (the program or
// a shared library) that holds a given function or object. The search for statement libraries
// and for the Python plugin starts from these folders.
#pragma once

#include <filesystem>
#include <optional>

namespace vok::platform {

// The running program's file; nothing when the system does not tell.
std::optional<std::filesystem::path> executable_file();

// The file holding `address`, as the system's loader names it: on Linux the name the file was
// opened by (possibly relative to the working directory, links unresolved), on Windows its full
// path. Nothing when it is unknown, as for a program started through PATH, whose name then has
// no folder.
std::optional<std::filesystem::path> file_containing(const void* address);

}  // namespace vok::platform
