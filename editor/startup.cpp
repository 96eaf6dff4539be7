/*
 * Judges from environment variables whether a window can open, and words a failure as its type and
 * message.
 */
#include "editor/startup.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define VOK_HAS_DEMANGLER 1
#endif

namespace vok::editor {

namespace {

// A variable set to the empty string counts as not set.
bool set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

std::string kind_of(const std::exception& error) {
    const char* raw = typeid(error).name();
#ifdef VOK_HAS_DEMANGLER
    int status = 0;
    // The demangler allocates its result with malloc, so std::free releases it, after the return
    // has copied the text.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    if (status == 0 && readable) return readable.get();
#endif
    return raw;
}

}  // namespace

bool display_available() {
#if defined(__linux__) || defined(__FreeBSD__)
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

std::string failure_text(const std::exception& error) {
    return kind_of(error) + ": " + error.what();
}

}  // namespace vok::editor
