// Unicode helpers for UTF-8 texts.
//
// Texts are stored as UTF-8; the language counts and indexes characters (code points), trims
// any Unicode white space and reads digits of any script, so these helpers decode as they go.
// Invalid byte sequences never reach them: `to_valid_utf8` mends a source text once, on entry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vok::text {

// Decodes the code point at `pos` and advances `pos` past it.
char32_t next_code_point(std::string_view s, std::size_t& pos);
void append_utf8(std::string& out, char32_t cp);
// Replaces every invalid UTF-8 sequence with U+FFFD.
std::string to_valid_utf8(std::string_view s);
bool is_valid_utf8(std::string_view s);

// White space as Python's str.isspace understands it (Unicode White_Space and U+001C..U+001F).
bool is_space(char32_t cp);
// The value 0..9 of a Unicode decimal digit (general category Nd), or -1.
int digit_value(char32_t cp);
bool is_identifier_start(char32_t cp);     // letters of any script and `_`
bool is_identifier_continue(char32_t cp);  // and digits, marks, connectors
// Letters of any script, digits and underscores, not starting with a digit.
bool is_identifier(std::string_view s);

// Without white space at both ends / at the end / at the start.
std::string_view strip(std::string_view s);
std::string_view rstrip(std::string_view s);
std::string_view lstrip(std::string_view s);

std::size_t code_point_count(std::string_view s);
// Where the code point with this index starts, or npos when the text is shorter.
std::size_t code_point_offset(std::string_view s, std::size_t index);
// Upper or lower case by Unicode's full mappings ("straße" → "STRASSE").
std::string change_case(std::string_view s, bool upper);
// ASCII letters in lower case; every other character unchanged (names, keywords, attributes).
std::string ascii_lower(std::string_view s);
bool starts_with_cjk(std::string_view s);  // first character U+4E00..U+9FA5
bool contains_cjk(std::string_view s);

}  // namespace vok::text
