// The language's fixed vocabulary: the name rule and reserved words, the stage bounds, the
// output colours, the version and its history, and the default button record.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "vok/value.h"

namespace vok {

// A name: one ASCII letter or underscore, then ASCII letters, digits and underscores. The
// statement patterns are string literals compiled once; the macro lets them splice the rule in
// by literal concatenation (`"^/h/(" VOK_NAME_PATTERN ")/h/$"`), so it is written only here.
#define VOK_NAME_PATTERN "[A-Za-z_][A-Za-z0-9_]*"
inline constexpr std::string_view NAME = VOK_NAME_PATTERN;
bool is_name(std::string_view text);

inline constexpr std::array<std::string_view, 16> RESERVED_NAMES = {
    "x",    "y",    "if",   "xy",    "def",   "die",   "for",    "key",
    "else", "open", "wait", "break", "input", "print", "import", "return",
};

// The message for a reserved name (compared without case), or nothing.
std::optional<std::string> _name_reserved(std::string_view name);

inline constexpr int X_MIN = -240;
inline constexpr int X_MAX = 240;
inline constexpr int Y_MIN = -180;
inline constexpr int Y_MAX = 180;

template <class T>
constexpr T _clamp(T v, T lo, T hi) {
    return v < lo ? lo : (hi < v ? hi : v);
}

// Output and button colours 30..37: the ANSI foreground codes.
struct Color {
    static constexpr int FIRST = 30;
    static constexpr int LAST = 37;
    static const std::array<std::string, 8> MAP;  // MAP[code - 30] is the escape sequence
    static const std::string END;

    static bool valid(int code) { return code >= FIRST && code <= LAST; }
    static const std::string* sequence(int code) {
        return valid(code) ? &MAP[code - FIRST] : nullptr;
    }
    // The text between the code's sequence and END; unchanged for any other code or none.
    static std::string apply(std::string_view text, std::optional<int> code);
};

inline constexpr std::string_view VOK_VERSION = "1.1";

// One text per version, newest first.
extern const std::array<std::string_view, 11> CHANGELOG;

// The nine keys of a button record with their defaults, in order.
const Dict& BUTTON_DEFAULTS();

// The first button or item record of that name among `records`; null when there is none.
Dict* find_record(const List& records, std::string_view name);

}  // namespace vok
