// One side of a comparison or a sum that prepared statements read without a tree: a variable,
// or a small whole number written in the text.
#pragma once

#include <cstdint>

#include "interpreter/expr.h"
#include "interpreter/name_ref.h"

namespace vok {

struct SmallOperand {
    bool is_name = false;
    std::int64_t number = 0;
    NameRef name;

    // The operand a compiled form is; false when it is neither a name nor a small whole number.
    static bool of(const Expr& form, SmallOperand& out) {
        if (form.kind == Expr::Kind::variable) {
            out.is_name = true;
            out.name = NameRef(form.name);
            return true;
        }
        if (form.kind == Expr::Kind::literal && form.value.is_small()) {
            out.number = form.value.as_small();
            return true;
        }
        return false;
    }

    // The small whole number the operand holds now; false when it holds none (a missing
    // variable, or a value of another kind), which the statement's own rules then report.
    [[gnu::always_inline]] bool read(const Dict& env, std::int64_t& out) const {
        if (!is_name) {
            out = number;
            return true;
        }
        const Value* v = name.in(env);
        if (!v || !v->is_small()) return false;
        out = v->as_small();
        return true;
    }
    // The same read through the hint alone, calling nothing: false also when the hint is out of
    // date. `entry`, when given, is set to the variable's entry for an operand that is a name.
    [[gnu::always_inline]] bool read_hinted(Dict& env, std::int64_t& out,
                                            Value** entry = nullptr) const {
        if (!is_name) {
            out = number;
            return true;
        }
        Value* v = env.hinted_entry(name.hash, name.hint);
        if (!v || !v->is_small()) return false;
        out = v->as_small();
        if (entry) *entry = v;
        return true;
    }
};

}  // namespace vok
