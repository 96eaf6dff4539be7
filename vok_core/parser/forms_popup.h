// Popup blocks: `{pop}…{pop}` with tags in angle brackets, `<pop>die<pop>`, and popup tags
// written outside a block.
//
// A block written over several lines reaches the line forms already merged into one line (the
// frame does that first, keeping the opener's line number), so a block is read like any other
// line. Its body is read into the popup record that the interpreter hands to the host
// unchanged: the size pair and the element limit are cut out of the body first, then the
// two-state label, and what remains is scanned tag by tag. A tag's content runs to its closing
// tag, or to the next opening of the same tag, so both `<txt>a</txt>` and `<txt>a<txt>` read.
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

#include "parser/parse_state.h"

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

// Rows of the line dispatch.

// A line starting `{pop}`: POPUP below `import pop`, or the block's fault.
RowResult parse_popup_line(const LineInput& in, ParseState& state);
// Exactly `<pop>die<pop>`: DIE_POP below `import pop`; without it a fault and no line entry.
RowResult parse_die_pop_line(const LineInput& in, ParseState& state);
// Any line holding a popup tag outside a block is a fault; a lone `<b>` is left alone.
RowResult parse_stray_popup_tag_line(const LineInput& in, ParseState& state);

}  // namespace vok
