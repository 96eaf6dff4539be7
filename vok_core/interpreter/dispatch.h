// The rule table: which rule runs a statement of each kind, looked up in one step.
#pragma once

#include <array>
#include <utility>

#include "interpreter/exec_rules.h"
#include "libraries/library_registry.h"

namespace vok {

namespace detail {

using Rule = Outcome (*)(const Node&, Exec&);

// The rule that runs a statement of each kind.
constexpr Rule rule_for(StmtKind kind) {
    switch (kind) {
        case StmtKind::ASSIGN:
            return _exec_assign;
        case StmtKind::PRINT:
        case StmtKind::PRINT_C:
            return _exec_print;
        case StmtKind::IF:
            return exec_if;
        case StmtKind::FOR_N:
            return exec_count_loop;
        case StmtKind::FOR_C:
            return exec_until_loop;
        case StmtKind::FUNC_CALL:
            return exec_call;
        case StmtKind::WAIT:
        case StmtKind::MULTI:
        case StmtKind::FUNC_DEF:
        case StmtKind::IMPORT_SM:
        case StmtKind::IMPORT_LIB:
        case StmtKind::IMPORT_VOKIF:
        case StmtKind::IMPORT_VOKKEY:
            return exec_flow;
        case StmtKind::STR_LEN:
        case StmtKind::STR_CHAR:
        case StmtKind::STR_ABOUT:
            return exec_string_read;
        case StmtKind::STR_UPPER:
        case StmtKind::STR_LOWER:
        case StmtKind::STR_APPEND:
        case StmtKind::STR_SETAT:
            return _exec_str_mutate;
        case StmtKind::BUTTON:
        case StmtKind::ITEM:
        case StmtKind::HIDE:
        case StmtKind::SHOW:
        case StmtKind::MOVE:
        case StmtKind::POPUP:
        case StmtKind::DIE_POP:
        case StmtKind::IMPORT_BOTLIGHT:
        case StmtKind::BOTLIGHT:
        case StmtKind::TOUCH:
            return exec_stage;
        case StmtKind::MUSIC:
        case StmtKind::INPUT:
        case StmtKind::OPEN_KEY:
        case StmtKind::KEY_READ:
        case StmtKind::DIE_KEY:
        case StmtKind::BM_RAND:
            return exec_device;
        // Every other kind belongs to a library when it names one, and does nothing otherwise.
        default:
            return run_library_statement;
    }
}

template <std::size_t... K>
constexpr std::array<Rule, sizeof...(K)> rule_table(std::index_sequence<K...>) {
    return {rule_for(static_cast<StmtKind>(K))...};
}

// Looked up by kind in one step from the list walk.
constexpr auto RULES =
    rule_table(std::make_index_sequence<static_cast<std::size_t>(StmtKind::library) + 1>());

}  // namespace detail

// Runs one statement by its rule. Calls and moves reach theirs here too, but the list walks
// run them their own way.
[[gnu::always_inline]] inline Outcome dispatch(const Node& node, Exec& exec) {
    return detail::RULES[static_cast<std::size_t>(node.kind())](node, exec);
}

}  // namespace vok
