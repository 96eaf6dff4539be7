// Loading a shared library at run time and finding a function in it by name: how the core
// reaches the Python plugin, which only programs that import a user library load.
#pragma once

#include <filesystem>

// Marks a function of a plugin that the core finds by name with `find_symbol`; everything else
// in a plugin stays hidden.
#ifdef _WIN32
#define VOK_PLUGIN_EXPORT __declspec(dllexport)
#else
#define VOK_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

namespace vok::platform {

// The loaded library, or null when it cannot be loaded. It stays loaded for the process. On
// Linux its symbols become global, so that Python's own extension modules, which the plugin
// loads in turn, find the interpreter's symbols there.
void* open_shared_library(const std::filesystem::path& file);

// The address of the function `name` in a library `open_shared_library` gave, or null.
void* find_symbol(void* library, const char* name);

}  // namespace vok::platform
