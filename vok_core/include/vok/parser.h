// The parser's entry.
//
// `parse` turns a program's source text into its top-level statements, or into every
// diagnostic it found, sorted by line. It keeps nothing between calls; its only lasting effect
// is on the statement-library registry when a program imports a user library, so it may run on
// several threads at once.
//
// An `import` of a user library loads it during the parse. The first import of a library in a
// process may block for tens of milliseconds: it starts Python and runs the library's top
// level. The library then stays loaded for the process: the one found first, in whichever
// folder, answers its name for every later program, whatever folders later parses name.
#pragma once

#include <atomic>
#include <filesystem>
#include <string_view>
#include <vector>

#include "vok/diagnostic.h"
#include "vok/node.h"

namespace vok {

struct ParseResult {
    NodeListPtr statements;  // null when there are diagnostics
    std::vector<Diagnostic> errors;
    // The parse was cut short by the interrupt flag; `errors` holds the interrupt's diagnostic.
    bool interrupted = false;
    bool ok() const { return errors.empty(); }
};

struct ParseOptions {
    // Searched for `lib/NAME.py` before the core's, the executable's and the working folder:
    // a desktop host names the folder of the open program, since its working folder is wherever
    // it was started. A relative folder is taken from the working folder.
    std::vector<std::filesystem::path> library_folders;
    // Set (from any thread, or a signal handler) to cut the parse short: checked between lines
    // and handed to libraries' parsers, and the parse then fails with the user-interrupt
    // diagnostic alone.
    const std::atomic<bool>* interrupt = nullptr;
};

ParseResult parse(std::string_view source, const ParseOptions& options = {});

}  // namespace vok
