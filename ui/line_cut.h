// How much of a long line the output pane shows: laying out one line of millions of characters
// would freeze the window, and nobody reads past the first screenfuls. Plain C++, so workers cut
// their lines before anything converts them whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vok::ui {

inline constexpr std::size_t LINE_CHARS_SHOWN = 10000;

// The line itself when it has at most `limit` characters; else its first `limit` characters and
// a note of its length.
std::string shown_line(std::string_view utf8, std::size_t limit = LINE_CHARS_SHOWN);

}  // namespace vok::ui
