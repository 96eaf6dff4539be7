// Deciding a condition of names and literals in place, inline where statements branch on one.
#pragma once

#include <cstdint>
#include <optional>

#include "interpreter/exec.h"
#include "interpreter/expr.h"
#include "model/number.h"

namespace vok {

namespace detail {

inline const std::size_t VOKIF_HASH = Dict::hash_of("_vokif");
inline const Dict::Hint VOKIF_HINT;  // shared by every expression: one flag per run

inline bool equal_values(const Value& a, const Value& b) {
    if (a.is_small() && b.is_small()) return a.as_small() == b.as_small();  // counters
    return _smart_eq(a, b);
}

template <class Number>
bool ordered(const Expr& e, Number a, Number b) {
    return e.axis == '>' ? (e.or_equal ? a >= b : a > b) : (e.or_equal ? a <= b : a < b);
}

// Numbers compare as the doubles they become; whole numbers a double holds exactly compare
// without the conversion, to the same answer. Nothing for any other pair.
[[gnu::always_inline]] inline std::optional<bool> order_in_place(const Expr& e, const Dict& env) {
    constexpr std::int64_t EXACT = std::int64_t{1} << 53;
    const Value* right = in_place(*e.parts[0], env);
    const Value* left = right ? env.find(e.name, e.hash, e.hint) : nullptr;
    if (!left) return std::nullopt;
    if (left->is_small() && right->is_small()) {
        const std::int64_t a = left->as_small(), b = right->as_small();
        if (a >= -EXACT && a <= EXACT && b >= -EXACT && b <= EXACT) return ordered(e, a, b);
    }
    double a = 0, b = 0;
    if (!small_as_fraction(*left, a) || !small_as_fraction(*right, b)) return std::nullopt;
    return ordered(e, a, b);
}

}  // namespace detail

[[gnu::always_inline]] inline const Expr& PreparedExpr::form_for(const Dict& env) const {
    if (!vokif_matters_) return form(false);
    const Value* vokif = env.find("_vokif", detail::VOKIF_HASH, detail::VOKIF_HINT);
    return form(vokif && (vokif->is_bool() ? vokif->as_bool() : truth(*vokif)));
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
