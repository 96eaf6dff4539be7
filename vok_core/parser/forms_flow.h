// Block heads and assignments: `for(N)`, `for condition:`, `if condition:`, `else:` and
// `name = value`.
//
// A head records its count or its condition as written; the tree stage gives it a body by
// indentation, and the run reads the condition's text when it gets there. The readers that
// take a bare text and a line number serve the inline statements as well, whose forms differ
// only in small ways (no joined values in an assignment, an `else` without its colon), so
// those differences are a parameter or the caller's own form.
#pragma once

#include <string_view>

#include "parser/parse_state.h"

namespace vok {

RowResult parse_count_loop(std::string_view text, int line);
// `for condition:`; a condition of digits alone is a counted loop missing its parentheses.
RowResult parse_until_loop(std::string_view text, int line);
RowResult parse_if(std::string_view text, int line);
// `name = value`. With `split_concat` a value of joined parts becomes `concat`.
RowResult parse_assignment(std::string_view text, int line, bool split_concat);

// Rows of the line dispatch.
RowResult parse_count_loop_line(const LineInput& in, ParseState& state);
RowResult parse_until_loop_line(const LineInput& in, ParseState& state);
RowResult parse_if_line(const LineInput& in, ParseState& state);
RowResult parse_else_line(const LineInput& in, ParseState& state);
// Values of joined parts are split here.
RowResult parse_assignment_line(const LineInput& in, ParseState& state);
// `word = value` where the word is made of name characters but starts with a digit.
RowResult parse_bad_assignment_target_line(const LineInput& in, ParseState& state);

}  // namespace vok
