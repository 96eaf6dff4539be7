// Asking for input and reading the keyboard: `name = input("prompt")`, `open key`, `die key`
// and `name = <key>`.
//
// The readers only recognise the statements. Whether a line needs `import vok-key` depends on
// where it stands: a line of its own needs it, a piece of a joined line or a function body does
// not, so that choice is the row's here and the inline statements' own. Without the import,
// `open key` and `die key` are faults that leave no line entry; `name = <key>` leaves one.
#pragma once

#include <string_view>

#include "parser/parse_state.h"

namespace vok {

// `name = input("prompt")`, or null.
NodePtr parse_input(std::string_view text, int line);
// Exactly `open key` / exactly `die key`, or null.
NodePtr parse_open_key(std::string_view text, int line);
NodePtr parse_die_key(std::string_view text, int line);
// `name = <key>`, or null.
NodePtr parse_key_read(std::string_view text, int line);

// Rows of the line dispatch.
RowResult parse_input_line(const LineInput& in, ParseState& state);
// `open key`, `die key` and `name = <key>`, below `import vok-key`.
RowResult parse_key_line(const LineInput& in, ParseState& state);

}  // namespace vok
