// The run-time rules of the statement kinds, called by the executor frame.
#pragma once

#include <optional>
#include <string_view>

#include "interpreter/eval.h"
#include "interpreter/exec.h"

namespace vok {

Outcome _exec_assign(const Node& node, Exec& exec);
// A move, paired first with the pause after it when it glides. `next` is the statement after
// it in the same list, or null at the list's end.
Outcome _run_move(Node& node, const NodePtr* next, Exec& exec);
Outcome _exec_print(const Node& node, Exec& exec);

// Branches, loops, pauses, joined lines, functions and imports.
Outcome exec_flow(const Node& node, Exec& exec);
// The busiest of them, which the executor calls directly.
Outcome exec_if(const Node& node, Exec& exec);
// The list an `if` runs (null for a missing `else`), or the outcome of a condition that failed.
struct Branch {
    const NodeList* list;
    Outcome failed;  // ok unless the condition failed
};
// if_branch, inline, is in condition.h.
Outcome exec_count_loop(const Node& node, Exec& exec);
Outcome exec_until_loop(const Node& node, Exec& exec);
Outcome exec_define(const Node& node, Exec& exec);
Outcome exec_call(const Node& node, Exec& exec);
// The passes of a count loop still to run after the one under way, over its body's statements.
struct LoopPasses {
    const NodePtr* begin;
    const NodePtr* end;
    std::int64_t left;
};
// The walk of the statements from `at`, a call, to `end`, running the bodies of the calls it
// meets in the same walk; with `more`, it then runs the loop's passes left, taking each one.
Outcome _walk_with_calls(const NodePtr* at, const NodePtr* end, Exec& exec,
                         LoopPasses* more = nullptr);

// Buttons and items, hide, show, moves, popups, the highlight, touch lines.
Outcome exec_stage(const Node& node, Exec& exec);
// Music, input, the keyboard, random numbers.
Outcome exec_device(const Node& node, Exec& exec);
// A stored coordinate as a whole number: a number, or a variable read as a number, else 0.
std::int64_t _parse_coord(const Value& stored, const Dict& env);

// The string and list commands.
Outcome exec_string_read(const Node& node, Exec& exec);
Outcome _exec_str_mutate(const Node& node, Exec& exec);

}  // namespace vok
