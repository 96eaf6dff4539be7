#include "model/memory_meter.h"

#include <algorithm>

#include "platform/resident_memory.h"

namespace vok {

namespace {

thread_local MemoryMeter* active = nullptr;

// Between two looks at the process's memory the run may grow by this much unseen: a small part
// of the budget, and few enough looks that they cost nothing beside the growth itself.
std::size_t step_for(std::size_t budget) {
    return std::clamp<std::size_t>(budget / 32, std::size_t{256} << 10, std::size_t{16} << 20);
}

}  // namespace

MemoryMeter::MemoryMeter(std::size_t budget)
    : budget_(budget), step_(step_for(budget)), baseline_(platform::resident_bytes().value_or(0)) {}

void MemoryMeter::check(std::size_t bytes, Growth what) {
    pending_ = 0;
    if (exhausted_ || bytes > budget_) run_out(what);
    const auto resident = platform::resident_bytes();
    if (!resident) return;
    const std::size_t used = *resident > baseline_ ? *resident - baseline_ : 0;
    if (used > budget_ - bytes) run_out(what);
}

void MemoryMeter::run_out(Growth what) {
    if (!exhausted_) {
        exhausted_ = what;
        step_ = 0;  // every charge from now on comes to check() and is refused
    }
    throw MemoryExhausted(*exhausted_);
}

MemoryScope::MemoryScope(MemoryMeter& meter) : previous_(active) {
    active = &meter;
}

MemoryScope::~MemoryScope() {
    active = previous_;
}

MemoryMeter* active_memory_meter() {
    return active;
}

}  // namespace vok
