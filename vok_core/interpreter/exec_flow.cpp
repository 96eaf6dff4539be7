// Branches, loops, pauses, joined lines, functions and imports as they run.
#include <chrono>
#include <cmath>
#include <thread>

#include "interpreter/condition.h"
#include "model/messages.h"
#include "model/number.h"
#include "vok/printing.h"

namespace vok {

namespace {

constexpr std::int64_t MAX_COUNT = 10000;    // passes of a counted loop
constexpr int MAX_UNTIL_PASSES = 10000;      // passes of an until-loop
constexpr double MAX_WAIT_SECONDS = 3600.0;  // one pause

std::string text_field(const Node& node, std::string_view name) {
    return text_or_empty(node.get(name));
}

const PreparedCondition& prepared_condition(const Node& node, std::string_view field) {
    return prepared<PreparedCondition>(
        node, [&] { return std::make_unique<PreparedCondition>(text_field(node, field)); });
}

const PreparedExpr& expression(const Node& node, std::string_view field) {
    return prepared_condition(node, field).expr;
}

// Evaluates a statement's expression field under the host lock.
EvalResult evaluate(const Node& node, std::string_view field, Exec& exec) {
    const PreparedExpr& expr = expression(node, field);
    auto guard = exec.lock();
    return expr.evaluate(*exec.env);
}

// The number of passes of `for(...)`: the literal count, or the variable's value cut toward
// zero; negative counts run no pass.
struct Count {
    std::int64_t passes = 0;
    std::optional<std::string> error;
};

Count count_of(const Node& node, Exec& exec) {
    Value count = node.get("count");
    if (count.is_none()) {
        const std::string name = text_field(node, "count_ref");
        EvalResult r = evaluate(node, "count_ref", exec);
        if (!r.ok()) return {0, std::move(r.error)};
        if (r.value.is_bool()) r.value = Value(r.value.as_bool() ? 1 : 0);
        if (!r.value.is_number()) return {0, msg::count_not_a_number(name)};
        if (r.value.is_fraction()) {
            const double cut = std::trunc(r.value.as_fraction());
            if (cut < 0) return {0, std::nullopt};  // however far below zero, even endless
            if (!(cut <= 1e18))                     // endless or not a number: no count can be read
                return {0, msg::count_above_bound(printed_form(r.value))};
            r.value = Value(static_cast<std::int64_t>(cut));
        }
        count = r.value;
    }
    if (count.is_big()) {
        // Beyond 64 bits: below zero it runs no pass, like any negative count.
        if (compare_numerically(count, Value(0)) == std::partial_ordering::less)
            return {0, std::nullopt};
        return {0, msg::count_above_bound(printed_form(count))};
    }
    if (count.is_small() && count.as_small() > MAX_COUNT)
        return {0, msg::count_above_bound(printed_form(count))};
    return {count.is_small() ? std::max<std::int64_t>(count.as_small(), 0) : 0, std::nullopt};
}

// Sleeps the run's thread, waking early when the user interrupts.
bool default_sleep(double seconds, const std::atomic<bool>* interrupt) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        if (interrupt && interrupt->load()) return false;
        const auto left = std::chrono::duration_cast<Clock::duration>(until - Clock::now());
        std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(10)));
    }
    return !(interrupt && interrupt->load());
}

Outcome exec_wait(const Node& node, Exec& exec) {
    double seconds = 0;
    {
        auto guard = exec.lock();
        if (truth(node.get("consumed", Value(false)))) return Outcome::ok();
        const auto s = to_fraction(node.get("seconds", Value(0.0)));
        seconds = s ? *s : 0.0;
    }
    if (seconds > MAX_WAIT_SECONDS)
        return Outcome::error(msg::wait_above_bound(fraction_form(seconds)));
    const bool finished = exec.control.sleep ? exec.control.sleep(seconds)
                                             : default_sleep(seconds, exec.control.interrupt);
    return finished ? Outcome::ok() : Outcome::interrupt();
}

Outcome exec_joined(const Node& node, Exec& exec) {
    for (const NodePtr& statement : *node.body()) {
        if (exec.interrupted()) return Outcome::interrupt();
        Outcome outcome = _as_err(*statement, _run_node(*statement, exec));
        if (!outcome.is_ok()) return outcome;
    }
    return Outcome::ok();
}

