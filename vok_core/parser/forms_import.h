// Import lines and the lines that imports bring: random numbers (`import bm`), relative moves
// (the built-in `xym` library) and the statements of imported libraries.
//
// An import takes effect where it stands: it sets its flag, or adds its library, when the line
// loop reaches it, so only the lines below it see it. A library that was not found is not
// looked for again in the same parse, since looking runs the import system. A line reaches the
// imported libraries, in import order, only after the built-in forms above them in the
// dispatch have passed it, so a library adds statements rather than changing built-in ones.
#pragma once

#include "parser/parse_state.h"

namespace vok {

// Rows of the line dispatch.

// `name = bm/low/high`: BM_RAND, below `import bm`.
RowResult parse_random_line(const LineInput& in, ParseState& state);
// Any other line starting `bm/` is a fault.
RowResult parse_random_hint_line(const LineInput& in, ParseState& state);
// `/xym/…`: the xym library's statement, below `import xym`.
RowResult parse_xym_line(const LineInput& in, ParseState& state);
// `import name`, the word in any case: a built-in import or a user library.
RowResult parse_import_line(const LineInput& in, ParseState& state);
// Any other line starting with `import` in any case is a fault.
RowResult parse_bad_import_line(const LineInput& in, ParseState& state);
// A line an imported library claims, with its statement or its message.
RowResult parse_library_line(const LineInput& in, ParseState& state);

}  // namespace vok
