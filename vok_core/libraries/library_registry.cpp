#include "libraries/library_registry.h"

#include <map>
#include <mutex>
#include <new>

#include "libraries/library_fields.h"
#include "libraries/python_plugin.h"
#include "model/messages.h"
#include "model/text.h"
#include "vok/printing.h"

namespace vok {

namespace {

// Recursive: a loader registers the library it loaded while `load_lib` holds the lock.
struct Registry {
    std::recursive_mutex mutex;
    std::map<std::string, std::shared_ptr<const LibraryEntry>, std::less<>>
        libs;                            // guarded by mutex
    std::vector<LibraryLoader> loaders;  // guarded by mutex
};

Registry& registry() {
    static Registry* const r = [] {
        auto* made = new Registry;  // lives as long as the process, like the libraries it holds
        made->libs["xym"] = xym_library();
        made->loaders.push_back(python::load_python_library);  // user libraries are Python
        return made;
    }();
    return *r;
}

// A library statement from a parser's description.
NodePtr statement_from(const Dict& description, int line, const std::string& lib) {
    std::string type = "LIB_NODE";
    if (const Value* t = description.find("type"); t && !t->is_none())
        type = t->is_text() ? t->text() : printed_form(*t);
    if (const Value* l = description.find("line"); l && l->is_small())
        line = static_cast<int>(l->as_small());
    std::vector<Field> fields;
    description.for_each([&](const std::string& key, const Value& value) {
        if (key != "type" && key != "line") fields.emplace_back(key, value);
    });
    fields.emplace_back("lib", Value(lib));
    auto made = std::make_shared<Node>(std::move(type), line, std::move(fields));
    if (made->kind() != StmtKind::library &&
        library_fields_fault(made->kind(), made->fields(), made->type(), lib)) {
        std::vector<Field> kept;
        made->fields().for_each(
            [&](const std::string& key, const Value& value) { kept.emplace_back(key, value); });
        return Node::make_library_own(made->type(), made->line(), std::move(kept));
    }
    return made;
}

Outcome outcome_of(LibResult result, bool empty_text_is_success) {
    if (result.diagnostic)
        return Outcome::diagnostic(result.diagnostic->line, result.diagnostic->message);
    if (!result.error) return Outcome::ok();
    if (result.error->empty() && empty_text_is_success) return Outcome::ok();
    return Outcome::error(std::move(*result.error));
}

thread_local const std::atomic<bool>* running_interrupt = nullptr;

// Calls an executor; what it throws ends the run as an unexpected failure.
Outcome call_library(const LibraryEntry& entry, const Node& node, Exec& exec, bool move_hook) {
    // A user library may keep the objects and start threads; a built-in one does neither and
    // runs with the lock the run already has, if any.
    const RunLock& lock = entry.module ? exec.shared_lock() : exec.lock_owner;
    try {
        // Without the lock: the library takes it for each access to the run's objects.
        const LibCall call{const_cast<Node&>(node),
                           exec.env,
                           exec.registry,
                           exec.moves,
                           move_hook ? nullptr : &exec.output,
                           lock};
        LibResult result = entry.executor(call);
        return outcome_of(std::move(result), move_hook);
    } catch (const std::bad_alloc&) {
        throw;  // memory ran out for the whole run, not for the library alone
    } catch (const std::exception& e) {
        // A library stopped by the user's interrupt ends the run as the interrupt it is.
        if (exec.interrupted()) return Outcome::interrupt();
        return Outcome::failure(e.what());
    } catch (...) {
        if (exec.interrupted()) return Outcome::interrupt();
        return Outcome::failure(std::string(msg::LIBRARY_FAILED));
    }
}

Outcome call_executor(const LibraryEntry& entry, const Node& node, Exec& exec, bool move_hook) {
    LibraryInterruptScope interrupt(exec.control.interrupt);
    Outcome outcome = call_library(entry, node, exec, move_hook);
    // The budget ran out in the library, which caught the failure or answered with it: the run
    // ends as memory running out all the same.
    exec.memory.rethrow_if_exhausted();
    return outcome;
}

}  // namespace

const std::atomic<bool>* library_interrupt_flag() {
    return running_interrupt;
}

LibraryInterruptScope::LibraryInterruptScope(const std::atomic<bool>* flag)
    : previous_(running_interrupt) {
    running_interrupt = flag;
}

LibraryInterruptScope::~LibraryInterruptScope() {
    running_interrupt = previous_;
}

void register_lib(std::string_view name, LibParser parser, LibExecutor executor,
                  std::shared_ptr<void> module) {
    auto entry = std::make_shared<const LibraryEntry>(
        LibraryEntry{std::move(parser), std::move(executor), std::move(module)});
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.libs[text::ascii_lower(name)] = std::move(entry);
}

std::shared_ptr<const LibraryEntry> get_lib(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.libs.find(text::ascii_lower(name));
    return it == r.libs.end() ? nullptr : it->second;
}

bool load_lib(std::string_view name, std::span<const std::filesystem::path> folders) {
    const std::string key = text::ascii_lower(name);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (r.libs.contains(key)) return true;
    for (const LibraryLoader& loader : r.loaders) {
        try {
            if (loader(key, folders)) return r.libs.contains(key);
        } catch (...) {
            return false;  // a loader that fails counts as a library that cannot be loaded
        }
    }
    return false;
}

void add_library_loader(LibraryLoader loader) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.loaders.push_back(std::move(loader));
}

LibClaim _try_lib_parse(std::string_view text, int line, bool sm_imported,
                        const ImportedLibs& libs) {
    LibClaim claim;
    for (const auto& [name, entry] : libs) {
        if (!entry || !entry->parser) continue;
        LibParse answer;
        try {
            answer = entry->parser(text, line, sm_imported);
        } catch (...) {
            continue;  // a parser that fails has declined the line
        }
        if (answer.statement) return {statement_from(*answer.statement, line, name), std::nullopt};
        if (answer.error && !answer.error->empty() && !claim.error)
            claim.error = std::move(answer.error);
    }
    return claim;
}

Outcome run_library_statement(const Node& node, Exec& exec) {
    const Value lib = node.get("lib");
    if (!lib.is_text()) return Outcome::ok();
    // A built-in kind's text on a library's own statement: made by the library with fields the
    // built-in rule cannot read (see statement_from).
    if (const StmtKind built_in =
            node.kind() == StmtKind::library ? kind_from_name(node.type()) : StmtKind::library;
        built_in != StmtKind::library) {
        auto fault = library_fields_fault(built_in, node.fields(), node.type(), lib.text());
        return Outcome::error(fault.value_or(std::string(msg::LIBRARY_FAILED)));
    }
    auto entry = get_lib(lib.text());
    if (!entry || !entry->executor) return Outcome::ok();
    return call_executor(*entry, node, exec, false);
}

std::optional<Outcome> run_move_hook(const Node& node, Exec& exec) {
    auto entry = get_lib("move");
    if (!entry || !entry->executor) return std::nullopt;
    return call_executor(*entry, node, exec, true);
}

}  // namespace vok
