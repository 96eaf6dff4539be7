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
        NameRef parameter;
        std::unique_ptr<PreparedExpr> value;
        // What nearly every call passes, read without asking `import vok-if` or walking a
        // form: a name or a literal that reads the same either way.
        enum class Source : std::uint8_t { evaluated, name, literal } source = Source::evaluated;
        NameRef name;
        Value literal;
        // The value in place, or null when the argument needs evaluating (or names nothing).
        const Value* in_place(const Dict& env) const {
            if (source == Source::name) return name.in(env);
            if (source == Source::literal) return &literal;
            return value->in_place(env);
        }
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
            PreparedCall::Argument& argument = p->arguments.emplace_back();
            argument.parameter = NameRef(param);
            argument.value = std::make_unique<PreparedExpr>(text_or_empty(text));
            if (const ExprPtr plain = argument.value->plain_form()) {
                const bool literal = plain->kind == Expr::Kind::literal;
                argument.source = literal ? PreparedCall::Argument::Source::literal
                                          : PreparedCall::Argument::Source::name;
                if (literal)
                    argument.literal = plain->value;
                else
                    argument.name = NameRef(plain->name);
            }
        });
    return p;
}

// Puts back the parameters bound since the stack of saved ones was `base` long, innermost
// first. Out of line, like the binding: a recursive call's frame then holds little more than
// its return address, and two hundred levels of it stay in the processor's first-level cache.
[[gnu::noinline]] void restore_parameters(Exec& exec, std::size_t base) {
    auto guard = exec.lock();
    Dict& env = *exec.env;
    auto& saved = exec.saved_parameters;
    for (std::size_t n = saved.size(); n-- > base;) {
        SavedParameter& s = saved[n];
        const NameRef& p = *s.parameter;
        if (s.had_value) {
            p.entry(env).move_from_aside(s.old);
        } else {
            env.erase(p.text, p.hash, p.hint);
            const Value dropped = std::move(s.old);  // none: the parameter hid nothing
        }
    }
    saved.drop_to(base);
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
void bind(const NameRef& parameter, Value value, Exec& exec) {
    bool added = false;
    Value& slot = parameter.entry(*exec.env, added);
    exec.saved_parameters.push(parameter, !added).old.move_in(slot);
    slot = std::move(value);
}

// Binds a parameter to a value that stands in the environment or in the call. Making the
// parameter's entry may move the entries, so the value is found again then; the value may also
// be the parameter's own (`/k=k`), which is then copied from where it was saved.
[[gnu::always_inline]] inline bool bind_in_place(const PreparedCall::Argument& argument,
                                                 const Value* value, Exec& exec) {
    Dict& env = *exec.env;
    bool added;  // set by every lookup
    Value& slot = argument.parameter.entry(env, added);
    if (added && !(value = argument.in_place(env))) {
        // Rarely taken: the lookup stays out of line, leaving the binding its registers.
        env.erase(std::string_view(argument.parameter.text), argument.parameter.hash,
                  argument.parameter.hint);
        return false;
    }
    SavedParameter& saved = exec.saved_parameters.push(argument.parameter, !added);
    saved.old.move_in(slot);  // a new place holds none, and so does the slot after
    slot.copy_in(value == &slot ? saved.old : *value);
    return true;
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
    return msg::function_has_no_parameter(call.name, argument.parameter.text,
                                          parameter_list(declared));
}

// An argument that is more than a name or a literal.
[[gnu::noinline]] std::optional<std::string> bind_evaluated(const PreparedCall& call,
                                                            const PreparedCall::Argument& argument,
                                                            Exec& exec) {
    EvalResult r = argument.value->evaluate(*exec.env);
    if (!r.ok()) return msg::argument_failed(call.name, argument.parameter.text, *r.error);
    bind(argument.parameter, std::move(r.value), exec);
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
        if (!has_parameter(declared, argument.parameter.text))
            return no_such_parameter(call, argument, declared);
    call.checked_layout.store(layout, std::memory_order_relaxed);
    call.checked_params.store(&declared, std::memory_order_relaxed);
    return std::nullopt;
}

[[gnu::noinline]] Outcome not_defined(const PreparedCall& call) {
    return Outcome::error(msg::function_not_defined(call.name));
}

[[gnu::noinline]] Outcome nested_too_deeply() {
    return Outcome::failure(msg::calls_nested_too_deeply(MAX_CALL_DEPTH));
}

// The definition a call names, looked up when the call runs: a later definition replaces it.
// Null when there is none. `kept` holds it only when the run's table of called definitions
// could not.
const Node* definition_of(const PreparedCall& call, Exec& exec, NodePtr& kept) {
    const Value* table = exec.env->find("__funcs__", FUNCS_HASH, call.table_hint);
    const Value* found =
        table && table->is_dict() ? table->dict().find(call.name, call.hash, call.hint) : nullptr;
    if (!found || !found->is_node()) return nullptr;
    const NodePtr& definition = found->node();
    if (!exec.called.hold(definition)) kept = definition;
    return definition.get();
}

// Finds the definition and binds the call's arguments in written order, under one hold of the
// lock; `callee` is the definition once it is found. Out of line, so that the frame a call keeps
// while its body runs stays small.
[[gnu::noinline]] Outcome enter_call(const PreparedCall& call, Exec& exec, const Node*& callee,
                                     NodePtr& kept) {
    auto guard = exec.lock();
    callee = definition_of(call, exec, kept);
    if (!callee) return not_defined(call);
    if (exec.call_depth >= MAX_CALL_DEPTH) return nested_too_deeply();
    if (auto error = undeclared_argument(call, *callee)) return Outcome::error(std::move(*error));
    for (const auto& argument : call.arguments) {
        if (const Value* v = argument.in_place(*exec.env); v && bind_in_place(argument, v, exec))
            continue;
        if (auto error = bind_evaluated(call, argument, exec))
            return Outcome::error(std::move(*error));
    }
    return Outcome::ok();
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
    ParameterScope params(exec);
    const Node* callee = nullptr;
    NodePtr kept;
    if (Outcome entered = enter_call(call, exec, callee, kept); !entered.is_ok()) return entered;
    ++exec.call_depth;
    Outcome outcome = _run_nodes(*callee->body(), exec);
    --exec.call_depth;
    return outcome;
}

}  // namespace vok
