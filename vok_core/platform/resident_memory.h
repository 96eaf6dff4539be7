// How much memory the process holds in physical pages right now.
//
// A run's memory budget is checked against this: it sees what every value, record and
// temporary of the run really costs, and memory freed and used again is not counted twice.
// Only reading it differs between systems.
#pragma once

#include <cstddef>
#include <optional>

namespace vok::platform {

// Nothing when the system does not tell.
std::optional<std::size_t> resident_bytes();

}  // namespace vok::platform
