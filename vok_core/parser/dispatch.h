// The ordered table of top-level line forms.
//
// A program line that is not a joined line is tried against these rows from the top; the first
// row that applies decides it. The order is part of the language: a line that two rows could
// read means what the earlier row says. Every row is a function of one shape that its family's
// header declares; beside it the table names the first bytes of the lines the row can read
// (`leads.h`), so a line is tried only against the rows its first byte can reach, in the
// table's order, and a row that cannot be the line's own costs nothing.
#pragma once

#include "parser/leads.h"
#include "parser/parse_state.h"

namespace vok {

using LineRow = RowResult (*)(const LineInput& line, ParseState& state);

struct DispatchRow {
    const char* what;
    LineRow form;
    Leads leads;  // the row passes every line that starts with another byte
};

// Runs the rows in order; `pass` when no row applies (an unrecognised line).
RowResult dispatch_line(const LineInput& line, ParseState& state);

}  // namespace vok
