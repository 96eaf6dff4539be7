// What the workbench's stage would show after a run, written as a few lines for the terminal:
// the objects with their captions, places and visibility, the glides still to play, the popups.
#pragma once

#include <string>

#include "vok/stage.h"

namespace vok::cli {

// Empty when the program put nothing on the stage.
std::string stage_summary(const StageSnapshot& stage);

}  // namespace vok::cli
