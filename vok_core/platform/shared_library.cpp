#include "platform/shared_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vok::platform {

#ifdef _WIN32

// The libraries the plugin needs (the Python DLL) are looked for in the plugin's own folder
// first, not only beside the program.
void* open_shared_library(const std::filesystem::path& file) {
    return LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void* find_symbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

#else

void* open_shared_library(const std::filesystem::path& file) {
    return dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
}

void* find_symbol(void* library, const char* name) {
    return dlsym(library, name);
}

#endif

}  // namespace vok::platform
