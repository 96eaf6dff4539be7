// Running a button's handlers by name, for hosts that keep only names and plain data (the
// mobile host). The statements never leave the core: the host names a button and an event and
// gets plain results back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vok/run.h"

namespace vok {

// The two handlers a button may have: run when it is clicked, or when another object touches it.
enum class EventKind : std::uint8_t { click, touch };
// "click" or "touch", as hosts that name events by text (the mobile host) spell them.
std::string_view event_kind_name(EventKind kind);
// The event a spelling names, or none for any other text.
std::optional<EventKind> event_kind_from_name(std::string_view name);

struct EventResults {
    Output output;
    HandlerResult result;
    ListPtr moves;
    ListPtr popups;
};

// Runs the click or touch handler of the named button from the last run's handler table,
// against the host's button records and environment. A name without such a handler runs
// nothing and gives empty results.
EventResults run_button_event(std::string_view name, EventKind kind, const ListPtr& buttons,
                              const DictPtr& env, const RunControl& control = {});

// The names of the records that have a touch handler, in record order.
std::vector<std::string> get_touch_names(const List& buttons);

}  // namespace vok
