/*
 * Asks the system which file running code came from. On Windows both queries end in one helper
 * that turns a module handle into a path; elsewhere one reads a link in /proc and the other asks
 * the dynamic linker. A system call that fails gives nothing.
 */
#include "platform/module_files.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <dlfcn.h>

#include <string_view>
#endif

namespace vok::platform {

namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

// A null module is the program itself. The buffer grows until the name fits: paths may be long.
std::optional<fs::path> module_file(HMODULE module) {
    std::wstring name(MAX_PATH, L'\0');
    while (true) {
        const DWORD size = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
        if (size == 0) return std::nullopt;
        // A name that does not fit fills the buffer and returns its whole size, so only a smaller
        // result is complete: 260 from a buffer of 260 means another try with 520.
        if (size < name.size()) return fs::path(name.substr(0, size));
        name.resize(name.size() * 2);
    }
}

}  // namespace

std::optional<fs::path> executable_file() {
    return module_file(nullptr);
}

std::optional<fs::path> file_containing(const void* address) {
    HMODULE module = nullptr;
    // With the reference count unchanged the handle is only borrowed, so no FreeLibrary is owed.
    const DWORD flags =
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExW(flags, static_cast<LPCWSTR>(address), &module)) return std::nullopt;
    return module_file(module);
}

#else

std::optional<fs::path> executable_file() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return exe;
}

std::optional<fs::path> file_containing(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname) return std::nullopt;
    const std::string_view name = info.dli_fname;
    if (name.find('/') == std::string_view::npos) return std::nullopt;
    return fs::path(name);
}

#endif

}  // namespace vok::platform
