// The loader of user statement libraries written in Python, which the registry asks when a
// program imports a library that is not registered yet.
//
// It looks in this order and stops at the first library found: `lib/<name>.py`, else
// `lib/<name>.pyc`, in each base folder (python_search.h; the host's folders come first),
// loaded as module `vok_lib_<name>` (a file that fails while loading ends the whole search);
// then `lib.<name>` through Python's own import system (the base folders are on its search
// path, after the usual ones, in the order of this search); then the member `lib/<name>.pyc`,
// else `lib/<name>.py`, of each application archive, through a temporary file that is removed
// afterwards. The library found is registered with its `parse_line` and `execute`
// (python_contract.h).
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace vok::python {

// True when it found and registered the library `name` (lower case), searching the host's
// `folders` first. Starts the embedded interpreter on first use. Called under the registry
// lock; never throws. The plugin's entry (`vok_python_load_library`, python_plugin.h) calls it.
bool load_library(const std::string& name, std::span<const std::filesystem::path> folders);

}  // namespace vok::python
