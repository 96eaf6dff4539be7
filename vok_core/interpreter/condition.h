// The condition of an `if`, an until-loop or a `for(name)` count, prepared once, and the
// branch an `if` takes, decided inline where the statement list is walked.
#pragma once

#include "interpreter/decide.h"
#include "interpreter/exec_rules.h"
#include "interpreter/expr.h"
#include "interpreter/flat_comparison.h"

namespace vok {

// A comparison of small whole numbers, as most conditions are, is decided flat, in each of
// the two ways the text reads.
struct PreparedCondition : Prepared {
    explicit PreparedCondition(std::string text);
    // The flat comparison the run's `import vok-if` calls for. Lock held.
    [[gnu::always_inline]] const FlatComparison& flat_for(const Dict& env) const {
        return vokif_decides && vokif_on(env) ? with_vokif : plain;
    }
    // 1 or 0 when the condition holds or not; -1 when it needs evaluating. Lock held.
    [[gnu::always_inline]] int decide(const Dict& env) const {
        const int decided = flat_for(env).decide(env);
        return decided >= 0 ? decided : expr.decide(env);
    }
    PreparedExpr expr;
    FlatComparison plain;
    FlatComparison with_vokif;
    // Whether the flag picks between two flat forms; when neither decides anything, the flag
    // is left to the expression's own reading.
    bool vokif_decides = false;
};

// An `if`'s prepared condition, made on first use.
const PreparedCondition& if_condition(const Node& node);

// The parts of `if_branch` kept out of line: the first run, which prepares the condition; the
// expression's own decision when the flat one has none (lock held); and the evaluation.
Branch if_branch_first(const Node& node, Exec& exec);
int decide_unflat(const PreparedCondition& condition, const Dict& env);
Branch if_branch_evaluated(const Node& node, Exec& exec);

// The list an `if` runs, or the outcome of a condition that failed. `statement()` gives the
// `if`; a walk loop that inlines this reads it through its own position at every use rather
// than keeping it through the lock's calls, which leaves the loop its registers.
template <class Statement>
[[gnu::always_inline]] inline Branch if_branch_of(Statement statement, Exec& exec) {
    const Prepared* ready = statement().prepared();
    if (!ready) [[unlikely]]
        return if_branch_first(statement(), exec);
    const auto& condition = static_cast<const PreparedCondition&>(*ready);
    int decided = -1;
    {
        auto guard = exec.lock();
        const Dict& env = *exec.env;
        decided = condition.flat_for(env).decide(env);
        if (decided < 0) [[unlikely]]
            decided = decide_unflat(condition, env);
    }
    if (decided < 0) [[unlikely]]
        return if_branch_evaluated(statement(), exec);
    return {decided ? statement().body_list() : statement().else_body_list(), Outcome::ok()};
}

[[gnu::always_inline]] inline Branch if_branch(const Node& node, Exec& exec) {
    return if_branch_of([&node]() -> const Node& { return node; }, exec);
}

// The truth of a statement's condition, read under one hold of the lock; empty, with `error`
// set, when it cannot be read. Out of line: the first run, which prepares the condition, and
// the reading of one that is not flat (lock held).
std::optional<bool> condition(const Node& node, Exec& exec, std::string& error);
std::optional<bool> condition_unflat(const PreparedCondition& condition, const Dict& env,
                                     std::string& error);

// The same truth, decided inline where the flat comparison decides it.
[[gnu::always_inline]] inline std::optional<bool> condition_holds(const Node& node, Exec& exec,
                                                                  std::string& error) {
    const Prepared* ready = node.prepared();
    if (!ready) [[unlikely]]
        return condition(node, exec, error);
    const auto& prepared = static_cast<const PreparedCondition&>(*ready);
    auto guard = exec.lock();
    const Dict& env = *exec.env;
    if (const int decided = prepared.flat_for(env).decide(env); decided >= 0) [[likely]]
        return decided == 1;
    return condition_unflat(prepared, env, error);
}

}  // namespace vok
