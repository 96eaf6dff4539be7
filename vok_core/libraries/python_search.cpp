/*
 * Works out where to look for user libraries and for the core's own companion files, as ordered
 * lists of folders and archives. Order is priority: duplicates are dropped in favour of the first
 * mention, so the sequence of additions matters. File system questions asked here report errors
 * through an error code, and a place that cannot be determined is left out instead of ending the
 * search.
 */
#include "libraries/python_search.h"

#include <algorithm>

#include "platform/module_files.h"

namespace vok::python {

namespace fs = std::filesystem;

namespace {

const char anchor = 0;  // any object of the core tells the loader which file holds the core

// The core's file as the loader reports it (for a core linked into the program: the program as
// it was started), absolute.
std::optional<fs::path> core_file() {
    const std::optional<fs::path> file = platform::file_containing(&anchor);
    if (!file) return std::nullopt;
    std::error_code ec;
    fs::path absolute = fs::absolute(*file, ec);
    if (ec) return std::nullopt;
    // Normalizing works on the text alone and keeps symbolic links, which `core_folders` relies on
    // to tell the reported folder from the resolved one.
    return absolute.lexically_normal();
}

std::optional<fs::path> parent_of(const std::optional<fs::path>& file) {
    if (!file || !file->has_parent_path()) return std::nullopt;
    return file->parent_path();
}

// Follows symbolic links to the real file, which must exist; otherwise there is no result.
std::optional<fs::path> resolved(const std::optional<fs::path>& file) {
    if (!file) return std::nullopt;
    std::error_code ec;
    fs::path real = fs::canonical(*file, ec);
    return ec ? std::nullopt : std::optional(real);
}

// A host's folder as given, against the working directory when relative.
std::optional<fs::path> absolute_folder(const fs::path& folder) {
    if (folder.empty()) return std::nullopt;
    std::error_code ec;
    fs::path made = fs::absolute(folder, ec);
    return ec ? std::nullopt : std::optional(made);
}

std::optional<fs::path> working_directory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::nullopt : std::optional(cwd);
}

// Compares normalized text, so "/a/./b" and "/a/b" are one entry, while two links to the same
// folder stay separate.
void add_once(std::vector<fs::path>& paths, const std::optional<fs::path>& path) {
    if (!path || path->empty()) return;
    const fs::path normal = path->lexically_normal();
    if (std::find(paths.begin(), paths.end(), normal) == paths.end()) paths.push_back(normal);
}

bool is_archive_name(const fs::path& path) {
    const fs::path ending = path.extension();
    return ending == ".imy" || ending == ".zip" || ending == ".apk";
}

// The location cut after its last ".imy": an archive the core was loaded from inside of.
// Compared in the system's own characters, which are wide on Windows.
std::optional<fs::path> archive_around(const fs::path& location) {
    const fs::path::string_type& text = location.native();
    const fs::path::string_type mark = fs::path(".imy").native();
    const auto at = text.rfind(mark);
    if (at == fs::path::string_type::npos) return std::nullopt;
    // For "/d/app.imy/lib/c.so" the mark starts at 6 and is 4 long, so the first 10 characters
    // remain: "/d/app.imy".
    return fs::path(text.substr(0, at + mark.size()));
}

std::vector<fs::path> archives(const std::optional<fs::path>& core,
                               const std::vector<fs::path>& bases) {
    std::vector<fs::path> candidates;
    std::error_code ec;
    if (core && fs::is_regular_file(*core, ec)) add_once(candidates, core);
    if (core) add_once(candidates, archive_around(*core));
    for (const fs::path& base : bases) {
        add_once(candidates, base / "app.imy");
        add_once(candidates, base / "assets" / ARCHIVE_SDK_FOLDER / "app.imy");
    }
    // The candidates above are guesses, such as a core that is an ordinary shared module; this
    // keeps the existing ones with an archive's ending, in their order.
    std::erase_if(candidates,
                  [&](const fs::path& c) { return !is_archive_name(c) || !fs::exists(c, ec); });
    return candidates;
}

}  // namespace

// The plugin is loaded from these folders too, so adding one here also widens where code is loaded
// from. The resolved folder matters when the core is started through a link.
std::vector<fs::path> core_folders() {
    const std::optional<fs::path> core = core_file();
    std::vector<fs::path> folders;
    add_once(folders, parent_of(core));
    add_once(folders, parent_of(resolved(core)));
    add_once(folders, parent_of(platform::executable_file()));
    return folders;
}

SearchPlaces library_search_places(std::span<const fs::path> host_folders) {
    const std::optional<fs::path> core = core_file();
    SearchPlaces places;
    for (const fs::path& folder : host_folders)
        add_once(places.bases, absolute_folder(folder));
    for (const fs::path& folder : core_folders())
        add_once(places.bases, folder);
    add_once(places.bases, working_directory());
    // Needs the finished list of bases, since each base is also probed for archives.
    places.archives = archives(core, places.bases);
    return places;
}

std::optional<fs::path> library_file(const fs::path& base, const std::string& name) {
    std::error_code ec;
    const fs::path folder = base / "lib";
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    // The source file is tried first and wins over a compiled one beside it.
    for (const char* ending : {".py", ".pyc"}) {
        fs::path file = folder / (name + ending);
        if (fs::exists(file, ec)) return file;
    }
    return std::nullopt;
}

}  // namespace vok::python
