// The ordered table of top-level line forms.
//
// A program line that is not a joined line is tried against these rows from the top; the first
// row that applies decides it. The order is part of the language: a line that two rows could
// read means what the earlier row says. Every row is a function of one shape that its family's
// header declares, so the table holds the order and nothing else, and a row that is not a
// line's own costs a call and, for most rows, one test of the line's first characters.
#pragma once

#include "parser/parse_state.h"

namespace vok {

using LineRow = RowResult (*)(const LineInput& line, ParseState& state);

struct DispatchRow {
    const char* what;
    LineRow form;
};

// Runs the rows in order; `pass` when no row applies (an unrecognised line).
RowResult dispatch_line(const LineInput& line, ParseState& state);

}  // namespace vok
