// Deciding a condition of names and literals in place, inline where statements branch on one.
#pragma once

#include <compare>
#include <optional>

#include "interpreter/exec.h"
#include "interpreter/expr.h"
#include "model/number.h"

namespace vok {

namespace detail {

inline constexpr std::string_view VOKIF_NAME = "_vokif";  // where `import vok-if` keeps its flag
inline const std::size_t VOKIF_HASH = Dict::hash_of(VOKIF_NAME);
inline const Dict::Hint VOKIF_HINT;  // shared by every expression: one flag per run

inline bool equal_values(const Value& a, const Value& b) {
    if (a.is_small() && b.is_small()) return a.as_small() == b.as_small();  // counters
    return _smart_eq(a, b);
}

template <class Number>
bool ordered(const Expr& e, Number a, Number b) {
    return e.axis == '>' ? (e.or_equal ? a >= b : a > b) : (e.or_equal ? a <= b : a < b);
}
inline bool ordered(const Expr& e, std::partial_ordering order) {
    return e.axis == '>' ? (e.or_equal ? order >= 0 : order > 0)
                         : (e.or_equal ? order <= 0 : order < 0);
}

// Small whole numbers, and fractions with whole numbers a double holds exactly: the answer
// `compare_numerically` gives, without its conversions. Nothing for any other pair.
[[gnu::always_inline]] inline std::optional<bool> order_in_place(const Expr& e, const Dict& env) {
    const Value* right = in_place(*e.parts[0], env);
    const Value* left = right ? env.find(e.name, e.hash, e.hint) : nullptr;
    if (!left) return std::nullopt;
    if (left->is_small() && right->is_small())
        return ordered(e, left->as_small(), right->as_small());
    double a = 0, b = 0;
    if (!exactly_as_fraction(*left, a) || !exactly_as_fraction(*right, b)) return std::nullopt;
    return ordered(e, a, b);
}

}  // namespace detail

// Whether `import vok-if` is on in the run.
[[gnu::always_inline]] inline bool vokif_on(const Dict& env) {
    const Value* vokif = env.find("_vokif", detail::VOKIF_HASH, detail::VOKIF_HINT);
    return vokif && (vokif->is_bool() ? vokif->as_bool() : truth(*vokif));
}

[[gnu::always_inline]] inline const Expr& PreparedExpr::form_for(const Dict& env) const {
    if (!vokif_matters_) return form(false);
    return form(vokif_on(env));
}

[[gnu::always_inline]] inline int PreparedExpr::decide(const Dict& env) const {
    const Expr& e = form_for(env);
    switch (e.kind) {
        case Expr::Kind::literal:
        case Expr::Kind::variable: {
            const Value* v = vok::in_place(e, env);
            return v ? truth(*v) : -1;
        }
        case Expr::Kind::equal:
        case Expr::Kind::not_equal: {
            const Value* a = vok::in_place(*e.parts[0], env);
            const Value* b = a ? vok::in_place(*e.parts[1], env) : nullptr;
            return b ? detail::equal_values(*a, *b) == (e.kind == Expr::Kind::equal) : -1;
        }
        case Expr::Kind::ordering: {
            const std::optional<bool> result = detail::order_in_place(e, env);
            return result ? *result : -1;
        }
        default:
            return -1;
    }
}

}  // namespace vok
