// What a host hands a run and what it gets back.
//
// A host steers a run with a `RunControl`: its callbacks (printing, input, the keyboard, music)
// as typed functions, an interrupt flag, a pause of its own, and the run's lock. The core puts
// the callback entries the language defines (`_print_cb`, `_input_cb`, …) into the environment,
// so programs and statement libraries see them as before, but it calls the host only through the
// typed functions: a program that overwrites an entry cannot silence or break its host.
//
// The lock guards everything the run shares: the environment, the button records, the move and
// popup lists and the statements. The core holds it only while a statement reads or changes that
// state, and never while it calls a host callback, sleeps in a pause, waits for an answer or runs
// a statement library; a library's live views take it for each access, from whatever thread. A
// host whose own threads read or change the shared state gives the run a lock and takes it
// itself, with `std::lock_guard` or `std::unique_lock`. Waiting threads get the lock in the
// order they asked for it, so a handler's tight loop cannot shut the host's thread out. Without
// one, the core makes one the moment a library is first handed the run's objects (a library may
// start threads of its own) and hands it back in `RunResults::lock`.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vok/diagnostic.h"
#include "vok/run_mutex.h"
#include "vok/stage.h"
#include "vok/value.h"

namespace vok {

struct OutputEntry {
    std::string text;
    std::optional<int> color;  // 30..37, or none
    bool operator==(const OutputEntry&) const = default;
};
using Output = std::vector<OutputEntry>;

// What a music statement asks for: play a file, set the volume or the speed, or stop.
enum class MusicAction : std::uint8_t { play, volume, speed, die };
// The action as programs and the `_music_cb` entry spell it ("play", "volume", "speed", "die").
std::string_view music_action_name(MusicAction action);
// The action a spelling names, or none for any other text.
std::optional<MusicAction> music_action_from_name(std::string_view name);

// A music statement as the host gets it.
struct MusicCommand {
    MusicAction action = MusicAction::play;
    std::string file;             // play: the file as written in the program
    std::optional<double> value;  // volume and speed: the number as written
    bool operator==(const MusicCommand&) const = default;
};

// The host's side of the statements that reach outside the program. Every function is called on
// the run's thread, without the run's lock; an empty one is absent.
struct HostCallbacks {
    // Each printed line as it happens. What it throws is ignored.
    std::function<void(const std::string& text, std::optional<int> color)> print;
    // The answer to an input statement; may block until the user answers. What it throws gives
    // the empty text. Absent: the prompt goes to standard output and a line is read from
    // standard input.
    std::function<std::string(const std::string& prompt)> input;
    // Keyboard capture on and off, and the keys typed since the last read. What these throw
    // ends the run as an unexpected failure. Without `key_read` the environment's own key
    // buffer answers.
    std::function<void()> key_start;
    std::function<void()> key_stop;
    std::function<std::string()> key_read;
    // A music statement. What it throws is ignored. Absent: play and stop print a notice line. A
    // library that calls the `_music_cb` entry with an action of no other spelling reaches
    // nobody.
    std::function<void(const MusicCommand& command)> music;
    // The buttons the program declares, as soon as the parse has them: once per `run_vok`, after
    // a parse without diagnostics and before the first statement runs, so a host can draw them
    // while a slow top level is still to come. Every button statement (not items), depth first
    // in statement order, branches, loops and other buttons' handlers included; possibly none.
    // Each is what its declaration will make, as it stands before the run: not hidden,
    // clickable, no touch handler; a caption that names a variable shows the name, since nothing
    // is set yet; a colour outside 30..37 shows as 32 (the run reports it when the declaration
    // runs). Not called for handlers. What it throws is ignored.
    std::function<void(std::vector<StageObject> buttons)> declared_buttons;
};

// Shared by the run, its handlers, its libraries' views and the host; see vok/run_mutex.h.
using RunLock = std::shared_ptr<RunMutex>;

// What a run may take of the machine's memory unless its host says otherwise.
inline constexpr std::size_t DEFAULT_MEMORY_BUDGET = std::size_t{1} << 30;

// How a host steers a run beyond the program text.
struct RunControl {
    HostCallbacks callbacks;
    // Set (from any thread, or a signal handler) to stop the run as a user interrupt: the parse
    // between lines, the executor between statements, a pause at once, and a library's Python
    // code through a KeyboardInterrupt raised in the run's thread.
    const std::atomic<bool>* interrupt = nullptr;
    // Guards the shared state; see the header comment.
    RunLock lock;
    // Sleeps for a pause; returns false when interrupted before the time was up. When empty,
    // the core sleeps the calling thread and wakes early on `interrupt`.
    std::function<bool(double seconds)> sleep;
    // When false, printed entries reach only the print callback and the output list stays
    // empty: for hosts that show every line as it comes and would only carry the list around.
    bool keep_output = true;
    // Searched first for user libraries (the open program's folder, say). A first import of a
    // user library may block for tens of milliseconds, and the library then stays loaded for
    // the process, whichever folder it came from.
    std::vector<std::filesystem::path> library_folders;
    // How many bytes the run (its parse included) may add to what the process holds in memory.
    // Past it, the run ends with one diagnostic naming what grew; so does a failed allocation.
    std::size_t memory_budget = DEFAULT_MEMORY_BUDGET;
};

class KeptRun;  // vok/kept_run.h

// What a run gives back. A host reads the output, the errors and `interrupted`, and takes the
// rest (the stage, the variables, the handlers) from `kept()`.
struct RunResults {
    Output output;
    std::vector<Diagnostic> errors;
    // The run's containers as the interpreter left them, for the core's own use and libraries'
    // tests: hosts read them through `kept()`, which takes the lock for each read.
    ListPtr buttons;  // button records, in declaration order
    DictPtr env;      // the environment as the program left it; empty after a failed parse
    ListPtr moves;    // move records
    ListPtr popups;   // popup entries
    // The lock that guards the five above: the control's, or the one the core made for a
    // library; null when nothing but the run's own thread ever saw them.
    RunLock lock;
    // The run ended because the interrupt flag was set, in the parse or in a statement; the
    // errors then hold the interrupt's diagnostic.
    bool interrupted = false;

    // The run's state for the host to keep: its stage with the run's glides and popups, its
    // variables, and its handlers, which run with `handlers`' callbacks, interrupt flag and
    // pause. Empty after a failed parse. Made anew on each call (taking a lock of its own when
    // the run had none): call it once and keep what it gives.
    std::shared_ptr<KeptRun> kept(RunControl handlers = {}) const;
};

// What running a handler gives back: nothing, a diagnostic, a bare failure text (an
// unexpected failure, which carries no line), or the news that the user interrupted it.
struct HandlerResult {
    std::optional<Diagnostic> diagnostic;
    std::optional<std::string> failure;
    bool interrupted = false;
    bool ok() const { return !diagnostic && !failure && !interrupted; }
};

struct HandlerLists {
    Output* output = nullptr;  // required: where printed entries go
    ListPtr buttons;           // required: where new button records go
    ListPtr registry;          // searched by hide, show and move; `buttons` when null
    ListPtr moves;             // a fresh list when null
    ListPtr popups;            // a fresh list when null
};

}  // namespace vok
