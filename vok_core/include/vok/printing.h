// How values read as text: the printed form (what print shows) and the literal form (how a
// value is written inside a list's brackets and in comparison messages).
#pragma once

#include <string>

#include "vok/value.h"

namespace vok {

std::string printed_form(const Value& value);
// Appends what printed_form gives, without a copy of its own.
void append_printed_form(std::string& out, const Value& value);
std::string literal_form(const Value& value);
// The shortest text that reads back as the same fraction, always marked as a fraction.
std::string fraction_form(double value);

}  // namespace vok
