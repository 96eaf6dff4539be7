// The string and list commands as lines of their own: three reads (`/len/name`,
// `/str/name/N`, `/str/name/about/text`) and four changes (`/str/name/b/` upper case,
// `/str/name/s/` lower case, `/str/name/and/item` append, `/str/name/take/item/to/N`
// replace).
//
// These come last in the dispatch, so every other form has passed a line before it is read as
// a command. The item of an append or a replace is kept as written: whether it stands for a
// text, a number or a variable is decided when the command runs. The reads may also stand on
// the right of an assignment, where the interpreter recognises them when it runs; it shares
// the read patterns below so that both places read the same commands.
#pragma once

#include <string_view>

#include "model/pattern.h"
#include "parser/parse_state.h"

namespace vok {

// A command line, or null. Also an inline statement.
NodePtr _parse_str_command(std::string_view text, int line);

// The reads, each against a whole text: the name is group 1, the index or the text group 2.
const Regex& LEN_RE();
const Regex& STR_CHAR_RE();
const Regex& STR_ABOUT_RE();

// Row of the line dispatch.
RowResult parse_str_command_line(const LineInput& in, ParseState& state);

}  // namespace vok
