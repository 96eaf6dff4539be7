// A condition that compares a variable with a small whole number or with another variable —
// `k > 0`, `a = 5`, `x != y` — kept flat, so that deciding it on small whole numbers reads the
// two values and nothing else. An ordering is decided flat on fractions too (`v > 250.25`), as
// the expression decides it in place: fractions, and whole numbers a double holds exactly, as
// doubles. Any other condition, and any other values, leave the answer to the expression's own
// rules, which give the same one more slowly.
#pragma once

#include <cstdint>

#include "interpreter/small_operand.h"
#include "model/number.h"

namespace vok {

class FlatComparison {
  public:
    FlatComparison() = default;
    // The comparison a compiled form is; one that decides nothing when the form is no such
    // comparison.
    static FlatComparison of(const Expr& form);

    // False for the comparison that decides nothing.
    bool decides() const { return op_ != Op::none; }
    // 1 or 0 when both sides hold small whole numbers, or for an ordering numbers it can
    // order as doubles; -1 when the expression must decide.
    [[gnu::always_inline]] int decide(const Dict& env) const {
        if (against_number_) {
            const Value* left = left_.name.in(env);
            if (left && left->is_small()) [[likely]]
                return decide_for(left->as_small());
        }
        if (op_ == Op::none) return -1;
        std::int64_t a = 0, b = 0;
        if (op_ < Op::less) {
            if (!left_.read(env, a) || !right_.read(env, b)) return -1;
            return (a == b) == (op_ == Op::equal);
        }
        const Value* left = left_.name.in(env);  // an ordering's left side is always a name
        if (!left) return -1;
        if (left->is_small() && !fraction_right_ && right_.read(env, b))
            return ordered(left->as_small(), b);
        return decide_fractions(*left, env);
    }

    // The name a comparison with a small whole number reads (`k` of `k > 0`); null for any
    // other comparison.
    const NameRef* name_against_number() const { return against_number_ ? &left_.name : nullptr; }
    // That comparison's answer when the name holds the small whole number `a`.
    [[gnu::always_inline]] int decide_for(std::int64_t a) const {
        const std::int64_t b = right_.number;
        return (outcomes_ >> ((a > b) + (a >= b))) & 1;
    }

  private:
    enum class Op : std::uint8_t {
        none,
        equal,
        not_equal,
        less,  // the orderings come last
        less_equal,
        greater,
        greater_equal
    };

    template <class Number>
    int ordered(Number a, Number b) const {
        switch (op_) {
            case Op::less:
                return a < b;
            case Op::less_equal:
                return a <= b;
            case Op::greater:
                return a > b;
            default:
                return a >= b;
        }
    }
    int decide_fractions(const Value& left, const Dict& env) const {
        double a = 0, b = 0;
        if (!exactly_as_fraction(left, a)) return -1;
        if (fraction_right_) {
            b = fraction_;
        } else if (!as_fraction(right_, env, b)) {
            return -1;
        }
        return ordered(a, b);
    }
    static bool as_fraction(const SmallOperand& side, const Dict& env, double& out) {
        if (!side.is_name) return exactly_as_fraction(Value(side.number), out);
        const Value* v = side.name.in(env);
        return v && exactly_as_fraction(*v, out);
    }

    // Whether the comparison sets a name against a small whole number (`k > 0`, `a = 5`), which
    // is decided in one step: `outcomes_` holds its answer when the name's number is below the
    // other (bit 0), equal to it (bit 1) or above it (bit 2).
    static std::uint8_t outcomes_of(Op op);
    static FlatComparison of_form(const Expr& form);
    bool against_number_ = false;
    std::uint8_t outcomes_ = 0;
    Op op_ = Op::none;
    SmallOperand left_;
    SmallOperand right_;
    bool fraction_right_ = false;  // the right side is the fraction literal `fraction_`
    double fraction_ = 0;
};

}  // namespace vok
