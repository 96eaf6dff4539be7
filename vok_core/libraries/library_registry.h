// The core's side of statement libraries: offering lines to a program's imported libraries and
// running the statements they made.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "interpreter/exec.h"
#include "parser/parse_state.h"
#include "vok/library.h"

namespace vok {

struct LibClaim {
    NodePtr statement;
    std::optional<std::string> error;  // the first error text, when no library claimed the line
};

// Asks the imported libraries in import order; the first statement wins.
LibClaim _try_lib_parse(std::string_view text, int line, bool sm_imported,
                        const ImportedLibs& libs);

// Runs a statement whose kind has no built-in rule through the executor of its `lib`.
Outcome run_library_statement(const Node& node, Exec& exec);

// The `move` hook: when a library named `move` has an executor, it takes every move statement.
std::optional<Outcome> run_move_hook(const Node& node, Exec& exec);

// The interrupt flag of the run whose library statement is running on this thread, or of the
// parse that offers this thread's lines to libraries, or null: for library code that can run
// long without returning to the executor or the parser.
const std::atomic<bool>* library_interrupt_flag();

// Makes `flag` this thread's library interrupt flag while it lives.
class LibraryInterruptScope {
  public:
    explicit LibraryInterruptScope(const std::atomic<bool>* flag);
    ~LibraryInterruptScope();
    LibraryInterruptScope(const LibraryInterruptScope&) = delete;
    LibraryInterruptScope& operator=(const LibraryInterruptScope&) = delete;

  private:
    const std::atomic<bool>* previous_;
};

// The built-in relative-move library, registered as `xym` when the registry is first used.
std::shared_ptr<const LibraryEntry> xym_library();

}  // namespace vok
