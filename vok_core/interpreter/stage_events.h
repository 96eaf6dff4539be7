// The handlers of a run's button records, by button name and event (click or touch).
//
// The core keeps one table for the last run, through which a mobile host runs handlers by name
// (vok/events.h); a `KeptRun` keeps a table of its own run.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "vok/events.h"
#include "vok/node.h"
#include "vok/value.h"

namespace vok {

using HandlerTable = std::map<std::pair<std::string, EventKind>, NodeListPtr>;

// The table for `buttons`: a later record of a name replaces an earlier one's handlers.
HandlerTable collect_handlers(const List& buttons);
// The handler of a button's event in `table`, or null.
NodeListPtr find_handler(const HandlerTable& table, std::string_view name, EventKind event);

// Runs a found handler against the host's records and environment, with lists of its own for
// output, moves and popups; a missing or empty handler runs nothing and gives empty results.
EventResults run_found_handler(const NodeListPtr& handler, const ListPtr& buttons,
                               const DictPtr& env, const RunControl& control);

void clear_stage_events();
// Refills the last run's table from its button records.
void _collect_stage_events(const List& buttons);

}  // namespace vok
