// The executor frame: walking statement lists and handing each statement to its rule.
#include <array>
#include <utility>

#include "interpreter/condition.h"
#include "interpreter/dispatch.h"
#include "interpreter/exec.h"
#include "interpreter/exec_rules.h"
#include "interpreter/stack_guard.h"
#include "libraries/library_registry.h"
#include "model/messages.h"
#include "model/text.h"

namespace vok {

namespace {

// A glide followed directly by a pause in the same list takes the pause as its duration; the
// pause is then spent by the host's animation instead of the run.
void pair_glide_with_wait(Node& move, Node& wait) {
    move.set("duration", wait.get("seconds"));
    wait.set("consumed", Value(true));
}

bool is_glide(const Node& node) {
    return node.kind() == StmtKind::MOVE && truth(node.get("smooth", Value(false)));
}

}  // namespace

Outcome _run_move(Node& node, const NodePtr* next, Exec& exec) {
    if (next && is_glide(node) && (*next)->kind() == StmtKind::WAIT) {
        auto guard = exec.lock();
        pair_glide_with_wait(node, **next);
    }
    return exec_stage(node, exec);
}

namespace {

[[gnu::noinline]] Outcome nested_too_deeply() {
    return Outcome::failure(std::string(msg::NESTED_TOO_DEEPLY));
}

// A statement's outcome other than ok, paired with its line. Out of line, off the walk.
[[gnu::noinline]] Outcome failed_at(const Node& node, Outcome outcome) {
    return _as_err(node, outcome);
}

// The kinds the walk runs itself rather than through the rule table: an `if` (when it ends
// the list), a move (which looks at the statement after it) and a call (whose body the walk
// that runs calls in line takes over).
constexpr std::uint64_t WALKED_KINDS = std::uint64_t{1} << static_cast<unsigned>(StmtKind::IF) |
                                       std::uint64_t{1} << static_cast<unsigned>(StmtKind::MOVE) |
                                       std::uint64_t{1}
                                           << static_cast<unsigned>(StmtKind::FUNC_CALL);
static_assert(static_cast<unsigned>(StmtKind::library) < 64);

// Runs the statements from `at` to `end` (at least one) in order, checking `interrupt` before
// each. Inline in the list and loop entries, which check the stack room once for it. A count
// loop's pass gives the passes left after it: the walk that runs calls takes them over when it
// starts, which `taken` then says.
[[gnu::always_inline]] inline Outcome walk(const NodePtr* at, const NodePtr* end,
                                           const std::atomic<bool>& interrupt, Exec& exec,
                                           LoopPasses* loop = nullptr,
                                           std::int64_t passes_after = 0, bool* taken = nullptr) {
    for (;;) {
        if (interrupt.load(std::memory_order_relaxed)) [[unlikely]]
            return Outcome::interrupt();
        Node& node = **at;
        const auto kind = static_cast<unsigned>(node.kind());
        Outcome outcome = Outcome::ok();
        if ((WALKED_KINDS >> kind) & 1) [[unlikely]] {
            if (node.kind() == StmtKind::FUNC_CALL) {
                // From the first call on, the walk that runs calls in line takes over.
                if (passes_after == 0) return _walk_with_calls(at, end, exec);
                *taken = true;
                loop->left = passes_after;
                return _walk_with_calls(at, end, exec, loop);
            } else if (node.kind() == StmtKind::MOVE) {
                outcome = _run_move(node, at + 1 < end ? at + 1 : nullptr, exec);
            } else if (at + 1 < end) {
                outcome = exec_if(node, exec);
            } else {
                // An `if` that ends the list hands its branch to this walk instead of starting
                // one of its own: a function whose body is one `if` then recurses a frame less
                // per call, which keeps deep recursion fast.
                const Branch branch = if_branch_of([at]() -> const Node& { return **at; }, exec);
                if (!branch.failed.is_ok()) return failed_at(**at, branch.failed);
                if (!branch.list || branch.list->empty()) return Outcome::ok();
                at = branch.list->data();
                end = at + branch.list->size();
                continue;
            }
        } else {
            // Dispatched here rather than through _run_node: one call frame less per nested
            // statement list keeps deep recursion in the processor's caches.
            outcome = dispatch(node, exec);
        }
        // The statement is read again on the way out rather than kept through the call.
        if (!outcome.is_ok()) [[unlikely]]
            return failed_at(**at, outcome);
        if (++at == end) return Outcome::ok();
    }
}

// The stack check for a loop, once before its passes: out of line, so that the pass loop needs
// no frame pointer of its own.
[[gnu::noinline]] bool loop_room_short() {
    return stack_nearly_full(STATEMENT_HEADROOM);
}

}  // namespace

std::string& Outcome::waiting_text() {
    thread_local std::string text;
    return text;
}

Outcome Outcome::with(Kind kind, int line, std::string message) {
    waiting_text() = std::move(message);
    return {kind, line};
}

const std::string& Outcome::message() const {
    static const std::string none;
    return kind() == Kind::ok || kind() == Kind::interrupt ? none : waiting_text();
}

Outcome _as_err(const Node& node, Outcome outcome) {
    if (outcome.kind() != Outcome::Kind::text) return outcome;
    return Outcome::diagnostic(node.line(), outcome.message());
}

Outcome _run_nodes(const NodeList& list, Exec& exec) {
    if (list.empty()) return Outcome::ok();  // an empty handler
    if (stack_nearly_full(STATEMENT_HEADROOM)) return nested_too_deeply();
    return walk(list.data(), list.data() + list.size(), exec.interrupt_flag, exec);
}

Outcome _run_passes(const NodeList* body, std::int64_t passes, Exec& exec) {
    const std::atomic<bool>& interrupt = exec.interrupt_flag;
    if (passes <= 0) return Outcome::ok();
    if (!body || body->empty()) {
        for (std::int64_t left = passes; left > 0; --left)
            if (interrupt.load(std::memory_order_relaxed)) return Outcome::interrupt();
        return Outcome::ok();
    }
    // The first pass is checked before the stack, as entering its list was; every pass after
    // it runs at the same depth, and the check before its first statement is the pass's own.
    if (interrupt.load(std::memory_order_relaxed)) return Outcome::interrupt();
    if (loop_room_short()) return nested_too_deeply();
    const NodePtr* const begin = body->data();
    const NodePtr* const end = begin + body->size();
    LoopPasses loop{begin, end, 0};  // written only when a walk that runs calls takes over
    for (std::int64_t after = passes - 1; after >= 0; --after) {  // the passes after this one
        bool rest_taken = false;  // by a walk that runs calls, which ran every pass after this
        Outcome outcome = walk(begin, end, interrupt, exec, &loop, after, &rest_taken);
        if (!outcome.is_ok() || rest_taken) [[unlikely]]
            return outcome;
    }
    return Outcome::ok();
}

Outcome _run_until(const Node& loop, int most_passes, Exec& exec) {
    const std::atomic<bool>& interrupt = exec.interrupt_flag;
    const NodeList* const body = loop.body_list();
    const bool empty = !body || body->empty();
    bool room_checked = false;  // once, before the body first runs: every pass is as deep
    for (int pass = 0; pass < most_passes; ++pass) {
        if (interrupt.load(std::memory_order_relaxed)) return Outcome::interrupt();
        std::string error;
        const std::optional<bool> holds = condition_holds(loop, exec, error);
        if (!holds) [[unlikely]]
            return Outcome::error(std::move(error));
        if (*holds) return Outcome::ok();
        if (empty) continue;
        if (!room_checked) {
            if (loop_room_short()) return nested_too_deeply();
            room_checked = true;
        }
        Outcome outcome = walk(body->data(), body->data() + body->size(), interrupt, exec);
        if (!outcome.is_ok()) [[unlikely]]
            return outcome;
    }
    return Outcome::error(msg::until_loop_bound());
}

Outcome _run_node(const Node& node, Exec& exec) {
    return dispatch(node, exec);
}

void _emit_output(std::string text, std::optional<int> color, Exec& exec) {
    if (exec.control.keep_output) {
        exec.memory.charge(sizeof(OutputEntry) + text.size(), Growth::output);
        auto guard = exec.lock();
        exec.output.push_back({exec.host.print ? text : std::move(text), color});
    }
    if (!exec.host.print) return;
    try {
        exec.host.print(text, color);
    } catch (...) {
        // A failing print callback never stops the program: the entry is already recorded.
    }
}

Value valid_text(Value value) {
    if (!value.is_text() || text::is_valid_utf8(value.text())) return value;
    return Value(text::to_valid_utf8(value.text()));
}

bool truth(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::none:
            return false;
        case Value::Kind::boolean:
            return v.as_bool();
        case Value::Kind::whole:
            return v.as_small() != 0;
        case Value::Kind::big:
            return true;  // a big number is never zero
        case Value::Kind::fraction:
            return v.as_fraction() != 0.0;
        case Value::Kind::text:
            return !v.text().empty();
        case Value::Kind::list:
            return !v.list().empty();
        case Value::Kind::dict:
            return !v.dict().empty();
        case Value::Kind::node_list:
            return !v.node_list()->empty();
        default:
            return true;
    }
}

}  // namespace vok
