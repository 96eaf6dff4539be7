// Comments: `^…^` anywhere and `←` to the end of the line, both only outside quotes.
#pragma once

#include <string>
#include <string_view>

namespace vok {

// The line without its comments and without trailing white space.
std::string _strip_inline_comments(std::string_view line);

}  // namespace vok
