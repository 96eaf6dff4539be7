// Line forms shared by the top-level dispatch and the inline statements of joined lines and
// function bodies: the print family, the loop and branch heads, and the assignment.
#pragma once

#include <optional>
#include <string_view>

#include "parse_state.h"
#include "vok/value.h"

namespace vok {

// The ten plain print forms (quoted text, `str` name, `int` index and name, bare name, number;
// each with or without `c=N`), or null.
NodePtr parse_plain_print(std::string_view text, int line);
// A print whose inside joins parts with `and`, or null.
NodePtr parse_print_concat(std::string_view text, int line);
// The string reads written inside print: /len/, /str/…/N, /str/…/about/….
NodePtr parse_print_string_read(std::string_view text, int line);
// The two guards of the top level: a rewrite command inside print, and a statement glued
// after print(...).
RowResult parse_print_guards(std::string_view text, int line);

// The parts of `a and "b" and c`: a list of one-entry mappings, `lit` or `ref`; nothing when
// the text does not split.
std::optional<Value> _parse_concat_parts(std::string_view text);

RowResult parse_count_loop(std::string_view text, int line);
// `for condition:`; a condition of digits alone is a counted loop missing its parentheses.
RowResult parse_until_loop(std::string_view text, int line);
RowResult parse_if(std::string_view text, int line);

// `name = value`. With `split_concat` a value of joined parts becomes `concat`.
RowResult parse_assignment(std::string_view text, int line, bool split_concat);
// `word = value` where the word starts with a digit.
RowResult parse_bad_assignment_target(std::string_view text, int line);

// A whole number written in digits of any script.
Value whole_from_digits(std::string_view digits);

}  // namespace vok
