#include "libraries/python_search.h"

#include <dlfcn.h>

#include <algorithm>

namespace vok::python {

namespace fs = std::filesystem;

namespace {

const char anchor = 0;  // any object of the core tells the loader which file holds the core

// The core's file as the loader reports it (for a core linked into the program: the program as
// it was started). Nothing when it was started through PATH, which leaves its folder unknown.
std::optional<fs::path> core_file() {
    Dl_info info{};
    if (dladdr(&anchor, &info) == 0 || !info.dli_fname) return std::nullopt;
    const std::string name = info.dli_fname;
    if (name.find('/') == std::string::npos) return std::nullopt;
    std::error_code ec;
    fs::path file = fs::absolute(name, ec);
    if (ec) return std::nullopt;
    return file.lexically_normal();
}

std::optional<fs::path> parent_of(const std::optional<fs::path>& file) {
    if (!file || !file->has_parent_path()) return std::nullopt;
    return file->parent_path();
}

std::optional<fs::path> resolved(const std::optional<fs::path>& file) {
    if (!file) return std::nullopt;
    std::error_code ec;
    fs::path real = fs::canonical(*file, ec);
    return ec ? std::nullopt : std::optional(real);
}

std::optional<fs::path> executable_file() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::nullopt : std::optional(exe);
}

std::optional<fs::path> working_directory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::nullopt : std::optional(cwd);
}

void add_once(std::vector<fs::path>& paths, const std::optional<fs::path>& path) {
    if (!path || path->empty()) return;
    const fs::path normal = path->lexically_normal();
    if (std::find(paths.begin(), paths.end(), normal) == paths.end()) paths.push_back(normal);
}

bool is_archive_name(const fs::path& path) {
    const std::string name = path.string();
    return name.ends_with(".imy") || name.ends_with(".zip") || name.ends_with(".apk");
}

std::vector<fs::path> archives(const std::optional<fs::path>& core,
                               const std::vector<fs::path>& bases) {
    std::vector<fs::path> candidates;
    std::error_code ec;
    if (core && fs::is_regular_file(*core, ec)) add_once(candidates, core);
    if (core) {
        const std::string location = core->string();
        if (const auto at = location.rfind(".imy"); at != std::string::npos)
            add_once(candidates, fs::path(location.substr(0, at + 4)));
    }
    for (const fs::path& base : bases) {
        add_once(candidates, base / "app.imy");
        add_once(candidates, base / "assets" / ARCHIVE_SDK_FOLDER / "app.imy");
    }
    std::erase_if(candidates,
                  [&](const fs::path& c) { return !is_archive_name(c) || !fs::exists(c, ec); });
    return candidates;
}

}  // namespace

std::vector<fs::path> core_folders() {
    const std::optional<fs::path> core = core_file();
    std::vector<fs::path> folders;
    add_once(folders, parent_of(core));
    add_once(folders, parent_of(resolved(core)));
    add_once(folders, parent_of(executable_file()));
    return folders;
}

SearchPlaces library_search_places() {
    const std::optional<fs::path> core = core_file();
    SearchPlaces places;
    places.bases = core_folders();
    add_once(places.bases, working_directory());
    places.archives = archives(core, places.bases);
    return places;
}

std::optional<fs::path> library_file(const fs::path& base, const std::string& name) {
    std::error_code ec;
    const fs::path folder = base / "lib";
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    for (const char* ending : {".py", ".pyc"}) {
        fs::path file = folder / (name + ending);
        if (fs::exists(file, ec)) return file;
    }
    return std::nullopt;
}

}  // namespace vok::python
