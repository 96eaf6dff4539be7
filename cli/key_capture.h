// Keyboard capture for programs that read keys (`open key` … `k = <key>` … `die key`).
//
// While capture is on, the terminal is switched to unbuffered, silent input and a reader thread
// turns key presses into the key text the workbench uses: the character itself for a printable
// key, "[Return]", "[BackSpace]", "[Tab]", "[Escape]", "[Up]", "[Down]", "[Left]", "[Right]" and
// the like for the others. Ctrl+C keeps its meaning. The terminal is put back when capture stops,
// when the object goes away, and when a signal ends the process.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "vok/host.h"

namespace vok::cli {

class KeyCapture {
  public:
    KeyCapture() = default;
    ~KeyCapture();
    KeyCapture(const KeyCapture&) = delete;
    KeyCapture& operator=(const KeyCapture&) = delete;

    void start();
    void stop();
    // The keys typed since the last read.
    std::string take();

    // The three host callbacks, bound to this capture.
    void add_callbacks(HostCallbacks& callbacks);

    // Key text of a byte sequence read from a terminal; the parsed length goes to `used`
    // (0 when the sequence is incomplete). Public for tests.
    static std::string decode(std::string_view bytes, std::size_t& used, bool more_may_follow);

  private:
    void read_loop();

    std::mutex mutex_;
    std::string keys_;  // guarded by mutex_
    std::atomic<bool> running_{false};
    std::thread reader_;
    bool terminal_changed_ = false;
    struct Saved;
    std::shared_ptr<Saved> saved_;
};

}  // namespace vok::cli
