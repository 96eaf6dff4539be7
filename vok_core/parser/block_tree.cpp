#include "parser/block_tree.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "model/messages.h"
#include "parser/statement.h"
#include "vok/printing.h"

namespace vok {

namespace {

bool is_block_head(StmtKind k) {
    return k == StmtKind::IF || k == StmtKind::FOR_N || k == StmtKind::FOR_C || k == StmtKind::ELSE;
}

bool is_button(StmtKind k) {
    return k == StmtKind::BUTTON || k == StmtKind::ITEM;
}

bool is_button(const Node& n) {
    return is_button(n.kind());
}

// A statement whose name the name checks read.
bool is_named(StmtKind k) {
    return k == StmtKind::BUTTON || k == StmtKind::ITEM || k == StmtKind::ASSIGN;
}

struct Frame {
    NodeList* list;
    int indent;
    bool handler = false;     // a button's or item's body: its click handler
    Node* last_if = nullptr;  // the last `if` added to the list, which an `else` continues
};

// An `else` continues the last `if` of the list it stands in.
void attach_else(const LineEntry& entry, std::vector<Frame>& stack,
                 std::vector<Diagnostic>& faults) {
    // Other statements after the `if` leave last_if set, so an `else` further down the same list
    // still finds it. On a fault no frame is pushed and the deeper lines below land in the
    // enclosing list, but build_program then drops the whole tree.
    Node* head = stack.back().last_if;
    if (!head) {
        faults.push_back({entry.line, msg::else_without_if()});
    } else if (!head->else_body()->empty()) {
        faults.push_back({entry.line, msg::second_else()});
    } else {
        stack.push_back({&head->open_else_body(), entry.indent});
    }
}

// Visits every statement of `list` depth first, each before its body and its body before its
// else part, entering the parts of those `visit` returns true for. The lists waiting are kept
// on the heap: however deeply a program nests, the walk takes no more of the thread's stack.
template <class Visit>
void walk_depth_first(const NodeList& list, Visit visit) {
    struct Rest {
        const NodePtr* at;
        const NodePtr* end;
    };
    std::vector<Rest> waiting{{list.data(), list.data() + list.size()}};
    while (!waiting.empty()) {
        Rest& rest = waiting.back();
        if (rest.at == rest.end) {
            waiting.pop_back();
            continue;
        }
        const NodePtr& node = *rest.at++;
        if (!visit(node)) continue;
        // The else part goes on first, to come out second.
        const NodeList& else_body = *node->else_body();
        const NodeList& body = *node->body();
        if (!else_body.empty())
            waiting.push_back({else_body.data(), else_body.data() + else_body.size()});
        if (!body.empty()) waiting.push_back({body.data(), body.data() + body.size()});
    }
}

// Every button and item by its name; of two with one name, the first found keeps it.
void index_buttons(const NodeList& list, std::unordered_map<std::string, Node*>& index) {
    walk_depth_first(list, [&](const NodePtr& node) {
        if (is_button(*node)) index.try_emplace(printed_name(*node), node.get());
        return true;
    });
}

bool declares_or_hides(StmtKind k) {
    return k == StmtKind::BUTTON || k == StmtKind::ITEM || k == StmtKind::HIDE ||
           k == StmtKind::SHOW;
}

// A statement's key as field_text would read it, from the text its entry kept when there is one.
std::string key_of(const Node& node, const std::string* key, const FieldName& field) {
    return key ? *key : field_text(node, field);
}

struct HideOrderWalk {
    const NameTables& names;
    std::vector<Diagnostic>& faults;
    std::unordered_set<std::string> declared;

    // Click handlers are not entered: their hide and show statements run only after a click,
    // when every declaration has run, and what they declare stays inside them.
    void walk(const NodeList& list) {
        walk_depth_first(list, [&](const NodePtr& node) {
            switch (node->kind()) {
                case StmtKind::IF:
                case StmtKind::FOR_N:
                case StmtKind::FOR_C:
                    return true;
                default:
                    meet(*node);
                    return false;
            }
        });
    }

    void meet(const Node& node) {
        switch (node.kind()) {
            case StmtKind::BUTTON:
            case StmtKind::ITEM:
                declared.insert(printed_name(node));
                break;
            case StmtKind::HIDE:
            case StmtKind::SHOW:
                check(node, field_text(node, field::TARGET));
                break;
            default:
                break;
        }
    }

