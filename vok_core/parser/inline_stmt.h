// Inline statements: the pieces of a `#`-joined line, of a function body and of a touch line.
//
// Their forms are close to the top-level ones but not the same (no joined-value splitting in
// assignments, key statements without imports, their own texts for faults), so they have their
// own ordered list.
#pragma once

#include <algorithm>
#include <cstddef>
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

// A `#`-joined text whose pieces all parse: one statement, or a MULTI of them; null when a
// piece does not parse or every piece is empty.
NodePtr parse_joined_pieces(std::string_view text, int line, bool sm_imported,
                            const ImportedLibs& imported_libs);

// The pieces of a text between its `#` marks, also inside quotes, read in place:
// `for (std::string_view piece : HashPieces(text))`. A text without a mark is one piece.
class HashPieces {
  public:
    explicit HashPieces(std::string_view text) : text_(text) {}

    class iterator {
      public:
        iterator(std::string_view text, std::size_t start) : text_(text), start_(start) {
            find_end();
        }
        std::string_view operator*() const { return text_.substr(start_, end_ - start_); }
        iterator& operator++() {
            start_ = end_ == text_.size() ? std::string_view::npos : end_ + 1;
            find_end();
            return *this;
        }
        bool operator==(const iterator& other) const { return start_ == other.start_; }

      private:
        void find_end() {
            if (start_ == std::string_view::npos) return;
            end_ = std::min(text_.find('#', start_), text_.size());
        }
        std::string_view text_;
        std::size_t start_;
        std::size_t end_ = 0;
    };

    iterator begin() const { return {text_, 0}; }
    iterator end() const { return {text_, std::string_view::npos}; }

  private:
    std::string_view text_;
};

}  // namespace vok
