// Which runs and handler runs are active, and the busy rule: the workbench is busy while a
// program run or a click handler is active; touch handlers may run beside anything. Lives on
// the interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "run/run_session.h"

namespace vok::run {

class Dispatcher {
  public:
    // At most this many handler runs at once: a touch that fires on every glide frame must not
    // pile up threads.
    static constexpr std::size_t MOST_HANDLERS = 16;

    // A new session, counted as active; null when the busy rule or the handler bound refuses it.
    std::shared_ptr<RunSession> begin(RunKind kind, std::size_t lines_kept,
                                      std::function<void()> wake, KeyOwners* keys);
    // The session has ended (or its worker could not start).
    void end(const RunSession& session);

    bool busy() const;
    // A session of `kind` is active.
    bool any(RunKind kind) const;
    bool is_active(const RunSession& session) const;
    std::set<std::uint64_t> active_ids() const;
    // ■ 停止 and closing the window: every active session is interrupted.
    void interrupt_all();

  private:
    std::size_t handlers() const;

    std::vector<std::shared_ptr<RunSession>> active_;
    std::uint64_t next_id_ = 1;  // 0 is no session
};

}  // namespace vok::run
