// The buttons a program declares, read from its parsed statements before it runs, so the stage
// shows them the moment the parse is done.
#pragma once

#include <vector>

#include "vok/node.h"
#include "vok/stage.h"

namespace vok::run {

// Button objects (not items) in statement order, depth first, also from inside `if` bodies,
// loops and functions. A caption that names a variable shows the name: nothing has run yet.
std::vector<vok::StageObject> _get_initial_buttons(const vok::NodeList& statements);

}  // namespace vok::run
