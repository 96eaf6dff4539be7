// The buttons a program declares, read from its text before it runs, so the stage shows them
// the moment Run is pressed.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "vok/value.h"

namespace vok::stage {

// Button records (not items) in statement order, depth first, also from inside `if` bodies,
// loops and functions. Empty when the program has diagnostics.
vok::ListPtr _get_initial_buttons(std::string_view source,
                                  const std::vector<std::filesystem::path>& library_folders);

}  // namespace vok::stage
