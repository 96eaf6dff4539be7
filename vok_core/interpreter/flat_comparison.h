// A condition that compares a variable with a small whole number or with another variable —
// `k > 0`, `a = 5`, `x != y` — kept flat, so that deciding it on small whole numbers reads the
// two values and nothing else. Any other condition, and any other values, leave the answer to
// the expression's own rules, which give the same one more slowly.
#pragma once

#include <cstdint>

#include "interpreter/small_operand.h"

namespace vok {

class FlatComparison {
  public:
    FlatComparison() = default;
    // The comparison a compiled form is; one that decides nothing when the form is no such
    // comparison.
    static FlatComparison of(const Expr& form);

    // 1 or 0 when both sides hold small whole numbers; -1 when the expression must decide.
    [[gnu::always_inline]] int decide(const Dict& env) const {
        if (op_ == Op::none) return -1;
        std::int64_t a = 0, b = 0;
        if (!left_.read(env, a) || !right_.read(env, b)) return -1;
        switch (op_) {
            case Op::equal:
                return a == b;
            case Op::not_equal:
                return a != b;
            case Op::less:
                return a < b;
            case Op::less_equal:
                return a <= b;
            case Op::greater:
                return a > b;
            case Op::greater_equal:
                return a >= b;
            case Op::none:
                break;
        }
        return -1;
    }

  private:
    enum class Op : std::uint8_t {
        none,
        equal,
        not_equal,
        less,
        less_equal,
        greater,
        greater_equal
    };
    Op op_ = Op::none;
    SmallOperand left_;
    SmallOperand right_;
};

}  // namespace vok
