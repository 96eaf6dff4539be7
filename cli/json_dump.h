// The JSON forms of a run and of a parse, for tools and tests.
#pragma once

#include <ostream>

#include "json_stream.h"
#include "vok/parser.h"
#include "vok/run.h"

namespace vok::cli {

// Writes {"output", "errors", "buttons", "moves", "popups", "env"}, a piece at a time so that
// the result is never held twice. The printed entries are moved out of `results` as they are
// written. A part there is no memory for is left out, and an error in the object says so
// while it can; false when a part was lost after the errors were written.
bool write_run_json(RunResults& results, std::ostream& out);
// Writes {"errors": [...]} or {"statements": [...]}.
void write_parse_json(const ParseResult& parsed, std::ostream& out);

Json value_to_json(const Value& value);
Json node_to_json(const Node& node);
Json diagnostics_to_json(const std::vector<Diagnostic>& diagnostics);

}  // namespace vok::cli
