// Ctrl+C for Python code. The executor sees the user's interrupt between statements and the
// parser between lines, but a library's `parse_line` or `execute` may loop in Python and never
// come back; while one runs, a watcher thread raises KeyboardInterrupt in it once its run's
// interrupt flag is set. An exception raised that way waits for Python's next bytecode, and a
// thread asleep in `time.sleep` runs none: the bridge's own `time.sleep` wakes when it comes.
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

// Puts the interruptible sleep in place of `time.sleep`, once, with the GIL, before any library
// loads. Outside a watched call (a library's own threads) it is Python's own sleep.
void make_sleep_interruptible();

}  // namespace vok::python
