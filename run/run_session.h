// One program run or one handler run: its interrupt flag, its queue to the interface thread and
// the host callbacks its worker calls. The worker and the interface thread share it; it lives as
// long as the longer of the two needs it, so a worker that outlives the window still finds it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "run/key_owners.h"
#include "run/run_queue.h"
#include "vok/host.h"

namespace vok::run {

enum class RunKind {
    program,  // a whole program, from ▶ 运行
    click,    // a stage button's click handler
    touch,    // a touch handler
};

class RunSession : public std::enable_shared_from_this<RunSession> {
  public:
    // `wake` is called from any thread when the queue has something for the interface thread.
    // `keys` (may be null) is told when this session switches keyboard capture on or off.
    RunSession(RunKind kind, std::uint64_t id, std::size_t lines_kept, std::function<void()> wake,
               KeyOwners* keys);

    RunKind kind() const { return kind_; }
    std::uint64_t id() const { return id_; }
    // The program run whose state a handler run works on (its own id for a program run). Set
    // on the interface thread before the worker starts.
    std::uint64_t run_id() const { return run_id_ ? run_id_ : id_; }
    void set_run_id(std::uint64_t id) { run_id_ = id; }
    RunQueue& queue() { return queue_; }

    // The host callbacks for the worker: printed lines and questions go through the queue.
    vok::HostCallbacks callbacks();

    // Any thread: stops the run at its next statement, a pause or a question at once.
    void interrupt() { interrupt_.store(true); }
    bool interrupted() const { return interrupt_.load(); }
    const std::atomic<bool>& interrupt_flag() const { return interrupt_; }

    // How long a question waits for its answer (tests shorten it).
    std::chrono::milliseconds input_limit{std::chrono::seconds(600)};

    // The worker: asks the user through the interface thread and waits; "" when the session is
    // interrupted, the time is up, or the question was dropped.
    std::string ask(const std::string& prompt);

  private:
    const RunKind kind_;
    const std::uint64_t id_;
    std::uint64_t run_id_ = 0;
    RunQueue queue_;
    KeyOwners* keys_;
    std::atomic<bool> interrupt_{false};
};

}  // namespace vok::run
