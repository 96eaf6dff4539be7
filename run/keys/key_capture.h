// Keyboard capture for a running program: while it is on, every key pressed anywhere in the
// application is recorded (a printable character as itself, any other key as its X11 key-symbol
// name in square brackets, modifiers alone left out) and the program reads the record.
//
// The hook is an event filter on the application that only watches: every key still reaches the
// widget it was meant for. Qt hands one key press to several objects (the window, the focused
// widget, then each parent while the key is ignored), and a key bound to a shortcut never becomes
// a key-press event at all, only a shortcut-override query. So a press is recorded at its first
// delivery to a widget: the shortcut-override query if there was one, else the key press itself.
//
// Capture is counted per owner (a run or a handler run): it stays on while any owner wants it,
// so one run ending does not switch it off for a handler that still reads keys.
//
// Lives on the interface thread; the three callbacks for the program may be called from any.
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "run/key_owners.h"

class QKeyEvent;

namespace vok::run {

class KeyCapture : public QObject, public KeyOwners {
    Q_OBJECT
  public:
    explicit KeyCapture(QObject* parent = nullptr);
    ~KeyCapture() override;

    // Any thread. Start empties the record; the application-wide hook itself is added and
    // removed on the interface thread.
    void _start_key_listen(std::uint64_t owner = 0);
    void _stop_key_listen(std::uint64_t owner = 0);
    // Any thread: the keys recorded since the last read, in UTF-8; empties the record.
    std::string _read_key_buf();
    // Any thread: capture stays on only for the owners in `kept` that want it.
    void keep_only(const std::set<std::uint64_t>& kept);

    void start(std::uint64_t owner) override { _start_key_listen(owner); }
    void stop(std::uint64_t owner) override { _stop_key_listen(owner); }
    std::string read() override { return _read_key_buf(); }

    bool listening() const { return _key_listening.load(); }

    // Interface thread: records one key press when capture is on; `event` is the press itself
    // or Qt's shortcut-override query for it, which carry the same key, text and native codes.
    void _on_key_press(const QKeyEvent& event);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void apply_listening();  // interface thread: hook present exactly while capture is on
    void request_apply_listening();
    bool is_new_press(QObject* watched, const QEvent& event);

    std::atomic<bool> _key_listening{false};
    std::mutex buffer_mutex_;
    std::string _key_buf;              // guarded by buffer_mutex_
    std::set<std::uint64_t> owners_;  // guarded by buffer_mutex_; who wants capture on
    bool hooked_ = false;  // interface thread only
    // A press was recorded from its shortcut-override query and its key press is still to come
    // (or never comes, when a shortcut took the key). Interface thread only.
    bool awaiting_key_press_ = false;
};

}  // namespace vok::run
