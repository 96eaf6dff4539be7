// Whether objects touch: two visible objects whose centres are at most 50 stage units apart,
// the boundary included. Measured in stage units, so neither the buttons' sizes nor the
// canvas's size change the answer. Plain C++, for the glide frames and the tests alike.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "vok/stage.h"

namespace vok::stage {

inline constexpr double TOUCH_DISTANCE = 50;

// The object whose touch handler runs: the first target, in stage order, that the first mover
// touching any target touches. Every visible object is a mover; targets are the visible objects
// with a touch handler; an object never touches itself. None when nothing touches.
std::optional<std::size_t> _check_touch(const std::vector<vok::StageObject>& objects);

}  // namespace vok::stage
