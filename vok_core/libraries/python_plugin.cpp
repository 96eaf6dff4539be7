#include "libraries/python_plugin.h"

#include "libraries/python_search.h"
#include "platform/shared_library.h"

namespace vok::python {

namespace {

// Looked for only in the folders the core came from, never in a host's library folders or the
// working folder: loading code from there would run whatever a program's folder holds.
PluginEntry open_plugin() {
    for (const std::filesystem::path& folder : core_folders()) {
        void* plugin = platform::open_shared_library(folder / VOK_PYTHON_PLUGIN);
        if (!plugin) continue;
        if (void* entry = platform::find_symbol(plugin, PLUGIN_ENTRY))
            return reinterpret_cast<PluginEntry>(entry);
    }
    return nullptr;
}

}  // namespace

bool load_python_library(const std::string& name, std::span<const std::filesystem::path> folders) {
    static const PluginEntry entry = open_plugin();  // the plugin stays loaded for good
    return entry && entry(name.c_str(), folders.data(), folders.size());
}

}  // namespace vok::python
