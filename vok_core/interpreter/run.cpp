// The run entry: `run_vok` for a program, `run_handler` for a stored handler.
#include <exception>
#include <new>

#include "interpreter/declared_buttons.h"
#include "interpreter/exec.h"
#include "interpreter/host_calls.h"
#include "interpreter/stage_events.h"
#include "model/list_cycles.h"
#include "model/memory_meter.h"
#include "model/messages.h"
#include "vok/model.h"
#include "vok/parser.h"
#include "vok/run.h"

namespace vok {

namespace {

// The failure's own description, for the unexpected-failure message.
std::string describe(const std::exception_ptr& failure) {
    // Rethrowing is how the type behind an exception_ptr is recovered. bad_alloc must be caught
    // before std::exception, its base, or it would lose its own message.
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return std::string(msg::OUT_OF_MEMORY);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return std::string(msg::UNKNOWN_FAILURE);
    }
}

// Runs the statements, charging the run's growth to its meter; nothing thrown gets past this.
// Memory running out, by the budget or by the machine, ends the run with its own diagnostic.
Outcome run_guarded(const NodeList& body, Exec& exec) {
    // The scope surrounds the try block, so it is still in place while a handler below builds its
    // message.
    MemoryScope metered(exec.memory);
    try {
        return _run_nodes(body, exec);
    } catch (const MemoryExhausted& over) {
        // Line -1 stands for a failure that belongs to no particular statement.
        return Outcome::diagnostic(-1, msg::out_of_memory(over.grew, exec.memory.budget()));
    } catch (const std::bad_alloc&) {
        return Outcome::diagnostic(-1, std::string(msg::MACHINE_OUT_OF_MEMORY));
    } catch (...) {
        return Outcome::failure(describe(std::current_exception()));
    }
}

// The order of the writes decides who wins. The host's extra entries may replace `ver`, typed
// callbacks replace extra entries of the same key, and `__buttons__` comes last so that it names
// this run's list whatever the host passed.
DictPtr make_environment(const Dict* extra_env, const HostCallbacks& callbacks,
                         const ListPtr& buttons) {
    DictPtr env = new_environment();
    env->set("ver", Value(VOK_VERSION));
    if (extra_env)
        extra_env->for_each(
            [&](const std::string& k, const Value& v) { env->set(k, valid_text(v)); });
    put_callback_entries(*env, callbacks);
    env->set("__buttons__", Value(buttons));
    return env;
}

// Tells the host what the program declares before anything of it runs.
void announce_declared_buttons(const HostCallbacks& callbacks, const NodeList& program) {
    if (!callbacks.declared_buttons) return;
    try {
        callbacks.declared_buttons(declared_buttons(program));
    } catch (...) {
        // A preliminary drawing that fails leaves the run to draw the stage when it ends.
    }
}

// The callbacks a handler calls: the control's, the rest from the kept environment's entries.
HostCalls handler_host_calls(const DictPtr& env, const RunControl& control) {
    std::unique_lock<RunMutex> guard;
    if (control.lock) guard = std::unique_lock(*control.lock);
    return resolve_host_calls(control.callbacks, env.get());
}

}  // namespace

RunResults run_vok(std::string_view code, const Dict* extra_env, const RunControl& control) {
    clear_stage_events();
    RunResults results;
    results.buttons = std::make_shared<List>();
    results.env = std::make_shared<Dict>();
    results.moves = std::make_shared<List>();
    results.popups = std::make_shared<List>();
    ParseResult parsed = [&] {
        MemoryMeter meter(control.memory_budget);
        MemoryScope metered(meter);
        return parse(code, {control.library_folders, control.interrupt});
    }();
    if (!parsed.ok()) {
        results.errors = std::move(parsed.errors);
        results.interrupted = parsed.interrupted;
        return results;
    }
    announce_declared_buttons(control.callbacks, *parsed.statements);
    results.env = make_environment(extra_env, control.callbacks, results.buttons);
    Exec exec{results.env,     results.output,
              results.buttons, results.buttons,
              results.moves,   results.popups,
              control,         resolve_host_calls(control.callbacks, extra_env)};
    const Outcome outcome = [&] {
        ListCycleScope cycles(exec.env);
        return run_guarded(*parsed.statements, exec);
    }();
    {
        auto guard = exec.lock();
        _collect_stage_events(*results.buttons);
    }
    results.lock = exec.lock_owner;
    switch (outcome.kind()) {
        case Outcome::Kind::ok:
            break;
        case Outcome::Kind::text:  // a bare text only reaches here from a statement list's end
        case Outcome::Kind::diagnostic:
            results.errors.push_back({outcome.line(), outcome.message()});
            break;
        case Outcome::Kind::interrupt:
            results.interrupted = true;
            results.errors.push_back({-1, std::string(msg::USER_INTERRUPT)});
            break;
        case Outcome::Kind::failure:
            results.errors.push_back({-1, msg::runtime_failure(outcome.message())});
            break;
    }
    return results;
}

HandlerResult run_handler(const NodeList& body, const DictPtr& env, HandlerLists lists,
                          const RunControl& control) {
    HandlerResult result;
    // Tested before `lists.output` is dereferenced below; the caller gets a failure and no
    // statement runs.
    if (!lists.output || !lists.buttons || !env) {
        result.failure = msg::runtime_failure(msg::HANDLER_WITHOUT_LISTS);
        return result;
    }
    // `lists` is a copy, so these defaults do not reach the caller. Moves and popups of a handler
    // given no lists for them are dropped at the end.
    if (!lists.registry) lists.registry = lists.buttons;
    if (!lists.moves) lists.moves = std::make_shared<List>();
    if (!lists.popups) lists.popups = std::make_shared<List>();
    Exec exec{env,         *lists.output, lists.buttons, lists.registry,
              lists.moves, lists.popups,  control,       handler_host_calls(env, control)};
    const Outcome outcome = [&] {
        ListCycleScope cycles(exec.env);
        return run_guarded(body, exec);
    }();
    // Unlike a program's run, an interrupt sets a flag here and adds no message, and a diagnostic
    // is kept apart from a failure.
    switch (outcome.kind()) {
        case Outcome::Kind::ok:
            break;
        case Outcome::Kind::text:
        case Outcome::Kind::diagnostic:
            result.diagnostic = Diagnostic{outcome.line(), outcome.message()};
            break;
        case Outcome::Kind::interrupt:
            result.interrupted = true;
            break;
        case Outcome::Kind::failure:
            result.failure = msg::runtime_failure(outcome.message());
            break;
    }
    return result;
}

}  // namespace vok
