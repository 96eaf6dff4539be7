// Prepared expressions.
//
// The evaluator's rules are a fixed order of tests on the expression's text. The answers of
// those tests depend on the text alone — except for the words `or` and `and` and the ordering
// comparisons, which `import vok-if` switches on — so an expression is examined once and kept
// as a small tree that mirrors the order in which the rules would split and evaluate it. Only
// the environment lookups happen on each evaluation; the results, errors included, are those of
// reading the text afresh every time.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/eval.h"

namespace vok {

struct Expr {
    enum class Kind { literal, variable, coordinate, any, all, equal, not_equal, ordering, error };
    Kind kind;
    Value value;            // literal
    std::string name;       // variable, coordinate, ordering: the name; error: the message
    std::size_t hash = 0;   // of `name`
    Dict::Hint hint;        // where `name` was last found
    char axis = 0;          // coordinate: 'x' or 'y'; ordering: the operator's first char
    bool or_equal = false;  // ordering: `>=` or `<=`
    std::string text;       // coordinate, ordering: the text as the rules quote it
    std::vector<std::unique_ptr<const Expr>>
        parts;  // any/all: terms; (not_)equal: two; ordering: right
};
using ExprPtr = std::unique_ptr<const Expr>;

ExprPtr compile_expr(std::string_view expr, bool vokif);
EvalResult evaluate(const Expr& expr, const Dict& env);
// A literal's value or a defined variable's, read in place; null for any other expression.
inline const Value* in_place(const Expr& e, const Dict& env) {
    if (e.kind == Expr::Kind::literal) return &e.value;
    if (e.kind == Expr::Kind::variable) return env.find(e.name, e.hash, e.hint);
    return nullptr;
}

// An expression text with its two prepared forms, made on first use; safe to share between
// threads that run the same statements.
class PreparedExpr {
  public:
    explicit PreparedExpr(std::string text);
    ~PreparedExpr();
    PreparedExpr(const PreparedExpr&) = delete;
    PreparedExpr& operator=(const PreparedExpr&) = delete;

    // Evaluates as `eval_expr(text, env)` does: with `or`/`and` when `_vokif` is on.
    EvalResult evaluate(const Dict& env) const;
    // The value in place when the text is a literal or a defined variable, else null (then
    // `evaluate` gives the value or the error). Valid until the environment changes.
    const Value* in_place(const Dict& env) const {
        if (!vokif_matters_)  // the text reads the same with or without the flag
            if (const Expr* ready = forms_[0].load(std::memory_order_acquire))
                return vok::in_place(*ready, env);
        return in_place_slowly(env);
    }
    // The truth of the value as a condition reads it; empty, with `error` set, when the text
    // cannot be evaluated. Comparisons of names and literals answer without copying values.
    std::optional<bool> test(const Dict& env, std::string& error) const;
    // The same truth when names and literals decide it in place: 1 or 0; -1 when only `test`
    // can tell (the condition needs evaluating, or cannot be read). Inline: see decide.h.
    int decide(const Dict& env) const;
    const std::string& text() const { return text_; }
    // Whether the text reads differently with `import vok-if` on.
    bool vokif_matters() const { return vokif_matters_; }
    // A form of its own when the text is a name or a literal that `import vok-if` leaves as it
    // is, for callers that read such a value often; null for every other text.
    ExprPtr plain_form() const;

  private:
    const Expr& form(bool vokif) const {
        if (const Expr* ready = forms_[vokif ? 1 : 0].load(std::memory_order_acquire))
            return *ready;
        return compile_form(vokif);
    }
    const Expr& compile_form(bool vokif) const;
    const Expr& form_for(const Dict& env) const;  // the form `import vok-if` calls for
    const Value* in_place_slowly(const Dict& env) const;
    std::string text_;
    // Whether `import vok-if` can change how the text reads: only with the words or/and or an
    // ordering sign in it. Otherwise the flag is not looked up at all.
    bool vokif_matters_;
    mutable std::atomic<const Expr*> forms_[2] = {nullptr, nullptr};
};

}  // namespace vok
