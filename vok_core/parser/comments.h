// Comments: `^…^` anywhere and `←` to the end of the line, both only outside quotes.
//
// Comments go before anything else reads a line, so no form ever sees one. A line holding no
// comment mark (most lines) is returned as a part of itself, without a copy. The old comment
// `//` is no comment any more: a line starting with it is a fault that tells the new way.
#pragma once

#include <string>
#include <string_view>

#include "parser/parse_state.h"

namespace vok {

// The line without its comments and without trailing white space.
std::string _strip_inline_comments(std::string_view line);
// The same, as a part of `line` when it holds no comment mark, else written into `scratch`.
std::string_view strip_inline_comments(std::string_view line, std::string& scratch);

// Row of the line dispatch: a line starting `//`.
RowResult parse_old_comment_line(const LineInput& in, ParseState& state);

}  // namespace vok
