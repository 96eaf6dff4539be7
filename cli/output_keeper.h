// Printed lines on their way out of the console host.
//
// Standard output into a file or pipe is written in blocks, which is what makes printing a
// million lines cheap; a block must still never sit in the buffer while the program waits, nor
// be lost when the process is told to end. A keeper thread flushes standard output every 100 ms
// (skipping a tick while the run thread writes), and the run flushes before it waits, reads an
// answer or hands over to a statement library. SIGTERM, SIGHUP and a second Ctrl+C end the
// process after a last flush: their handlers only note the signal and wake the keeper, which
// does the flushing outside signal context. A flush that blocks (a reader that stopped reading)
// cannot hold the end back: an alarm ends the process a second later whatever happens.
//
// The keeper and its handlers start with the first line that is left in the buffer, or the
// first terminal mode to put back: until then a signal finds nothing to save, and its default
// action ends the process just as the keeper would. A run that prints nothing, or prints to a
// terminal, starts no keeper.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

namespace vok::cli {

// Starts the keeper thread and the handlers of SIGTERM and SIGHUP unless they run already;
// for whoever writes to standard output what may wait in its buffer.
void keep_output();

// Ends the process with status 130 after the keeper's last flush; what a second Ctrl+C does.
// Async-signal-safe. Without a keeper the process ends at once.
void end_after_flush_from_signal();

// The terminal mode to put back when a signal ends the process while key capture changed it;
// null when there is none to put back. A mode starts the keeper.
void restore_terminal_on_forced_end(const termios* mode);

// Writes a printed line to standard output, flushing it at once when asked (a terminal);
// otherwise the keeper watches over it.
void write_line(std::string_view text, bool flush_now);

// Flushes standard output. What went wrong with any write to it so far, in words for the user,
// or nothing when every write succeeded.
void flush_output();
std::optional<std::string> output_failure();

}  // namespace vok::cli
