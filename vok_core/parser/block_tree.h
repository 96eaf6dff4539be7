// What the parser checks and builds after its line loop: the name checks that end the line
// stage; then the block structure: heads must have indented bodies (the indentation stage),
// bodies are gathered into a tree, touch lines bind to their button, and hide/show may not
// come before the declaration (the tree stage). A stage runs only when the ones before it
// found nothing, so a program with faulty lines hears nothing of its indentation until the
// lines are mended.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "parser/parse_state.h"
#include "parser/statement.h"
#include "vok/parser.h"

namespace vok {

// The lines a name was first declared on as a button or item and first assigned on as a
// variable (0: never), as the name checks found them.
struct NameLines {
    int button = 0;
    int variable = 0;
    bool conflicted = false;  // a clash was reported for the name, which is not reported again
};

// Every name the checks met, once, with its lines.
struct NameTables {
    std::unordered_map<std::string, NameLines> lines;

    // The line a button or item of this name was first declared on, or 0.
    int button_line(const std::string& name) const {
        const auto found = lines.find(name);
        return found == lines.end() ? 0 : found->second.button;
    }
};

// A text field of a statement (empty when absent), and its name field.
std::string field_text(const Node& node, const FieldName& field);
std::string printed_name(const Node& node);

// The end of the line stage. A name belongs to buttons and items or to variables, not
// to both, and to one button; each clash is reported once, at its first line. Fills `names`.
void check_names(const std::vector<LineEntry>& flat, NameTables& names,
                 std::vector<Diagnostic>& faults);
// Hide and show need a target declared somewhere among the entries. Given `targets`, it also
// gets the names they target with their lines: all the tree stage reads of the tables.
void check_hide_show_targets(const std::vector<LineEntry>& flat, const NameTables& names,
                             std::vector<Diagnostic>& faults, NameTables* targets = nullptr);

// The indentation and tree stages over the entries of a program whose lines all parsed: the
// tree of top-level statements, or the diagnostics of the first of them that found any. The
// tree takes the entries' statements: only touch lines' entries keep theirs.
ParseResult build_program(std::vector<LineEntry>& flat, const NameTables& names);

// A failed parse: the diagnostics sorted by line, those of one line in the order found.
ParseResult sorted_failure(std::vector<Diagnostic> diagnostics);

// Indentation stage: every if/for/else head must be followed by a deeper-indented line.
std::vector<Diagnostic> check_block_heads(const std::vector<LineEntry>& flat);

// What the hide and show order check needs, gathered while the tree is built: the buttons,
// items, hides and shows outside click handlers in line order, and whether that is also the
// order a walk through the tree meets them in. It is not when an else continues an if that
// other statements followed: the else's body then comes before them in the tree.
struct HideOrderSeen {
    std::vector<std::pair<const Node*, const LineEntry*>> statements;
    bool in_tree_order = true;
};

// Tree stage.
NodeListPtr build_tree(std::vector<LineEntry>& flat, std::vector<Diagnostic>& faults,
                       HideOrderSeen& seen);
void bind_touch_handlers(const std::vector<LineEntry>& flat, const NodeList& tree,
                         std::vector<Diagnostic>& faults);
// Hide and show may not come before the declaration of their target: checked by walking the
// tree, or along the statements gathered while building it when they are in the tree's order.
void _check_hide_order(const NodeList& tree, const NameTables& names,
                       std::vector<Diagnostic>& faults);
void check_hide_order(const std::vector<std::pair<const Node*, const LineEntry*>>& statements,
                      const NameTables& names, std::vector<Diagnostic>& faults);

}  // namespace vok
