#include "model/unicode.h"

#include <unicode/ucasemap.h>
#include <unicode/uvernum.h>

#include <cstdint>
#include <limits>

#include "model/memory_meter.h"
#include "platform/resident_memory.h"
#include "platform/shared_library.h"

// ICU renames its functions by version (u_charType becomes u_charType_72); a name is spelled
// after that renaming, so it always matches the headers the core was built with.
#define VOK_ICU_SPELLED(name) #name
#define VOK_ICU_NAME(name) VOK_ICU_SPELLED(name)

namespace vok::unicode {

namespace {

#ifdef _WIN32
constexpr const char* LIBRARY = "icuuc" VOK_ICU_NAME(U_ICU_VERSION_MAJOR_NUM) ".dll";
#else
constexpr const char* LIBRARY = "libicuuc.so." VOK_ICU_NAME(U_ICU_VERSION_MAJOR_NUM);
#endif

struct Icu {
    decltype(&u_charType) char_type = nullptr;
    decltype(&u_isUWhiteSpace) white_space = nullptr;
    decltype(&u_charDigitValue) digit_value = nullptr;
    decltype(&u_hasBinaryProperty) has_property = nullptr;
    decltype(&ucasemap_utf8ToUpper) to_upper = nullptr;
    decltype(&ucasemap_utf8ToLower) to_lower = nullptr;
    const UCaseMap* root = nullptr;  // the root locale's case mapping, kept for the process

    bool loaded() const { return root != nullptr; }
};

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(platform::find_symbol(library, name));
    return function != nullptr;
}

// Every function, or none at all.
Icu open_icu() {
    Icu icu;
    decltype(&ucasemap_open) open_case_map = nullptr;
    void* library = platform::open_shared_library(LIBRARY);
    if (!library || !find(library, VOK_ICU_NAME(u_charType), icu.char_type) ||
        !find(library, VOK_ICU_NAME(u_isUWhiteSpace), icu.white_space) ||
        !find(library, VOK_ICU_NAME(u_charDigitValue), icu.digit_value) ||
        !find(library, VOK_ICU_NAME(u_hasBinaryProperty), icu.has_property) ||
        !find(library, VOK_ICU_NAME(ucasemap_utf8ToUpper), icu.to_upper) ||
        !find(library, VOK_ICU_NAME(ucasemap_utf8ToLower), icu.to_lower) ||
        !find(library, VOK_ICU_NAME(ucasemap_open), open_case_map))
        return {};
    UErrorCode error = U_ZERO_ERROR;
    icu.root = open_case_map("", 0, &error);  // "" is the root locale
    if (U_FAILURE(error)) return {};
    return icu;
}

// The pages the library takes are the process's, as they were when it came with the program: a
// run that asks first is not charged for them.
Icu load() {
    const auto before = platform::resident_bytes();
    Icu icu = open_icu();
    const auto after = platform::resident_bytes();
    if (MemoryMeter* meter = active_memory_meter(); meter && before && after && *after > *before)
        meter->leave_out(*after - *before);
    return icu;
}

// Loaded once, by whichever thread asks first.
const Icu& icu() {
    static const Icu loaded = load();
    return loaded;
}

// Letters in every Unicode version: other letters (Lo) that start and continue names, have no
// case, are printable and neither space nor digit.
bool common_chinese(char32_t cp) {
    return cp >= 0x4E00 && cp <= 0x9FA5;
}

bool has_property(char32_t cp, UProperty property, bool unknown) {
    if (common_chinese(cp)) return unknown;
    const Icu& loaded = icu();
    return loaded.loaded() ? loaded.has_property(static_cast<UChar32>(cp), property) : unknown;
}

}  // namespace

UCharCategory category(char32_t cp) {
    if (common_chinese(cp)) return U_OTHER_LETTER;
    const Icu& loaded = icu();
    if (!loaded.loaded()) return U_OTHER_LETTER;
    return static_cast<UCharCategory>(loaded.char_type(static_cast<UChar32>(cp)));
}

bool is_white_space(char32_t cp) {
    if (common_chinese(cp)) return false;
    const Icu& loaded = icu();
    return loaded.loaded() && loaded.white_space(static_cast<UChar32>(cp));
}

int decimal_digit(char32_t cp) {
    if (category(cp) != U_DECIMAL_DIGIT_NUMBER) return -1;
    return icu().digit_value(static_cast<UChar32>(cp));
}

bool starts_identifier(char32_t cp) {
    return has_property(cp, UCHAR_XID_START, true);
}

bool continues_identifier(char32_t cp) {
    return has_property(cp, UCHAR_XID_CONTINUE, true);
}

bool changes_case(char32_t cp, bool upper) {
    return has_property(cp, upper ? UCHAR_CHANGES_WHEN_UPPERCASED : UCHAR_CHANGES_WHEN_LOWERCASED,
                        false);
}

void append_case(std::string& out, std::string_view s, bool upper) {
    const Icu& loaded = icu();
    if (!loaded.loaded() || s.size() > std::numeric_limits<int32_t>::max()) {
        out.append(s);
        return;
    }
    const auto map = upper ? loaded.to_upper : loaded.to_lower;
    const auto length = static_cast<int32_t>(s.size());
    const std::size_t at = out.size();
    // Most mappings keep a text's length; a longer one is asked again with room enough.
    out.resize(at + s.size());
    UErrorCode error = U_ZERO_ERROR;
    int32_t made = map(loaded.root, out.data() + at, length, s.data(), length, &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(at + static_cast<std::size_t>(made));
        error = U_ZERO_ERROR;
        made = map(loaded.root, out.data() + at, made, s.data(), length, &error);
    }
    if (U_FAILURE(error)) {
        out.resize(at);
        out.append(s);
        return;
    }
    out.resize(at + static_cast<std::size_t>(made));
}

}  // namespace vok::unicode
