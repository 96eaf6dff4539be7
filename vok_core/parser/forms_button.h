// Button and item declarations: `/bot/name/txt/text/c=…/x=…/y=…/img=…` declares a button, the
// same after `/p/` an item (drawn like a button, but not clickable), and the legacy
// `按钮 name "text" x=X y=Y` line a button in the oldest form.
//
// The text comes first and may hold slashes inside quotes, so the line is cut at the slashes
// outside quotes rather than by one pattern; attributes follow in any order and any case, and
// the common plainly written ones are read without running a pattern. Coordinates are clamped
// to the stage here, so every stored object is on it; the colour is only checked for being a
// whole number, its range is the run's concern. A declaration's click handler is the
// deeper-indented lines under it, which the tree stage gathers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parser/parse_state.h"
#include "vok/value.h"

namespace vok {

// What a line starting `/bot/` or `/p/` holds: the fields of a BUTTON or ITEM (`clickable`
// tells which), a complete diagnostic text, or neither, when the line is no button line after
// all and later forms may read it.
struct BotLine {
    std::optional<Dict> fields;
    std::optional<std::string> error;
};
BotLine _parse_bot_line(std::string_view text);
// The pieces of `text` between the slashes that stand outside quotes; quotes stay in them.
std::vector<std::string_view> _split_bot_segments(std::string_view text);
// Trimmed and without one pair of enclosing matching quotes; nothing when that leaves nothing.
std::optional<std::string> _unquote(std::string_view text);
// The legacy `按钮 name "text" x=X y=Y [c=C] [图="path"]` line: a BUTTON, or null.
NodePtr parse_legacy_button(std::string_view text, int line);

// Rows of the line dispatch.
RowResult parse_legacy_button_line(const LineInput& in, ParseState& state);
// `/bot/` and `/p/`: BUTTON or ITEM.
RowResult parse_button_line(const LineInput& in, ParseState& state);

}  // namespace vok
