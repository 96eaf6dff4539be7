// The counting step of an assignment (`a = a + 1`, `m = n - 1`): a name plus a small whole
// number, into the same name or another. Its prepared form carries the step where the walk that
// runs calls can take it in line, without the rule's call.
#pragma once

#include <cstdint>

#include "interpreter/name_ref.h"
#include "vok/node.h"

namespace vok {

struct CountingStep {
    const NameRef* from = nullptr;  // the name read; null when the assignment is no such step
    const NameRef* into = nullptr;  // the name written: `from` itself, or another
    std::int64_t add = 0;
};

// What every prepared assignment starts with.
struct PreparedWithStep : Prepared {
    CountingStep step;
};

// Takes the step when both names hold small whole numbers (the target any inline value) and the
// sum stays one; false, with nothing changed, for the full rule to do. No lock held or needed.
[[gnu::always_inline]] inline bool count_in_line(const CountingStep& step, Dict& env) {
    if (!step.from) return false;
    Value* from = env.hinted_entry(step.from->hash, step.from->hint);
    std::int64_t out = 0;
    if (!from || !from->is_small() || __builtin_add_overflow(from->as_small(), step.add, &out))
        [[unlikely]]
        return false;
    if (step.into == step.from) {
        from->replace_small(out);
        return true;
    }
    Value* into = env.hinted_entry(step.into->hash, step.into->hint);
    if (!into || !into->is_inline()) [[unlikely]]
        return false;
    into->set_small(out);
    return true;
}

}  // namespace vok
