// Inline statements: the pieces of a `#`-joined line, of a function body and of a touch line.
//
// Their forms are close to the top-level ones but not the same (no joined-value splitting in
// assignments, key statements without imports, their own texts for faults), so they have their
// own ordered list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "parser/parse_state.h"

namespace vok {

struct InlineResult {
    NodePtr node;                        // the statement, when the text is one
    std::optional<std::string> message;  // a complete diagnostic text, when the form is faulty
};

// Nothing and no message for a text that is empty after trimming and comment stripping.
InlineResult _parse_inline_stmt(std::string_view text, int line, bool sm_imported,
                                const ImportedLibs& imported_libs);

// The same; without `explain`, a text that no form reads gets no message either, for a caller
// that only asks whether the text is a statement.
InlineResult parse_inline_piece(std::string_view text, int line, bool sm_imported,
                                const ImportedLibs& imported_libs, bool explain);

// Splits at every `#`, also inside quotes.
std::vector<std::string_view> split_hashes(std::string_view text);

}  // namespace vok
