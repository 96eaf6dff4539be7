// The program's variables as plain data for hosts: what a variables pane or a tool shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vok/value.h"

namespace vok {

// The kinds of value a variable shows; other values (callbacks, statements, records) are the
// run's own entries, not the program's variables.
enum class VariableKind : std::uint8_t { whole, fraction, text, list, boolean, none };

struct Variable {
    std::string name;
    VariableKind kind = VariableKind::none;
    std::string printed;  // as print would show it
    bool operator==(const Variable&) const = default;
};

// The environment's entries in its order, leaving out the values of no variable kind and the
// button list itself (`buttons`, which may be null). Call it with the run's lock held (a
// `KeptRun` does that for you).
std::vector<Variable> read_variables(const Dict& env, const List* buttons);

}  // namespace vok
