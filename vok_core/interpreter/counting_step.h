// The counting step of an assignment (`a = a + 1`, `m = n - 1`): a name plus a small whole
// number, into the same name or another. Its prepared form carries the step where the walk that
// runs calls can take it in line, without the rule's call.
#pragma once

#include <cstdint>

#include "interpreter/name_ref.h"
#include "interpreter/small_operand.h"
#include "vok/node.h"

namespace vok {

struct CountingStep {
    // Where the sum goes: nowhere when the assignment is no such step; into the name it reads
    // (`a = a + 1`); or into another (`m = n - 1`).
    enum class Into : std::uint8_t { none, self, other } into = Into::none;
    std::int64_t add = 0;
};

// What every prepared assignment starts with: the name it assigns and a sum's two operands,
// kept here so that the walk finds the step's hints at fixed places, with no pointer to follow.
struct PreparedWithStep : Prepared {
    NameRef target;
    SmallOperand small[2];  // a sum's operands, when both are names or small whole numbers
    CountingStep step;      // reads small[0], adds `add`
};

// Takes the step when both names hold small whole numbers (the target any inline value) and the
// sum stays one; false, with nothing changed, for the full rule to do. No lock held or needed.
[[gnu::always_inline]] inline bool count_in_line(const PreparedWithStep& p, Dict& env) {
    if (p.step.into == CountingStep::Into::none) return false;
    const NameRef& read = p.small[0].name;
    Value* from = env.hinted_entry(read.hash, read.hint);
    std::int64_t out = 0;
    if (!from || !from->is_small() || __builtin_add_overflow(from->as_small(), p.step.add, &out))
        [[unlikely]]
        return false;
    if (p.step.into == CountingStep::Into::self) {
        from->replace_small(out);
        return true;
    }
    Value* into = env.hinted_entry(p.target.hash, p.target.hint);
    if (!into || !into->is_inline()) [[unlikely]]
        return false;
    into->set_small(out);
    return true;
}

}  // namespace vok
