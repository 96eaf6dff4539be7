// The buttons a parsed program declares, read before it runs, so a host can draw them at once
// instead of parsing the program a second time itself.
#pragma once

#include <vector>

#include "vok/node.h"
#include "vok/stage.h"

namespace vok {

// Every `BUTTON` statement (items are left to the run), depth first in statement order: a
// statement, then its body, then its else-list, wherever it stands (branches, loops, other
// buttons' handlers; function bodies hold no declarations). Each is the object its declaration
// would make, as it stands before anything runs: not hidden, clickable, a caption naming a variable
// shows that name, a colour outside the colour range shows as the default, a statement without a
// text shows its name, and no touch handler yet.
std::vector<StageObject> declared_buttons(const NodeList& program);

}  // namespace vok
