#include "libraries/python_plugin.h"

#include <dlfcn.h>

#include "libraries/python_search.h"

namespace vok::python {

namespace {

// Looked for only in the folders the core came from: loading code from a working folder
// would run whatever a program's folder holds.
PluginEntry open_plugin() {
    for (const std::filesystem::path& folder : core_folders()) {
        const std::filesystem::path file = folder / VOK_PYTHON_PLUGIN;
        // Global: Python's own extension modules find the interpreter's symbols there.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle) continue;
        if (auto entry = reinterpret_cast<PluginEntry>(dlsym(handle, PLUGIN_ENTRY))) return entry;
    }
    return nullptr;
}

}  // namespace

bool load_python_library(const std::string& name) {
    static const PluginEntry entry = open_plugin();  // the plugin stays loaded for good
    return entry && entry(name.c_str());
}

}  // namespace vok::python
