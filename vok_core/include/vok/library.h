// Statement libraries: the registry and the contract between the core and a library.
//
// A library adds statements to the language. Its line parser is asked about every line of a
// program that imported it and that no built-in form claimed; its executor runs the statements
// the parser made. The registry keeps every library loaded in this process by lower-case name
// and is shared by all threads that parse or run, under one lock. The core's own relative-move
// statements are the built-in library `xym`; user libraries join the registry through a loader
// (the Python bridge registers one), so the parser and the executor frame never know how a
// library was written.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vok/diagnostic.h"
#include "vok/host.h"
#include "vok/node.h"
#include "vok/value.h"

namespace vok {

// A line parser's answer: a statement description (its keys become the statement's fields;
// `type` and `line` steer its kind and line), or an error text, or neither (not my line).
struct LibParse {
    std::optional<Dict> statement;
    std::optional<std::string> error;
};
using LibParser = std::function<LibParse(std::string_view text, int line, bool sm_imported)>;

// An executor's answer: success, an error text (any text, even an empty one, is an error), or a
// ready diagnostic. An executor may also throw: the run then ends as an unexpected failure with
// the exception's text.
struct LibResult {
    std::optional<std::string> error;
    std::optional<Diagnostic> diagnostic;
    static LibResult ok() { return {}; }
};

// What an executor is handed: the statement and the program's own objects (not copies), and
// the run's lock. The core calls executors without holding the lock, so that a library may call
// the host's callbacks, wait or start threads; every read or change of the objects below is made
// with the lock held, whatever thread makes it, for as long as the objects are kept.
struct LibCall {
    Node& statement;
    const DictPtr& env;
    const ListPtr& registry;  // the button records that hide, show and move search
    const ListPtr& moves;
    Output* output;       // null when the `move` hook is called, which gets four arguments only
    const RunLock& lock;  // null only for a built-in library in a run that has no lock
};
using LibExecutor = std::function<LibResult(const LibCall& call)>;

struct LibraryEntry {
    LibParser parser;              // may be empty: the library claims no line
    LibExecutor executor;          // may be empty: its statements do nothing
    std::shared_ptr<void> module;  // the loaded library itself; null for a built-in one
};

// Stores an entry under the lower-case name, replacing any earlier one.
void register_lib(std::string_view name, LibParser parser = {}, LibExecutor executor = {},
                  std::shared_ptr<void> module = {});
// The entry under the lower-case name, or null.
std::shared_ptr<const LibraryEntry> get_lib(std::string_view name);
// True when a library of that name is registered at the end: found earlier, or loaded now by a
// library loader. Never fails otherwise. `folders` are searched first, before the core's, the
// executable's and the working folder; they matter only for a library not registered yet: the
// first library found answers its name for the rest of the process, whatever folders later
// imports name.
bool load_lib(std::string_view name, std::span<const std::filesystem::path> folders = {});

// Finds and registers a user library by lower-case name, searching `folders` first; true when
// it did. Loaders are asked in the order they were added, under the registry lock, and must not
// parse or run programs.
using LibraryLoader =
    std::function<bool(const std::string& name, std::span<const std::filesystem::path> folders)>;
void add_library_loader(LibraryLoader loader);

}  // namespace vok
