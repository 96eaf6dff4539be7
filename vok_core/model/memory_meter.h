// A run's memory budget.
//
// Values, records and output grow where the program says so; a program can ask for more than
// the machine has (a text or a list that doubles, ten million buttons). Each place where they
// grow charges the bytes it is about to take to the meter of the run on this thread. Charges
// only add up to a step; at each step, and for any single charge that large, the meter compares
// what the process holds in physical memory, less what it held when the run began, plus the
// charge, with the budget. So the figure is what the run really costs, memory freed and used
// again counts once, and charging stays an addition and a comparison. Over the budget, the
// meter throws `MemoryExhausted` naming what grew; the run's guard turns it into one diagnostic.
// A meter that has run out refuses every later charge, and code coming back from a library
// (which may have caught the failure) throws it again: the run ends however the library copes.
//
// Several runs at once in one process share its memory, so each sees the others' growth too: a
// budget is a limit on the process's growth while the run lasts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>

namespace vok {

// What was growing when the budget ran out.
enum class Growth : std::uint8_t { list, text, button, popup, move, output, program, unknown };

// Thrown by a charge over the budget. It is an allocation failure, so code that already copes
// with one copes with this alike.
class MemoryExhausted : public std::bad_alloc {
  public:
    explicit MemoryExhausted(Growth what) : grew(what) {}
    const char* what() const noexcept override { return "memory budget exhausted"; }
    Growth grew;
};

class MemoryMeter {
  public:
    explicit MemoryMeter(std::size_t budget);
    // The bytes about to be taken for `what`; throws MemoryExhausted past the budget.
    void charge(std::size_t bytes, Growth what) {
        pending_ += bytes;
        if (pending_ >= step_) check(bytes, what);
    }
    std::size_t budget() const { return budget_; }
    // Throws the MemoryExhausted of the first charge over the budget again, if there was one.
    void rethrow_if_exhausted() const {
        if (exhausted_) throw MemoryExhausted(*exhausted_);
    }
    // Leaves out of the run's growth what the process took for itself meanwhile: a library that
    // the run happened to be the first to need.
    void leave_out(std::size_t bytes) { baseline_ += bytes; }

  private:
    void check(std::size_t bytes, Growth what);
    [[noreturn]] void run_out(Growth what);
    std::size_t budget_;
    std::size_t step_;
    std::size_t pending_ = 0;
    std::size_t baseline_;             // resident bytes when the run began
    std::optional<Growth> exhausted_;  // what grew past the budget first
};

// While alive, charges on this thread go to `meter`. Scopes nest.
class MemoryScope {
  public:
    explicit MemoryScope(MemoryMeter& meter);
    ~MemoryScope();
    MemoryScope(const MemoryScope&) = delete;
    MemoryScope& operator=(const MemoryScope&) = delete;

  private:
    MemoryMeter* previous_;
};

// The meter charges on this thread go to; null outside a run.
MemoryMeter* active_memory_meter();

// Charges the active meter, when there is one.
inline void charge_memory(std::size_t bytes, Growth what) {
    if (MemoryMeter* meter = active_memory_meter()) meter->charge(bytes, what);
}

// Throws again what the active meter ran out of, when it has; for code a library returns to.
inline void rethrow_if_memory_exhausted() {
    if (const MemoryMeter* meter = active_memory_meter()) meter->rethrow_if_exhausted();
}

}  // namespace vok
