// Numbers as the line forms capture them.
//
// A form's pattern has already accepted the digits (its `\d` takes the digits of every script),
// so reading them cannot fail; these turn the captured text into the value a statement stores.
// The whole-number reader keeps any size, since a loop count or a coordinate may be written
// with more digits than 64 bits hold.
#pragma once

#include <string_view>

#include "vok/value.h"

namespace vok {

// A whole number written in digits of any script.
Value whole_from_digits(std::string_view digits);
// Unsigned digits, with or without a point, as a fraction; more digits than a fraction holds
// read as infinity.
double fraction_from_digits(std::string_view digits);

}  // namespace vok
