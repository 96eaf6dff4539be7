// The handler table of the last run: button name and event (`click` or `touch`) to the
// statements to run. A mobile host runs handlers by name through it.
#pragma once

#include "vok/value.h"

namespace vok {

void clear_stage_events();
// Refills the table from button records.
void _collect_stage_events(const List& buttons);

}  // namespace vok
