#include "interpreter/flat_comparison.h"

namespace vok {

std::uint8_t FlatComparison::outcomes_of(Op op) {
    constexpr std::uint8_t BELOW = 1, EQUAL = 2, ABOVE = 4;
    switch (op) {
        case Op::equal:
            return EQUAL;
        case Op::not_equal:
            return BELOW | ABOVE;
        case Op::less:
            return BELOW;
        case Op::less_equal:
            return BELOW | EQUAL;
        case Op::greater:
            return ABOVE;
        case Op::greater_equal:
            return EQUAL | ABOVE;
        default:
            return 0;
    }
}

FlatComparison FlatComparison::of(const Expr& form) {
    FlatComparison flat = of_form(form);
    flat.against_number_ =
        flat.op_ != Op::none && flat.left_.is_name && !flat.right_.is_name && !flat.fraction_right_;
    flat.outcomes_ = outcomes_of(flat.op_);
    return flat;
}

FlatComparison FlatComparison::of_form(const Expr& form) {
    FlatComparison flat;
    switch (form.kind) {
        case Expr::Kind::equal:
        case Expr::Kind::not_equal:
            if (!SmallOperand::of(*form.parts[0], flat.left_) ||
                !SmallOperand::of(*form.parts[1], flat.right_))
                return {};
            flat.op_ = form.kind == Expr::Kind::equal ? Op::equal : Op::not_equal;
            return flat;
        case Expr::Kind::ordering:
            // The left side of an ordering is always a name; the right one is read first, which
            // only matters when one of them is missing, and then the expression decides.
            flat.left_.is_name = true;
            flat.left_.name = NameRef(form.name);
            if (const Expr& right = *form.parts[0];
                right.kind == Expr::Kind::literal && right.value.is_fraction()) {
                flat.fraction_right_ = true;
                flat.fraction_ = right.value.as_fraction();
            } else if (!SmallOperand::of(right, flat.right_)) {
                return {};
            }
            if (form.axis == '>')
                flat.op_ = form.or_equal ? Op::greater_equal : Op::greater;
            else
                flat.op_ = form.or_equal ? Op::less_equal : Op::less;
            return flat;
        default:
            return {};
    }
}

}  // namespace vok
