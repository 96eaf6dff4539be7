// One standard output for two writers. VOK's host writes printed lines through C's buffered
// stdout; a library's `print` goes through Python's own sys.stdout. Around every call into a
// library the bridge empties C's buffer first and Python's after, so that each writer's lines
// reach the file or pipe in the order they were printed.
#pragma once

namespace vok::python {

// Writes out what C's stdout holds. Call it without the GIL: the write may block.
void flush_host_output();

// Writes out what Python's sys.stdout holds, ignoring a stream that cannot. Call it with the
// GIL and no Python error pending.
void flush_python_output();

}  // namespace vok::python
