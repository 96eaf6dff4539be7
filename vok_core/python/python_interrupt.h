// Ctrl+C for Python code. The executor sees the user's interrupt between statements, but a
// library's `execute` may loop in Python and never come back; while one runs, a watcher thread
// raises KeyboardInterrupt in it once its run's interrupt flag is set.
#pragma once

#include <atomic>

namespace vok::python {

// Made and destroyed with the GIL held, around one call into a library.
class InterruptWatch {
  public:
    explicit InterruptWatch(const std::atomic<bool>* flag);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

  private:
    const std::atomic<bool>* flag_;
    unsigned long thread_;
};

}  // namespace vok::python
