// Pauses, function definitions and function calls.
//
// A definition is the one form that reads more than its own line: its body is what follows the
// parameters on the `/def/` line, then every deeper-indented line below it, joined with `#`.
// Those lines are taken out of the line loop (`ParseState::skip_lines`), and the body's pieces
// are read as inline statements, the same forms a joined line uses. Indentation inside a body
// plays no part once its lines are joined, so the body's if/else/for blocks are rebuilt from
// the order of its statements instead.
#pragma once

#include <string_view>

#include "parser/parse_state.h"

namespace vok {

// `wait(seconds)`, the word in any case; `seconds` is always a fraction. Null otherwise.
NodePtr parse_wait(std::string_view text, int line);

// `def name /param=value/…`. On a fault, `rest` (a view into the text) is the argument text
// that did not read. The top level and the inline statements word the faults differently.
struct CallForm {
    enum class Fault { none, form, arguments };
    NodePtr node;
    Fault fault = Fault::none;
    std::string_view rest;
};
CallForm parse_call(std::string_view text, int line);

// Rows of the line dispatch.
RowResult parse_wait_line(const LineInput& in, ParseState& state);
// `/def/(name)/v/param…`, taking the deeper-indented lines below as its body.
RowResult parse_definition_line(const LineInput& in, ParseState& state);
RowResult parse_call_line(const LineInput& in, ParseState& state);

}  // namespace vok
