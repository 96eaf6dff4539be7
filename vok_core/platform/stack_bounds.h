// The address range of the calling thread's stack, as the operating system reserved it.
//
// The core checks its recursion against the lowest usable address (interpreter/stack_guard.h);
// only reading the range is different on each system, so that is all this file does.
#pragma once

#include <cstdint>
#include <optional>

namespace vok::platform {

struct StackBounds {
    std::uintptr_t low;   // the lowest address of the stack: it grows down towards this
    std::uintptr_t high;  // one past its highest address
};

// Nothing when the system does not tell.
std::optional<StackBounds> current_stack_bounds();

// While one lives, current_stack_bounds() answers `bounds` on the thread that made it: for a
// stack the system would report otherwise, as the main thread's once it may grow past the size
// it started with.
class KnownStackBounds {
  public:
    explicit KnownStackBounds(StackBounds bounds);
    ~KnownStackBounds();
    KnownStackBounds(const KnownStackBounds&) = delete;
    KnownStackBounds& operator=(const KnownStackBounds&) = delete;

  private:
    std::optional<StackBounds> previous_;
};

}  // namespace vok::platform