Outcome exec_import(const Node& node, Exec& exec) {
    auto guard = exec.lock();
    switch (node.kind()) {
        case StmtKind::IMPORT_VOKIF:
            exec.env->set("_vokif", Value(true));
            break;
        case StmtKind::IMPORT_VOKKEY:
            exec.env->set("_vokkey", Value(true));
            break;
        case StmtKind::IMPORT_LIB:
            if (text_field(node, "lib_name") == "xym") exec.env->set("_xym", Value(true));
            break;
        default:
            break;  // `import sm` and the like only steer the parser
    }
    return Outcome::ok();
}

}  // namespace

PreparedCondition::PreparedCondition(std::string text) : expr(std::move(text)) {
    plain = FlatComparison::of(*compile_expr(expr.text(), false));
    if (expr.vokif_matters()) with_vokif = FlatComparison::of(*compile_expr(expr.text(), true));
    vokif_decides = expr.vokif_matters() && (plain.decides() || with_vokif.decides());
}

const PreparedCondition& if_condition(const Node& node) {
    return prepared_condition(node, "condition");
}

[[gnu::noinline]] Branch if_branch_first(const Node& node, Exec& exec) {
    const PreparedCondition& c = prepared_condition(node, "condition");
    int branch = -1;
    {
        auto guard = exec.lock();
        branch = c.decide(*exec.env);
    }
    if (branch < 0) return if_branch_evaluated(node, exec);
    return {branch ? node.body_list() : node.else_body_list(), Outcome::ok()};
}

std::optional<bool> condition(const Node& node, Exec& exec, std::string& error) {
    const PreparedCondition& c = prepared_condition(node, "condition");
    auto guard = exec.lock();
    if (const int decided = c.decide(*exec.env); decided >= 0) return decided == 1;
    return c.expr.test(*exec.env, error);
}

[[gnu::noinline]] std::optional<bool> condition_unflat(const PreparedCondition& condition,
                                                       const Dict& env, std::string& error) {
    if (const int decided = condition.expr.decide(env); decided >= 0) return decided == 1;
    return condition.expr.test(env, error);
}

[[gnu::noinline]] int decide_unflat(const PreparedCondition& condition, const Dict& env) {
    return condition.expr.decide(env);
}

// The branch of an `if` whose condition needs evaluating. Out of line, off the path of the
// conditions decided in place.
[[gnu::noinline]] Branch if_branch_evaluated(const Node& node, Exec& exec) {
    std::string error;
    const std::optional<bool> holds = condition(node, exec, error);
    if (!holds) return {nullptr, Outcome::error(std::move(error))};
    return {*holds ? node.body_list() : node.else_body_list(), Outcome::ok()};
}

Outcome exec_if(const Node& node, Exec& exec) {
    const Branch branch = if_branch(node, exec);
    if (!branch.failed.is_ok()) return branch.failed;
    return branch.list ? _run_nodes(*branch.list, exec) : Outcome::ok();
}

Outcome exec_count_loop(const Node& node, Exec& exec) {
    Count count = count_of(node, exec);
    if (count.error) return Outcome::error(std::move(*count.error));
    return _run_passes(node.body_list(), count.passes, exec);
}

Outcome exec_until_loop(const Node& node, Exec& exec) {
    return _run_until(node, MAX_UNTIL_PASSES, exec);
}

Outcome exec_flow(const Node& node, Exec& exec) {
    switch (node.kind()) {
        case StmtKind::IF:
            return exec_if(node, exec);
        case StmtKind::FOR_N:
            return exec_count_loop(node, exec);
        case StmtKind::FOR_C:
            return exec_until_loop(node, exec);
        case StmtKind::WAIT:
            return exec_wait(node, exec);
        case StmtKind::MULTI:
            return exec_joined(node, exec);
        case StmtKind::FUNC_DEF:
            return exec_define(node, exec);
        case StmtKind::FUNC_CALL:
            return exec_call(node, exec);
        default:
            return exec_import(node, exec);
    }
}

}  // namespace vok
