// The block structure of a program: heads must have indented bodies, bodies are gathered into
// a tree, touch lines bind to their button, and hide/show may not come before the declaration.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "parse_state.h"

namespace vok {

// Name → line of its first declaration or assignment, as the name checks found them.
struct NameTables {
    std::map<std::string, int> buttons;
    std::map<std::string, int> variables;
};

// A text field of a statement (empty when absent).
std::string field_text(const Node& node, std::string_view field);
inline std::string printed_name(const Node& node) {
    return field_text(node, "name");
}

// Second stage: every if/for/else head must be followed by a deeper-indented line.
std::vector<Diagnostic> check_block_heads(const std::vector<LineEntry>& flat);

// Third stage.
NodeListPtr build_tree(const std::vector<LineEntry>& flat, std::vector<Diagnostic>& faults);
void bind_touch_handlers(const std::vector<LineEntry>& flat, const NodeList& tree,
                         std::vector<Diagnostic>& faults);
void _check_hide_order(const NodeList& tree, const std::map<std::string, int>& button_lines,
                       std::vector<Diagnostic>& faults);

}  // namespace vok
