// Where user statement libraries are looked for: the base folders and the application archives.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vok::python {

struct SearchPlaces {
    // In search order, without repeats: the folders the host named, the folder the core was
    // loaded from, the folder of the core's own file (symbolic links resolved), the executable's
    // folder, the working directory.
    std::vector<std::filesystem::path> bases;
    // Application archives of a mobile build that exist here, in the order they are tried.
    std::vector<std::filesystem::path> archives;
};

// `host_folders`: folders a host names for its programs' libraries, searched first in their
// order; a relative one is taken from the working directory.
SearchPlaces library_search_places(std::span<const std::filesystem::path> host_folders = {});

// The folders the core's own code was loaded from, in search order without repeats: the core's
// file as loaded, the same with links resolved, the executable's folder. Never the working
// directory: code is loaded from here, and a working folder is anybody's.
std::vector<std::filesystem::path> core_folders();

// `lib/<name>.py` in the base folder, else `lib/<name>.pyc`; nothing when neither exists.
std::optional<std::filesystem::path> library_file(const std::filesystem::path& base,
                                                  const std::string& name);

// The folder below `assets/` in which a mobile build keeps its `app.imy`.
inline constexpr std::string_view ARCHIVE_SDK_FOLDER = "vok";

}  // namespace vok::python
