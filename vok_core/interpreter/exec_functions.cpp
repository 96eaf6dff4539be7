// Function definitions and calls.
#include <atomic>
#include <utility>
#include <vector>

#include "interpreter/exec_rules.h"
#include "interpreter/expr.h"
#include "model/messages.h"
#include "vok/printing.h"

namespace vok {

namespace {

// How deep calls may nest. A function that calls itself without end stops here with a clear
// message instead of exhausting the run thread's stack; a few hundred levels of legitimate
// recursion stay well inside it.
constexpr int MAX_CALL_DEPTH = 1000;

const std::size_t FUNCS_HASH = Dict::hash_of("__funcs__");
const std::size_t PARAMS_HASH = Dict::hash_of("params");
const List NO_PARAMS;  // what a definition without a parameter list declares

// The function table, made on first use.
Dict& function_table(Dict& env) {
    Value* table = env.find("__funcs__", FUNCS_HASH);
    if (!table || !table->is_dict()) {
        env.set("__funcs__", FUNCS_HASH, Value::new_dict());
        table = env.find("__funcs__", FUNCS_HASH);
    }
    return table->dict();
}

// A call's name and arguments, each argument an expression prepared once.
struct PreparedCall : Prepared {
    struct Argument {
        std::string param;
        std::size_t hash;
        std::unique_ptr<PreparedExpr> value;
        Dict::Hint hint;  // where the parameter sits in the environment
    };
    std::string name;
    std::size_t hash = 0;
    Dict::Hint hint;         // where the name sits in the function table
    Dict::Hint table_hint;   // where the function table sits in the environment
    Dict::Hint params_hint;  // where a definition keeps its parameter list
    std::vector<Argument> arguments;
    // The parameter list last found to declare every argument, so that calling the same
    // definition again skips the check: its definition's layout and the list itself.
    mutable std::atomic<std::uint64_t> checked_layout{0};
    mutable std::atomic<const List*> checked_params{nullptr};
};

[[gnu::noinline]] std::unique_ptr<const Prepared> prepare_call(const Node& call) {
    auto p = std::make_unique<PreparedCall>();
    p->name = text_or_empty(call.get("name"));
    p->hash = Dict::hash_of(p->name);
    const Value args = call.get("args");
    if (args.is_dict())
        args.dict().for_each([&](const std::string& param, const Value& text) {
            p->arguments.push_back({param,
                                    Dict::hash_of(param),
                                    std::make_unique<PreparedExpr>(text_or_empty(text)),
                                    {}});
        });
    return p;
}

// Puts back the parameters bound since the stack of saved ones was `base` long. Out of line,
// like the binding: a recursive call's frame then holds little more than its return address,
// and two hundred levels of it stay in the processor's first-level cache.
[[gnu::noinline]] void restore_parameters(Exec& exec, std::size_t base) {
    auto guard = exec.lock();
    auto& saved = exec.saved_parameters;
    while (saved.size() > base) {
        SavedParameter& s = saved.back();
        if (s.had_value) {
            bool added = false;
            exec.env->find_or_add(*s.name, s.hash, *s.hint, added) = std::move(s.old);
        } else {
            exec.env->erase(*s.name, s.hash, *s.hint);
        }
        saved.pop_back();
    }
}

// The parameters a call binds, put back as they were on every way out of it.
class ParameterScope {
  public:
    explicit ParameterScope(Exec& exec) : exec_(exec), base_(exec.saved_parameters.size()) {}
    ~ParameterScope() {
        if (exec_.saved_parameters.size() > base_) restore_parameters(exec_, base_);
    }
    ParameterScope(const ParameterScope&) = delete;
    ParameterScope& operator=(const ParameterScope&) = delete;

