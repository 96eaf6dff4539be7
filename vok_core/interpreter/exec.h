// The executor frame: what running one statement needs and what it gives back.
//
// Statement rules return an Outcome: nothing, an error text (which the list level pairs with
// the statement's line), a ready diagnostic, or one of the two ways a run is cut short (a user
// interrupt, an unexpected failure). Outcomes travel up through the statement lists as values;
// no exception crosses a rule.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "interpreter/host_calls.h"
#include "interpreter/name_ref.h"
#include "model/memory_meter.h"
#include "vok/run.h"

namespace vok {

// A statement's outcome is two words, passed up in registers. The text of a failing one waits
// beside it, one per thread: a rule returns as soon as something fails and nothing starts
// another statement on the way up, so the newest failing outcome is the only one travelling.
class [[nodiscard]] Outcome {
  public:
    enum class Kind : std::uint8_t { ok, text, diagnostic, interrupt, failure };

    static Outcome ok() { return {}; }
    static Outcome error(std::string message) { return with(Kind::text, -1, std::move(message)); }
    static Outcome diagnostic(int line, std::string message) {
        return with(Kind::diagnostic, line, std::move(message));
    }
    static Outcome interrupt() { return {Kind::interrupt, -1}; }
    static Outcome failure(std::string detail) {
        return with(Kind::failure, -1, std::move(detail));
    }

    Kind kind() const { return static_cast<Kind>(static_cast<std::uint32_t>(bits_)); }
    bool is_ok() const { return kind() == Kind::ok; }
    // Ends the whole run, not just the statement.
    bool is_abort() const { return kind() == Kind::interrupt || kind() == Kind::failure; }
    int line() const { return static_cast<int>(static_cast<std::uint32_t>(bits_ >> 32)); }
    // The text of an error, a diagnostic or a failure; empty for the other kinds.
    const std::string& message() const;

  private:
    Outcome() : Outcome(Kind::ok, -1) {}
    Outcome(Kind kind, int line) : bits_(packed(kind, line)) {}
    static std::uint64_t packed(Kind kind, int line) {
        return std::uint64_t{static_cast<std::uint32_t>(line)} << 32 |
               static_cast<std::uint32_t>(kind);
    }
    static Outcome with(Kind kind, int line, std::string message);
    static std::string& waiting_text();
    // The kind in the low half, the line in the high one: one word, which the compiler keeps
    // whole in a register where a walk loop holds an outcome, where two fields with padding
    // between them were merged back into one on every statement.
    std::uint64_t bits_;
};

// The run's lock for one statement's work, or nothing when the run has none. Unlike a
// unique_lock it is one pointer, tested once on the way in and once on the way out.
class [[nodiscard]] StatementLock {
  public:
    explicit StatementLock(RunMutex* mutex) : mutex_(mutex) {
        if (mutex_) mutex_->lock();
    }
    ~StatementLock() {
        if (mutex_) mutex_->unlock();
    }
    StatementLock(const StatementLock&) = delete;
    StatementLock& operator=(const StatementLock&) = delete;

  private:
    RunMutex* mutex_;
};

// A parameter a running call bound, with the value it hid; put back when the call ends.
struct SavedParameter {
    const NameRef* parameter = nullptr;  // the call's own, which outlives every run of it
    Value old;
    Dict::Place place = 0;  // where its entry stood when it was bound
    bool had_value = false;
};

// The parameters of every call under way, innermost last, with the values they hid: one stack
// for the run, kept as a plain array. A call's values are moved back out when it ends, so that
// dropping its places leaves nothing to destroy, and a call binds without allocating once the
// stack has grown. Every place past the top holds none.
class SavedParameters {
  public:
    std::size_t size() const { return size_; }
    SavedParameter& operator[](std::size_t index) { return data_[index]; }
    // A new place on top, its old value none until the caller moves one in.
    SavedParameter& push(const NameRef& parameter, Dict::Place place, bool had_value) {
        if (size_ == capacity_) grow();
        return push_into_room(parameter, place, had_value);
    }
    // Room for `count` more places, so that pushing them needs no check.
    void make_room(std::size_t count) {
        while (size_ + count > capacity_)
            grow();
    }
    // The next `count` places, taken at once for the caller to fill in order; what it does
    // not fill it gives back with drop_to() before anything reads the stack.
    SavedParameter* claim(std::size_t count) {
        make_room(count);
        SavedParameter* first = data_ + size_;
        size_ += count;
        return first;
    }
    // The saved parameters, from the bottom of the stack.
    const SavedParameter* data() const { return data_; }
    std::size_t index_of(const SavedParameter* place) const {
        return static_cast<std::size_t>(place - data_);
    }
    // push() into room made before.
    SavedParameter& push_into_room(const NameRef& parameter, Dict::Place place, bool had_value) {
        SavedParameter& saved = data_[size_++];
        saved.parameter = &parameter;
        saved.place = place;
        saved.had_value = had_value;
        return saved;
    }
    // Drops the places from `base` up, once every value in them was moved out.
    void drop_to(std::size_t base) { size_ = base; }

  private:
    void grow() {
        items_.resize(items_.empty() ? 16 : items_.size() * 2);
        data_ = items_.data();
        capacity_ = items_.size();
    }
    std::vector<SavedParameter> items_;
    SavedParameter* data_ = nullptr;  // items_.data(), read on every bind
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The definitions a run has called, each held until the run ends. A call then needs no
// reference of its own to keep its definition alive while the body runs (a body may replace
// its own definition, or a library drop the table), and costs no atomic count on the way in
// and out. Run thread only.
class CalledDefinitions {
  public:
    // True when `definition` is held here, now or from before; false when the run has called
    // so many distinct definitions that the caller must hold this one itself.
    bool hold(const NodePtr& definition) {
        if (definition.get() == last_) return true;
        for (const NodePtr& held : held_)
            if (held == definition) return remember(definition.get());
        if (held_.size() >= MOST_HELD) return false;
        held_.push_back(definition);
        return remember(definition.get());
    }

