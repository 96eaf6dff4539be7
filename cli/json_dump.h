// The JSON forms of a run and of a parse, for tools and tests.
#pragma once

#include <nlohmann/json.hpp>

#include "vok/parser.h"
#include "vok/run.h"

namespace vok::cli {

using Json = nlohmann::ordered_json;

// {"output", "errors", "buttons", "moves", "popups", "env"}.
Json run_to_json(const RunResults& results);
// {"errors": [...]} or {"statements": [...]}.
Json parse_to_json(const ParseResult& parsed);

Json value_to_json(const Value& value);
Json node_to_json(const Node& node);
Json diagnostics_to_json(const std::vector<Diagnostic>& diagnostics);

}  // namespace vok::cli
