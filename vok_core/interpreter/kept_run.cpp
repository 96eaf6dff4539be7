#include "vok/kept_run.h"

#include "interpreter/stage_events.h"
#include "vok/run.h"

namespace vok {

namespace {

RunControl control_with_lock(RunControl control, const RunLock& run_lock) {
    control.lock = run_lock ? run_lock : control.lock;
    if (!control.lock) control.lock = std::make_shared<RunMutex>();
    return control;
}

}  // namespace

KeptRun::KeptRun(const RunResults& results, RunControl control)
    : env_(results.env ? results.env : std::make_shared<Dict>()),
      buttons_(results.buttons ? results.buttons : std::make_shared<List>()),
      moves_(results.moves ? results.moves : std::make_shared<List>()),
      popups_(results.popups ? results.popups : std::make_shared<List>()),
      control_(control_with_lock(std::move(control), results.lock)) {
    std::lock_guard guard(*control_.lock);
    handlers_ = collect_handlers(*buttons_);
}

EventResults KeptRun::run_event(std::string_view name, EventKind kind,
                                const std::atomic<bool>* interrupt) const {
    const NodeListPtr handler = find_handler(handlers_, name, kind);
    if (!interrupt) return run_found_handler(handler, buttons_, env_, control_);
    RunControl control = control_;
    control.interrupt = interrupt;
    return run_found_handler(handler, buttons_, env_, control);
}

EventResults KeptRun::run_event(std::string_view name, EventKind kind,
                                const HostCallbacks& callbacks,
                                const std::atomic<bool>* interrupt) const {
    RunControl control = control_;
    const auto take = [](auto& kept, const auto& given) {
        if (given) kept = given;
    };
    take(control.callbacks.print, callbacks.print);
    take(control.callbacks.input, callbacks.input);
    take(control.callbacks.key_start, callbacks.key_start);
    take(control.callbacks.key_stop, callbacks.key_stop);
    take(control.callbacks.key_read, callbacks.key_read);
    take(control.callbacks.music, callbacks.music);
    if (interrupt) control.interrupt = interrupt;
    return run_found_handler(find_handler(handlers_, name, kind), buttons_, env_, control);
}

StageSnapshot KeptRun::stage(const List* moves, const List* popups) const {
    std::lock_guard guard(*control_.lock);
    return read_stage(*buttons_, *env_, moves, popups);
}

StageSnapshot KeptRun::run_stage() const {
    std::lock_guard guard(*control_.lock);
    return read_stage(*buttons_, *env_, moves_.get(), popups_.get());
}

std::vector<Variable> KeptRun::variables() const {
    std::lock_guard guard(*control_.lock);
    return read_variables(*env_, buttons_.get());
}

std::vector<std::string> KeptRun::touch_names() const {
    std::lock_guard guard(*control_.lock);
    return get_touch_names(*buttons_);
}

void KeptRun::with_lock(const std::function<void(Dict& env, List& buttons)>& work) const {
    std::lock_guard guard(*control_.lock);
    work(*env_, *buttons_);
}

std::shared_ptr<KeptRun> RunResults::kept(RunControl handlers) const {
    return std::make_shared<KeptRun>(*this, std::move(handlers));
}

}  // namespace vok