    // The same for a statement met along the entries, by the key its entry read.
    void meet(const Node& node, const LineEntry& entry) {
        if (is_button(entry.kind))
            declared.insert(key_of(node, entry.key, field::NAME));
        else
            check(node, key_of(node, entry.key, field::TARGET));
    }

    void check(const Node& node, const std::string& target) {
        const int line = names.button_line(target);
        if (!line || declared.contains(target)) return;
        faults.push_back({node.line(), msg::used_before_declaration(node.kind() == StmtKind::HIDE,
                                                                    target, line)});
    }
};

}  // namespace

std::string field_text(const Node& node, const FieldName& field) {
    const Value* v = node.fields().find(field.text, field.hash);
    if (!v || v->is_none()) return {};
    return v->is_text() ? v->text() : printed_form(*v);
}

std::string printed_name(const Node& node) {
    return field_text(node, field::NAME);
}

const std::string* key_text(const Node* node, StmtKind kind) {
    if (!node) return nullptr;
    const bool target = kind == StmtKind::HIDE || kind == StmtKind::SHOW || kind == StmtKind::TOUCH;
    if (!target && !is_named(kind)) return nullptr;
    const FieldName& field = target ? field::TARGET : field::NAME;
    const Value* v = node->fields().find(field.text, field.hash);
    return v && v->is_text() ? &v->text() : nullptr;
}

void check_names(const std::vector<LineEntry>& flat, NameTables& names,
                 std::vector<Diagnostic>& faults) {
    // The table is laid out once for the most names the entries can hold, instead of over
    // and over as it fills.
    names.lines.reserve(static_cast<std::size_t>(std::count_if(
        flat.begin(), flat.end(), [](const LineEntry& entry) { return is_named(entry.kind); })));
    for (const LineEntry& entry : flat) {
        if (!entry.node || !is_named(entry.kind)) continue;
        const bool button = entry.kind == StmtKind::BUTTON || entry.kind == StmtKind::ITEM;
        auto& [name, lines] =
            *names.lines.try_emplace(key_of(*entry.node, entry.key, field::NAME)).first;
        if (button) {
            if (lines.button && !lines.conflicted) {
                faults.push_back({entry.line, msg::duplicate_button(name, lines.button)});
                lines.conflicted = true;
                continue;
            }
            if (lines.variable && !lines.conflicted) {
                faults.push_back(
                    {entry.line, msg::button_named_like_variable(name, lines.variable)});
                lines.conflicted = true;
            }
            if (!lines.button) lines.button = entry.line;
        } else {
            if (lines.button && !lines.conflicted) {
                faults.push_back({entry.line, msg::variable_named_like_button(name, lines.button)});
                lines.conflicted = true;
            }
            if (!lines.variable) lines.variable = entry.line;
        }
    }
}

void check_hide_show_targets(const std::vector<LineEntry>& flat, const NameTables& names,
                             std::vector<Diagnostic>& faults, NameTables* targets) {
    for (const LineEntry& entry : flat) {
        if (!entry.node) continue;
        const StmtKind kind = entry.kind;
        if (kind != StmtKind::HIDE && kind != StmtKind::SHOW) continue;
        std::string target = key_of(*entry.node, entry.key, field::TARGET);
        if (const auto found = names.lines.find(target);
            found != names.lines.end() && found->second.button) {
            if (targets) targets->lines.try_emplace(std::move(target), found->second);
            continue;
        }
        faults.push_back({entry.line, kind == StmtKind::HIDE ? msg::hide_undeclared(target)
                                                             : msg::show_undeclared(target)});
    }
}

ParseResult build_program(std::vector<LineEntry>& flat, const NameTables& names) {
    if (auto faults = check_block_heads(flat); !faults.empty())
        return sorted_failure(std::move(faults));
    std::vector<Diagnostic> faults;
    HideOrderSeen seen;
    NodeListPtr tree = build_tree(flat, faults, seen);
    bind_touch_handlers(flat, *tree, faults);
    if (seen.in_tree_order)
        check_hide_order(seen.statements, names, faults);
    else
        _check_hide_order(*tree, names, faults);
    if (!faults.empty()) return sorted_failure(std::move(faults));
    return {std::move(tree), {}};
}

ParseResult sorted_failure(std::vector<Diagnostic> diagnostics) {
    // The tree steps each append in their own order, so the pooled faults are not sorted by line.
    // The sort must be stable to keep the found order within one line.
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    return {nullptr, std::move(diagnostics)};
}

std::vector<Diagnostic> check_block_heads(const std::vector<LineEntry>& flat) {
    std::vector<Diagnostic> faults;
    for (std::size_t i = 0; i + 1 < flat.size(); ++i) {
        const LineEntry& head = flat[i];
        const LineEntry& next = flat[i + 1];
        if (!is_block_head(head.kind) || is_block_head(next.kind)) continue;
        if (next.indent > head.indent) continue;
        faults.push_back({next.line, head.kind == StmtKind::ELSE
                                         ? msg::indent_after_else(next.line)
                                         : msg::indent_after_head(next.line)});
    }
    return faults;
}

namespace {
// An entry's statement for the tree. The entry gives it up, so that building the tree touches
// no reference count; a touch line's entry keeps its own for binding the handler afterwards.
NodePtr taken(LineEntry& entry) {
    return entry.kind == StmtKind::TOUCH ? entry.node : std::move(entry.node);
}
}  // namespace

namespace {
constexpr std::size_t PREFETCH_AHEAD = 8;

bool takes_body(StmtKind k) {
    return k == StmtKind::IF || k == StmtKind::FOR_N || k == StmtKind::FOR_C ||
           k == StmtKind::BUTTON || k == StmtKind::ITEM;
}

void prefetch(const void* at) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(at, 1);
#else
    (void)at;
#endif
}
}  // namespace

