// Comments: `^…^` anywhere and `←` to the end of the line, both only outside quotes.
#pragma once

#include <string>
#include <string_view>

namespace vok {

// The line without its comments and without trailing white space.
std::string _strip_inline_comments(std::string_view line);
// The same, as a part of `line` when it holds no comment mark (most lines), else written into
// `scratch`.
std::string_view strip_inline_comments(std::string_view line, std::string& scratch);

}  // namespace vok
