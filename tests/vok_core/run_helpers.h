// Compact text forms of run results, for test tables.
#pragma once

#include <string>

#include "vok/vok.h"

namespace vok::testing_helpers {

// Output entries as "text" joined by " | ".
inline std::string shown(const Output& output) {
    std::string out;
    for (const auto& e : output)
        out += (out.empty() ? "" : " | ") + e.text;
    return out;
}

// The diagnostics as a host shows them, run together.
inline std::string errors_of(const RunResults& r) {
    std::string out;
    for (const auto& d : r.errors)
        out += display_form(d);
    return out;
}

}  // namespace vok::testing_helpers
