// Keyboard capture for a running program: while it is on, every key pressed anywhere in the
// application is recorded (a printable character as itself, any other key as its X11 key-symbol
// name in square brackets, modifiers alone left out) and the program reads the record.
#pragma once

#include <QObject>
#include <atomic>
#include <mutex>
#include <string>

class QKeyEvent;

namespace vok::stage {

class KeyCapture : public QObject {
    Q_OBJECT
  public:
    explicit KeyCapture(QObject* parent = nullptr);
    ~KeyCapture() override;

    // Any thread. Start empties the record; the application-wide hook itself is added and
    // removed on the interface thread.
    void _start_key_listen();
    void _stop_key_listen();
    // Any thread: the keys recorded since the last read, in UTF-8; empties the record.
    std::string _read_key_buf();

    bool listening() const { return _key_listening.load(); }

    // Interface thread: records one key press when capture is on.
    void _on_key_press(const QKeyEvent& event);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void set_hooked(bool on);  // interface thread

    std::atomic<bool> _key_listening{false};
    std::mutex buffer_mutex_;  // guards _key_buf: appended on the interface thread, read on workers
    std::string _key_buf;
    bool hooked_ = false;  // interface thread only
};

}  // namespace vok::stage