  private:
    Exec& exec_;
    std::size_t base_;
};

// Binds one parameter, saving what it hides. Called with the host lock held; `value` is a
// copy, since binding may move the entries of the environment it came from.
[[gnu::always_inline]] inline void bind(const PreparedCall::Argument& argument, Value value,
                                        Exec& exec) {
    bool added = false;
    Value& slot = exec.env->find_or_add(argument.param, argument.hash, argument.hint, added);
    exec.saved_parameters.emplace_back(&argument.param, argument.hash, &argument.hint,
                                       std::move(slot), !added);
    slot = std::move(value);
}

bool has_parameter(const List& params, std::string_view name) {
    for (const Value& p : params)
        if (p.is_text() && p.text() == name) return true;
    return false;
}

std::string parameter_list(const List& params) {
    return params.empty() ? std::string(msg::NO_PARAMETERS) : printed_form(Value::new_list(params));
}

[[gnu::noinline]] std::string no_such_parameter(const PreparedCall& call,
                                                const PreparedCall::Argument& argument,
                                                const List& declared) {
    return msg::function_has_no_parameter(call.name, argument.param, parameter_list(declared));
}

// An argument that is more than a name or a literal.
[[gnu::noinline]] std::optional<std::string> bind_evaluated(const PreparedCall& call,
                                                            const PreparedCall::Argument& argument,
                                                            Exec& exec) {
    EvalResult r = argument.value->evaluate(*exec.env);
    if (!r.ok()) return msg::argument_failed(call.name, argument.param, *r.error);
    bind(argument, std::move(r.value), exec);
    return std::nullopt;
}

// The error of the first argument the definition has no parameter for, checked once for each
// definition a call meets.
std::optional<std::string> undeclared_argument(const PreparedCall& call, const Node& def) {
    const Value* params_value = def.fields().find("params", PARAMS_HASH, call.params_hint);
    const List& declared =
        params_value && params_value->is_list() ? params_value->list() : NO_PARAMS;
    const std::uint64_t layout = def.fields().layout();
    if (call.checked_layout.load(std::memory_order_relaxed) == layout &&
        call.checked_params.load(std::memory_order_relaxed) == &declared)
        return std::nullopt;
    for (const auto& argument : call.arguments)
        if (!has_parameter(declared, argument.param))
            return no_such_parameter(call, argument, declared);
    call.checked_layout.store(layout, std::memory_order_relaxed);
    call.checked_params.store(&declared, std::memory_order_relaxed);
    return std::nullopt;
}

// Binds the call's arguments in written order. Out of line, so that the frame a call keeps
// while its body runs stays small.
[[gnu::noinline]] Outcome bind_arguments(const PreparedCall& call, const Node& def, Exec& exec) {
    auto guard = exec.lock();
    if (auto error = undeclared_argument(call, def)) return Outcome::error(std::move(*error));
    for (const auto& argument : call.arguments) {
        if (const Value* v = argument.value->in_place(*exec.env)) {
            bind(argument, *v, exec);
            continue;
        }
        if (auto error = bind_evaluated(call, argument, exec))
            return Outcome::error(std::move(*error));
    }
    return Outcome::ok();
}

// The definition a call names, looked up when the call runs: a later definition replaces it.
NodePtr definition_of(const PreparedCall& call, Exec& exec) {
    auto guard = exec.lock();
    const Value* table = exec.env->find("__funcs__", FUNCS_HASH, call.table_hint);
    const Value* found =
        table && table->is_dict() ? table->dict().find(call.name, call.hash, call.hint) : nullptr;
    return found && found->is_node() ? found->node() : nullptr;
}

[[gnu::noinline]] Outcome not_defined(const PreparedCall& call) {
    return Outcome::error(msg::function_not_defined(call.name));
}

[[gnu::noinline]] Outcome nested_too_deeply() {
    return Outcome::failure(msg::calls_nested_too_deeply(MAX_CALL_DEPTH));
}

}  // namespace

Outcome exec_define(const Node& node, Exec& exec) {
    auto guard = exec.lock();
    // The table holds the statement itself, so later runs and handlers share its body.
    NodePtr self = std::const_pointer_cast<Node>(node.shared_from_this());
    function_table(*exec.env).set(text_or_empty(node.get("name")), Value(std::move(self)));
    return Outcome::ok();
}

Outcome exec_call(const Node& node, Exec& exec) {
    const auto& call = prepared<PreparedCall>(node, [&] { return prepare_call(node); });
    NodePtr def = definition_of(call, exec);
    if (!def) return not_defined(call);
    if (exec.call_depth >= MAX_CALL_DEPTH) return nested_too_deeply();
    ParameterScope params(exec);
    if (Outcome bound = bind_arguments(call, *def, exec); !bound.is_ok()) return bound;
    ++exec.call_depth;
    Outcome outcome = _run_nodes(*def->body(), exec);
    --exec.call_depth;
    return outcome;
}

}  // namespace vok
