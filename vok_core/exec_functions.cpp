// Function definitions and calls.
#include <vector>

#include "exec_rules.h"
#include "expr.h"
#include "messages.h"
#include "vok/printing.h"

namespace vok {

namespace {

// How deep calls may nest. A function that calls itself without end stops here with a clear
// message instead of exhausting the run thread's stack; a few hundred levels of legitimate
// recursion stay well inside it.
constexpr int MAX_CALL_DEPTH = 1000;

std::string text_of(const Value& v) {
    return v.is_text() ? v.text() : std::string();
}

// The function table, made on first use.
Dict& function_table(Dict& env) {
    Value* table = env.find("__funcs__");
    if (!table || !table->is_dict()) {
        env.set("__funcs__", Value::new_dict());
        table = env.find("__funcs__");
    }
    return table->dict();
}

// Parameters bound by a call, put back as they were on every way out of it.
class ParameterGuard {
  public:
    ParameterGuard(Exec& exec) : exec_(exec) {}
    ~ParameterGuard() {
        auto guard = exec_.lock();
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->old)
                exec_.env->set(it->name, std::move(*it->old));
            else
                exec_.env->erase(it->name);
        }
    }
    ParameterGuard(const ParameterGuard&) = delete;
    ParameterGuard& operator=(const ParameterGuard&) = delete;

    // Called with the host lock held.
    void bind(const std::string& name, Value value) {
        const Value* old = exec_.env->find(name);
        saved_.push_back({name, old ? std::optional<Value>(*old) : std::nullopt});
        exec_.env->set(name, std::move(value));
    }

  private:
    struct Saved {
        std::string name;
        std::optional<Value> old;
    };
    Exec& exec_;
    std::vector<Saved> saved_;
};

bool has_parameter(const List& params, std::string_view name) {
    for (const Value& p : params)
        if (p.is_text() && p.text() == name) return true;
    return false;
}

std::string parameter_list(const List& params) {
    return params.empty() ? std::string("无") : printed_form(Value::new_list(params));
}

// A call's arguments, each an expression prepared once.
struct PreparedCall : Prepared {
    struct Argument {
        std::string param;
        std::unique_ptr<PreparedExpr> value;
    };
    std::vector<Argument> arguments;
};

std::unique_ptr<const Prepared> prepare_call(const Node& call) {
    auto p = std::make_unique<PreparedCall>();
    const Value args = call.get("args");
    if (args.is_dict())
        args.dict().for_each([&](const std::string& param, const Value& text) {
            p->arguments.push_back({param, std::make_unique<PreparedExpr>(text_of(text))});
        });
    return p;
}

// Binds the call's arguments in written order; an error text when one cannot be bound.
std::optional<std::string> bind_arguments(const Node& call, const Node& def, ParameterGuard& params,
                                          Exec& exec) {
    const auto& prepared_call = prepared<PreparedCall>(call, [&] { return prepare_call(call); });
    const std::string name = text_of(call.get("name"));
    const Value params_value = def.get("params");
    const List no_params;
    const List& declared = params_value.is_list() ? params_value.list() : no_params;
    auto guard = exec.lock();
    for (const auto& argument : prepared_call.arguments) {
        if (!has_parameter(declared, argument.param))
            return msg::function_has_no_parameter(name, argument.param, parameter_list(declared));
        EvalResult r = argument.value->evaluate(*exec.env);
        if (!r.ok()) return msg::argument_failed(name, argument.param, *r.error);
        params.bind(argument.param, std::move(r.value));
    }
    return std::nullopt;
}

}  // namespace

Outcome exec_define(const Node& node, Exec& exec) {
    auto guard = exec.lock();
    // The table holds the statement itself, so later runs and handlers share its body.
    NodePtr self = std::const_pointer_cast<Node>(node.shared_from_this());
    function_table(*exec.env).set(text_of(node.get("name")), Value(std::move(self)));
    return Outcome::ok();
}

Outcome exec_call(const Node& node, Exec& exec) {
    const std::string name = text_of(node.get("name"));
    NodePtr def;
    {
        auto guard = exec.lock();
        const Value* table = exec.env->find("__funcs__");
        const Value* found = table && table->is_dict() ? table->dict().find(name) : nullptr;
        if (found && found->is_node()) def = found->node();
    }
    if (!def) return Outcome::error(msg::function_not_defined(name));
    if (exec.call_depth >= MAX_CALL_DEPTH)
        return Outcome::failure(msg::calls_nested_too_deeply(MAX_CALL_DEPTH));
    ParameterGuard params(exec);
    if (auto error = bind_arguments(node, *def, params, exec))
        return Outcome::error(std::move(*error));
    ++exec.call_depth;
    Outcome outcome = _run_nodes(*def->body(), exec);
    --exec.call_depth;
    return outcome;
}

}  // namespace vok
