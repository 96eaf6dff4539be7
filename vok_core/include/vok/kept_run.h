// A run's state as a host keeps it between clicks.
//
// After a run the host keeps its environment and button records and runs click and touch
// handlers against them, on threads of its own, while its interface thread reads the stage.
// `KeptRun` holds those together with the run's glides and popups, its lock and its callbacks,
// finds a handler by the button's name (the last record of a name gives its handlers, as the run
// left them) and reads the stage and the variables under the lock. Several handlers may run at
// once; each takes the lock only while a statement works on the shared state.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vok/events.h"
#include "vok/host.h"
#include "vok/stage.h"
#include "vok/variables.h"

namespace vok {

class KeptRun {
  public:
    // Keeps `results`' environment, records and lock (making a lock when the run had none) and
    // `control`'s callbacks, interrupt flag and pause for the handlers. `RunResults::kept()`
    // makes one for a host.
    KeptRun(const RunResults& results, RunControl control = {});

    // Runs the click or touch handler of the named button. A name without such a handler runs
    // nothing and gives empty results. `interrupt` replaces the kept flag when given.
    EventResults run_event(std::string_view name, EventKind kind,
                           const std::atomic<bool>* interrupt = nullptr) const;
    // The same for a host that keeps each handler run apart: the callbacks `callbacks` gives
    // replace the kept ones for this run (its printed lines, questions and keys are its own).
    EventResults run_event(std::string_view name, EventKind kind, const HostCallbacks& callbacks,
                           const std::atomic<bool>* interrupt) const;

    // The stage as it stands now, with the given glides and popups (the run's, or a handler's).
    StageSnapshot stage(const List* moves = nullptr, const List* popups = nullptr) const;
    // The stage with the run's own glides and popups, as the run left it to be shown.
    StageSnapshot run_stage() const;
    // The program's variables as they stand now (vok/variables.h).
    std::vector<Variable> variables() const;
    // The names of the objects that have a touch handler, in record order.
    std::vector<std::string> touch_names() const;

    // Runs `work` with the lock held, for a host's own reads and changes of the shared state
    // (moving an object while it glides, reading a variable).
    void with_lock(const std::function<void(Dict& env, List& buttons)>& work) const;

    const DictPtr& env() const { return env_; }
    const ListPtr& buttons() const { return buttons_; }
    const RunLock& lock() const { return control_.lock; }

  private:
    DictPtr env_;
    ListPtr buttons_;
    ListPtr moves_;
    ListPtr popups_;
    RunControl control_;
    // Button name and event to the statements to run, from the records the run left.
    std::map<std::pair<std::string, EventKind>, NodeListPtr> handlers_;
};

}  // namespace vok
