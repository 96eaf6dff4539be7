// Popup blocks: `{pop}…{pop}` with tags in angle brackets, read into the popup record that the
// interpreter hands to the host unchanged.
//
// The record is a mapping with, in this order: `title` (text), `lines` (list of {text, kind}),
// `buttons` (list of {text, click}), `height` and `width` (whole numbers or none), `max` (whole
// number, 9 unless given), `toggle` ({hide, show} or none), and `click_default` only when a
// click message came before any button.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "vok/node.h"

namespace vok {

namespace popup {

// The tag names a block knows: title, main and secondary text line, button, click message of
// the button before it, and the three parts of the two-state label.
inline constexpr std::array<std::string_view, 8> TAGS = {"ti",  "txt", "txt2", "bot",
                                                         "cil", "h",   "L",    "b"};

inline constexpr std::string_view MARK = "{pop}";
inline constexpr std::string_view DIE_LINE = "<pop>die<pop>";
inline constexpr int DEFAULT_MAX = 9;

}  // namespace popup

// One tag of a block body: its name, where its content starts and ends, and where the search
// for the next tag goes on. Offsets are byte offsets into the body; `name` views the body.
struct PopupTag {
    std::string_view name;
    std::size_t content_start;
    std::size_t content_end;
    std::size_t next;
};

// The first opening tag at or after `start`, or nothing. Its content ends at the next
// `</name>` or `<name>`, or runs to the end of the body when neither follows.
std::optional<PopupTag> _pop_next_tag(std::string_view body, std::size_t start);

// Trimmed, without one leading and one trailing `<txt>`, trimmed again.
std::string_view _strip_txt(std::string_view text);

// What `_parse_popup` makes of a line: a POPUP statement, a fault (a finished message), or
// neither when the line is not a whole block.
struct PopupParse {
    NodePtr node;
    std::optional<std::string> error;
};

// Reads a trimmed line that starts and ends with `{pop}`. Whether the program imported `pop`
// is the caller's matter.
PopupParse _parse_popup(std::string_view text, int line);

}  // namespace vok