  private:
    // A program has few definitions; one a library invents on every pass goes unheld instead.
    static constexpr std::size_t MOST_HELD = 256;
    bool remember(const Node* definition) {
        last_ = definition;
        return true;
    }
    std::vector<NodePtr> held_;
    const Node* last_ = nullptr;  // the one called last: a recursion finds it at once
};

// Where a call that a list walk runs in line goes back to when its body ends: the statement
// after the call and the end of its list, and where the call's saved parameters start. The calls
// of its tail chain (itself, and the calls it ended the body of, see `_walk_with_calls`) saved
// theirs from `chain` up. A call in tail position pushes no point of its own: it ends when the
// call whose body it ends does, which takes the depth back to the one it began at, `depth`.
struct ReturnPoint {
    const NodePtr* next;
    const NodePtr* end;
    std::size_t base;
    std::size_t chain;
    int depth;
};

// One run's (or one handler's) shared state.
struct Exec {
    Exec(DictPtr env_, Output& output_, ListPtr buttons_, ListPtr registry_, ListPtr moves_,
         ListPtr popups_, const RunControl& control_, HostCalls host_)
        : env(std::move(env_)),
          output(output_),
          buttons(std::move(buttons_)),
          registry(std::move(registry_)),
          moves(std::move(moves_)),
          popups(std::move(popups_)),
          control(control_),
          host(std::move(host_)),
          lock_owner(control_.lock),
          lock_ptr(control_.lock.get()),
          memory(control_.memory_budget) {}

    DictPtr env;
    Output& output;
    ListPtr buttons;
    ListPtr registry;
    ListPtr moves;
    ListPtr popups;
    const RunControl& control;
    HostCalls host;
    int call_depth = 0;
    CalledDefinitions called;
    SavedParameters saved_parameters;
    // The calls under way that list walks run in line, innermost last; each walk ends only the
    // ones it began.
    std::vector<ReturnPoint> returns;
    // The definitions of calls under way that `called` could not hold, each with the depth the
    // run was at when its call began.
    std::vector<std::pair<int, NodePtr>> kept_definitions;

    // What every statement asks of the host's controls, read out of them once.
    const std::atomic<bool>& interrupt_flag =
        control.interrupt ? *control.interrupt : NEVER_INTERRUPTED;

    // The run's lock, held while a statement works on shared state; empty while the run has
    // none (no host lock, and no library has been handed the run's objects yet).
    StatementLock lock() const { return StatementLock(lock_ptr); }
    // True while the run has no lock: a statement's work then takes none, and a rule may do
    // it on a path with no call to lock.
    bool unlocked() const { return lock_ptr == nullptr; }
    // The run's lock, made now if the run has none: before a library gets the run's objects,
    // since threads it starts may reach them through their views at any time. Run thread only.
    const RunLock& shared_lock() {
        if (!lock_owner) {
            lock_owner = std::make_shared<RunMutex>();
            lock_ptr = lock_owner.get();
        }
        return lock_owner;
    }
    bool interrupted() const { return interrupt_flag.load(std::memory_order_relaxed); }

    static inline const std::atomic<bool> NEVER_INTERRUPTED{false};

    // Changed only by shared_lock(), on the run's thread.
    RunLock lock_owner;
    RunMutex* lock_ptr;
    // What the run has grown by, against its budget; charged on the run's thread only.
    MemoryMeter memory;
};

// The statement's prepared form of type P, made by `make` on first use. Making it stays out of
// line, so that every later pass reads the form in two instructions where the rule stands.
template <class P, class Make>
[[gnu::noinline]] const P& prepare_now(const Node& node, Make& make) {
    return static_cast<const P&>(node.publish(make()));
}
template <class P, class Make>
[[gnu::always_inline]] inline const P& prepared(const Node& node, Make make) {
    if (const Prepared* ready = node.prepared()) [[likely]]
        return static_cast<const P&>(*ready);
    return prepare_now<P>(node, make);
}

// A text error becomes a diagnostic at the statement's line; other outcomes pass unchanged.
Outcome _as_err(const Node& node, Outcome outcome);

// Runs a statement list in order, pairing each glide with the pause after it.
Outcome _run_nodes(const NodeList& nodes, Exec& exec);
// Runs a loop's body `passes` times (a null body as an empty one), checking for an interrupt
// before every statement and on every pass, and the stack room once.
Outcome _run_passes(const NodeList* body, std::int64_t passes, Exec& exec);
// Runs an until-loop: its body while its condition does not hold, at most `most_passes` times,
// with the same checks as _run_passes and the condition read before every pass.
Outcome _run_until(const Node& loop, int most_passes, Exec& exec);
// Runs one statement by its kind.
Outcome _run_node(const Node& node, Exec& exec);

// Appends an output entry and hands it to the host's print callback.
void _emit_output(std::string text, std::optional<int> color, Exec& exec);

// A text from outside the program (a host's answer, an entry the host gave) with invalid UTF-8
// mended as source text is, since the core's patterns assume valid text; other values as given.
Value valid_text(Value value);

// Truth of a value in a condition.
bool truth(const Value& value);

}  // namespace vok