NodeListPtr build_tree(std::vector<LineEntry>& flat, std::vector<Diagnostic>& faults,
                       HideOrderSeen& seen) {
    auto root = new_node_list();
    root->reserve(flat.size());  // room for the most it can hold, instead of growing by copies
    std::vector<Frame> stack{{root.get(), -1}};
    std::size_t handlers = 0;  // frames of click handlers on the stack
    for (std::size_t i = 0; i < flat.size(); ++i) {
        LineEntry& entry = flat[i];
        // A head is given its body here, long after it was made: its statement is asked for
        // some entries ahead, so that it is at hand when its turn comes.
        if (i + PREFETCH_AHEAD < flat.size() && takes_body(flat[i + PREFETCH_AHEAD].kind))
            prefetch(flat[i + PREFETCH_AHEAD].node.get());
        while (stack.size() > 1 && entry.indent <= stack.back().indent) {
            if (stack.back().handler) --handlers;
            stack.pop_back();
        }
        NodeList& parent = *stack.back().list;
        Node& node = *entry.node;
        if (handlers == 0 && declares_or_hides(entry.kind))
            seen.statements.emplace_back(&node, &entry);
        switch (entry.kind) {
            case StmtKind::ELSE:
                // Statements after the if that the else continues come before its body in the
                // tree, after it in the lines.
                if (stack.back().last_if && parent.back().get() != stack.back().last_if)
                    seen.in_tree_order = false;
                attach_else(entry, stack, faults);
                break;
            case StmtKind::IF:
                node.set_else_body(new_node_list());
                stack.back().last_if = &node;
                [[fallthrough]];
            case StmtKind::FOR_N:
            case StmtKind::FOR_C:
            case StmtKind::BUTTON:
            case StmtKind::ITEM:
                node.set_body(new_node_list());
                parent.push_back(taken(entry));
                stack.push_back({&node.open_body(), entry.indent, is_button(node)});
                if (stack.back().handler) ++handlers;
                break;
            default:
                parent.push_back(taken(entry));
                break;
        }
    }
    return root;
}

void bind_touch_handlers(const std::vector<LineEntry>& flat, const NodeList& tree,
                         std::vector<Diagnostic>& faults) {
    // Indexed once, on the first touch line: each line then finds its target in one step.
    std::optional<std::unordered_map<std::string, Node*>> buttons;
    for (const LineEntry& entry : flat) {
        if (entry.kind != StmtKind::TOUCH) continue;
        if (!buttons) index_buttons(tree, buttons.emplace());
        const std::string target = key_of(*entry.node, entry.key, field::TARGET);
        const auto found = buttons->find(target);
        if (found == buttons->end()) {
            faults.push_back({entry.line, msg::touch_without_target(target)});
            continue;
        }
        found->second->set_touch(std::make_shared<NodeList>(*entry.node->body()));
    }
}

void _check_hide_order(const NodeList& tree, const NameTables& names,
                       std::vector<Diagnostic>& faults) {
    HideOrderWalk{names, faults, {}}.walk(tree);
}

void check_hide_order(const std::vector<std::pair<const Node*, const LineEntry*>>& statements,
                      const NameTables& names, std::vector<Diagnostic>& faults) {
    HideOrderWalk order{names, faults, {}};
    for (const auto& [node, entry] : statements)
        order.meet(*node, *entry);
}

}  // namespace vok
