// Print lines.
//
// A print is read as one of ten plain forms (quoted text, `str` name, `int` index and name,
// bare name, number; each with or without a colour `c=N`), then as parts joined with `and`,
// then as a string read written inside it. Two guards come last and turn away what looks like
// a print but would quietly lose a statement: a changing string command inside the
// parentheses, and a move or button glued after it. The plain forms are patterns; a glance at
// the first character inside the parentheses skips the forms that cannot match, so a print
// line, the most common line there is, runs only the few patterns that could read it. The
// joined-parts reader is shared with the assignment, whose value may be written the same way.
#pragma once

#include <optional>
#include <string_view>

#include "parser/parse_state.h"
#include "vok/value.h"

namespace vok {

// The plain forms, or null. Also an inline statement.
NodePtr parse_plain_print(std::string_view text, int line);
// A print whose inside joins parts with `and`, or null. Also an inline statement.
NodePtr parse_print_concat(std::string_view text, int line);

// The parts of `a and "b" and c`: a list of one-entry mappings, `lit` or `ref`; nothing when
// the text does not split.
std::optional<Value> _parse_concat_parts(std::string_view text);

// Rows of the line dispatch.
RowResult parse_plain_print_line(const LineInput& in, ParseState& state);
RowResult parse_print_concat_line(const LineInput& in, ParseState& state);
// `print(/len/name)`, `print(/str/name/N)`, `print(/str/name/about/text)`.
RowResult parse_print_string_read_line(const LineInput& in, ParseState& state);
RowResult parse_print_guards_line(const LineInput& in, ParseState& state);

}  // namespace vok
