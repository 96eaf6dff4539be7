// Top-level rows for random numbers, input, keys, relative moves, imports and library lines.
#pragma once

#include "parser/parse_state.h"

namespace vok {

RowResult parse_random(const LineInput& in, ParseState& state);      // name = bm/lo/hi
RowResult parse_input_line(const LineInput& in, ParseState& state);  // name = input("…")
RowResult parse_key_line(const LineInput& in,
                         ParseState& state);  // open key, die key, name = <key>
RowResult parse_random_hint(const LineInput& in, ParseState& state);  // a line starting bm/
RowResult parse_xym_line(const LineInput& in, ParseState& state);     // /xym/…
RowResult parse_import(const LineInput& in, ParseState& state);       // import name
RowResult parse_bad_import(const LineInput& in, ParseState& state);   // any other import… line
RowResult parse_library_line(const LineInput& in,
                             ParseState& state);  // a line an imported library claims

}  // namespace vok
