// Running programs and handlers.
//
// `run_vok` parses and runs a program and always answers with the six run results. Hosts keep
// the environment and the button records afterwards and run click and touch handlers with
// `run_handler`. Nothing a program does escapes as an exception: statement errors, a user
// interrupt and unexpected failures all come back as diagnostics.
//
// The environment and the records are shared with the host's threads. A host that touches
// them while a run or handler is going on gives the run a `host_lock`: the core holds it
// while a statement reads or changes shared state, and never while it sleeps in a pause or
// calls a host callback, so the host's own thread is never kept waiting for long.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vok/diagnostic.h"
#include "vok/node.h"
#include "vok/value.h"

namespace vok {

struct OutputEntry {
    std::string text;
    std::optional<int> color;  // 30..37, or none
    bool operator==(const OutputEntry&) const = default;
};
using Output = std::vector<OutputEntry>;

// How a host steers a run beyond the program text.
struct RunControl {
    // Set (from any thread, or a signal handler) to stop the run as a user interrupt.
    const std::atomic<bool>* interrupt = nullptr;
    // Taken around each statement's work on shared state; see the header comment.
    std::mutex* host_lock = nullptr;
    // Sleeps for a pause; returns false when interrupted before the time was up. When empty,
    // the core sleeps the calling thread and wakes early on `interrupt`.
    std::function<bool(double seconds)> sleep;
    // When false, printed entries reach only the print callback and the output list stays
    // empty: for hosts that show every line as it comes and would only carry the list around.
    bool keep_output = true;
    // Searched first for user libraries; loading one may block tens of ms and lasts the process.
    std::vector<std::filesystem::path> library_folders;
};

struct RunResults {
    Output output;
    std::vector<Diagnostic> errors;
    ListPtr buttons;  // button records, in declaration order
    DictPtr env;      // the environment as the program left it; empty after a failed parse
    ListPtr moves;    // move records
    ListPtr popups;   // popup entries
};

RunResults run_vok(std::string_view code, const Dict* extra_env = nullptr,
                   const RunControl& control = {});

// What running a handler gives back: nothing, a diagnostic, a bare failure text (an
// unexpected failure, which carries no line), or the news that the user interrupted it.
struct HandlerResult {
    std::optional<Diagnostic> diagnostic;
    std::optional<std::string> failure;
    bool interrupted = false;
    bool ok() const { return !diagnostic && !failure && !interrupted; }
};

struct HandlerLists {
    Output* output = nullptr;  // required: where printed entries go
    ListPtr buttons;           // required: where new button records go
    ListPtr registry;          // searched by hide, show and move; `buttons` when null
    ListPtr moves;             // a fresh list when null
    ListPtr popups;            // a fresh list when null
};

HandlerResult run_handler(const NodeList& body, const DictPtr& env, HandlerLists lists,
                          const RunControl& control = {});

}  // namespace vok
