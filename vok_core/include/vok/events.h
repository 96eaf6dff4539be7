// Running a button's handlers by name, for hosts that keep only names and plain data (the
// mobile host). The statements never leave the core: the host names a button and an event and
// gets plain results back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vok/run.h"

namespace vok {

struct EventResults {
    Output output;
    HandlerResult result;
    ListPtr moves;
    ListPtr popups;
};

// Runs the `click` or `touch` handler of the named button from the last run's handler table,
// against the host's button records and environment. A name without such a handler runs
// nothing and gives empty results.
EventResults run_button_event(std::string_view name, std::string_view kind, const ListPtr& buttons,
                              const DictPtr& env, const RunControl& control = {});

// The names of the records that have a touch handler, in record order.
std::vector<std::string> get_touch_names(const List& buttons);

}  // namespace vok
