// What a run's worker thread shares with the interface thread: the way back to the window, the
// printed lines on their way to the pane, the interrupt flag and the keyboard record. The
// worker's host callbacks hold it, so it lives as long as the longest of them, even after the
// window is gone.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "stage/output_pane.h"
#include "vok/host.h"

namespace vok::stage {

class KeyCapture;

class RunLink : public std::enable_shared_from_this<RunLink> {
  public:
    // Called on the interface thread with each batch of printed lines, in order.
    using LinesSink = std::function<void(std::vector<PrintedLine>)>;
    // Called on the interface thread to ask the user; none when cancelled.
    using Asker = std::function<std::optional<QString>(const QString& prompt)>;

    RunLink(QPointer<QObject> window, LinesSink lines, Asker asker, KeyCapture* keys);

    // The host callbacks of a run or a handler: each called on the worker.
    vok::HostCallbacks callbacks();

    // The printed lines not yet in the pane (interface thread; also done by the posted drain).
    std::vector<PrintedLine> take_lines();

    std::atomic<bool> interrupt{false};
    // How long an input waits for its answer (tests shorten it).
    std::chrono::milliseconds input_limit{std::chrono::seconds(600)};

    void _live_output(const std::string& text, std::optional<int> color);  // any thread
    std::string _ask_input(const std::string& prompt);                     // a worker

  private:
    QPointer<QObject> window_;  // made on the interface thread; only read there
    LinesSink lines_sink_;
    Asker asker_;
    KeyCapture* keys_;  // lives for the whole process

    std::mutex lines_mutex_;  // guards pending_lines_: filled by workers, taken by the interface
    std::vector<PrintedLine> pending_lines_;
};

}  // namespace vok::stage
