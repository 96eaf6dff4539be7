// The parser's entry.
//
// `parse` turns a program's source text into its top-level statements, or into every
// diagnostic it found, sorted by line. It keeps nothing between calls; its only lasting effect
// is on the statement-library registry when a program imports a user library, so it may run on
// several threads at once.
#pragma once

#include <string_view>
#include <vector>

#include "vok/diagnostic.h"
#include "vok/node.h"

namespace vok {

struct ParseResult {
    NodeListPtr statements;  // null when there are diagnostics
    std::vector<Diagnostic> errors;
    bool ok() const { return errors.empty(); }
};

ParseResult parse(std::string_view source);

}  // namespace vok
