// The console host's side of a run: live coloured output, input from the terminal, Ctrl+C.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "vok/host.h"

namespace vok::cli {

enum class ColorMode { automatic, always, never };

// Whether printed lines get their colour sequences on this standard output.
bool use_color(ColorMode mode);

// Ctrl+C asks the run to stop; a second Ctrl+C ends the process at once, after flushing what
// was printed.
const std::atomic<bool>& install_interrupt_handler();

// Host callbacks for a run in the terminal: prints go to standard output as they happen,
// input prompts there and reads a line from standard input.
HostCallbacks terminal_callbacks(bool color);
// The run's pauses: flushes what was printed, then sleeps until the time is up or the user
// interrupts (false).
std::function<bool(double seconds)> terminal_sleep(const std::atomic<bool>& interrupt);

// Host callbacks for a JSON run: no print callback (the output list is the record), input
// answers from standard input lines with the prompt on standard error.
HostCallbacks json_callbacks();

}  // namespace vok::cli
