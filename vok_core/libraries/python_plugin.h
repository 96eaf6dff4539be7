// The Python bridge is a plugin: a shared module next to the program, loaded on the first
// import of a user library. A program that never imports one never loads libpython, which
// would otherwise cost every start several milliseconds of loading and relocation.
//
// The plugin calls back into the core, so a program hosting the core links all of it and
// exports its symbols (the `vok_host` target).
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

namespace vok::python {

// The plugin's entry, a C function: true when it found and registered the library `name`,
// searching the host's `count` folders at `folders` first. Core and plugin are built together,
// so they share the layout of a path.
using PluginEntry = bool (*)(const char* name, const std::filesystem::path* folders,
                             std::size_t count);
inline constexpr const char* PLUGIN_ENTRY = "vok_python_load_library";

// The registry's loader of user libraries: loads the plugin once, then asks it. False when
// the plugin cannot be loaded here, as for a library that does not exist.
bool load_python_library(const std::string& name, std::span<const std::filesystem::path> folders);

}  // namespace vok::python
