// What Unicode says about characters beyond ASCII, asked of ICU.
//
// ICU's common library is opened on the first question rather than linked: loading it (and the
// C++ runtime it brings along) costs a console run more than everything else its start does,
// and most programs never ask. The common Chinese characters (U+4E00..U+9FA5, letters since
// Unicode 1.1) are answered here without ICU, so a Chinese program does not load it either for
// its names and texts. Should ICU be missing, every character is taken for a letter without
// case; nothing fails.
#pragma once

#include <unicode/uchar.h>

#include <string>
#include <string_view>

namespace vok::unicode {

UCharCategory category(char32_t cp);
bool is_white_space(char32_t cp);  // the White_Space property
int decimal_digit(char32_t cp);    // 0..9 for a decimal digit (Nd), otherwise -1
bool starts_identifier(char32_t cp);
bool continues_identifier(char32_t cp);
// Whether upper (or lower) casing changes the character.
bool changes_case(char32_t cp, bool upper);
// Appends `s` in upper (or lower) case by the full mappings of the root locale.
void append_case(std::string& out, std::string_view s, bool upper);

}  // namespace vok::unicode
