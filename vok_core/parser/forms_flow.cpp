#include "parser/forms_flow.h"

#include <optional>

#include "model/messages.h"
#include "model/pattern.h"
#include "model/text.h"
#include "parser/forms_print.h"
#include "parser/numbers.h"
#include "parser/plain_text.h"
#include "parser/statement.h"
#include "vok/model.h"

namespace vok {

namespace {

// What `^for\s*\(\s*(\d+|NAME)\s*\)\s*+:?\s*+$` reads as its group; a plain line is read by
// hand.
std::optional<std::string_view> count_loop_target(std::string_view text) {
    static const Regex re("^for\\s*\\(\\s*(\\d+|" VOK_NAME_PATTERN ")\\s*\\)\\s*+:?\\s*+$");
    if (is_plain(text)) {
        PlainCursor at(text);
        if (!at.opening("for")) return std::nullopt;
        std::string_view target = at.digits();
        if (target.empty()) target = at.name();
        if (target.empty()) return std::nullopt;
        at.spaces();
        if (!at.take(')')) return std::nullopt;
        at.spaces();
        at.take(':');
        at.spaces();
        if (!at.done()) return std::nullopt;
        return target;
    }
    Match m;
    if (!re.match(text, m)) return std::nullopt;
    return m[1];
}

// Whether the line's last `:` ends it, but for white space, as a head of `(.+):\s*$` needs.
// Without it such a pattern reads the whole line again for each blank after its keyword.
bool ends_in_colon(std::string_view text) {
    static const Regex tail_re("^:\\s*+\\z");
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view tail = text.substr(colon);
    if (is_plain(tail)) return tail.find_first_not_of(' ', 1) == std::string_view::npos;
    return tail_re.match(tail);
}

// What `^KEYWORD\s+(.+):\s*$` (`re`) reads as its group from a line that ends in its last
// colon. A plain line is read by hand, but for a group that would be empty after the spaces,
// of which the pattern gives the last one to `.+`.
std::optional<std::string_view> head_group(std::string_view text, std::string_view keyword,
                                           const Regex& re) {
    if (is_plain(text)) {
        PlainCursor at(text);
        if (!at.take(keyword) || at.spaces() == 0) return std::nullopt;
        const std::size_t colon = text.rfind(':');
        if (colon != std::string_view::npos && colon > at.at())
            return text.substr(at.at(), colon - at.at());
    }
    Match m;
    if (!re.match(text, m)) return std::nullopt;
    return m[1];
}

// `^\d+$`.
bool all_digits(std::string_view text) {
    static const Regex digits_re("^\\d+$");
    if (is_plain(text)) {
        PlainCursor at(text);
        return !at.digits().empty() && at.done();
    }
    return digits_re.match(text);
}

}  // namespace

RowResult parse_count_loop(std::string_view text, int line) {
    if (!text.starts_with("for")) return RowResult::pass();
    const auto target = count_loop_target(text);
    if (!target) return RowResult::pass();
    const bool digits = !is_name(*target);
    return RowResult::ok(make_statement(
        StmtKind::FOR_N, line, {field::COUNT, digits ? whole_from_digits(*target) : Value()},
        {field::COUNT_REF, digits ? Value() : kept_text(*target)}));
}

RowResult parse_until_loop(std::string_view text, int line) {
    if (!text.starts_with("for")) return RowResult::pass();
    static const Regex re("^for\\s+(.+):\\s*$");
    if (!ends_in_colon(text)) return RowResult::pass();
    const auto condition = head_group(text, "for", re);
    if (!condition) return RowResult::pass();
    const std::string_view stripped = text::strip(*condition);
    if (all_digits(stripped))
        return RowResult::fault(msg::count_loop_without_parentheses(text, stripped));
    return RowResult::ok(
        make_statement(StmtKind::FOR_C, line, {field::CONDITION, kept_text(*condition)}));
}

RowResult parse_if(std::string_view text, int line) {
    if (!text.starts_with("if")) return RowResult::pass();
    static const Regex re("^if\\s+(.+):\\s*$");
    if (!ends_in_colon(text)) return RowResult::pass();
    const auto condition = head_group(text, "if", re);
    if (!condition) return RowResult::pass();
    return RowResult::ok(
        make_statement(StmtKind::IF, line, {field::CONDITION, kept_text(*condition)}));
}

namespace {

struct AssignmentParts {
    std::string_view name, value;
};

// What `^(NAME)\s*=\s*(.+)$` reads. A plain line is read by hand, but for a value of spaces
// alone, of which the pattern gives the last one to `.+`.
std::optional<AssignmentParts> assignment_parts(std::string_view text) {
    static const Regex re("^(" VOK_NAME_PATTERN ")\\s*=\\s*(.+)$");
    if (is_plain(text)) {
        PlainCursor at(text);
        const std::string_view name = at.name();
        if (name.empty()) return std::nullopt;
        at.spaces();
        if (!at.take('=')) return std::nullopt;
        at.spaces();
        if (!at.done()) return AssignmentParts{name, at.rest()};
    }
    Match m;
    if (!re.match(text, m)) return std::nullopt;
    return AssignmentParts{m[1], m[2]};
}

}  // namespace

RowResult parse_assignment(std::string_view text, int line, bool split_concat) {
    const auto parts = assignment_parts(text);
    if (!parts) return RowResult::pass();
    const std::string_view name = parts->name;
    if (auto reserved = _name_reserved(name))
        return RowResult::fault(msg::reserved_name(*reserved));
    const std::string_view value = text::strip(parts->value);
    if (split_concat) {
        if (auto parts = _parse_concat_parts(value))
            return RowResult::ok(
                make_statement(StmtKind::ASSIGN, line, {field::NAME, kept_text(name)},
                               {field::VALUE, Value()}, {field::CONCAT, std::move(*parts)}));
    }
    return RowResult::ok(make_statement(StmtKind::ASSIGN, line, {field::NAME, kept_text(name)},
                                        {field::VALUE, kept_text(value)}));
}

RowResult parse_count_loop_line(const LineInput& in, ParseState&) {
    return parse_count_loop(in.text, in.number);
}

RowResult parse_until_loop_line(const LineInput& in, ParseState&) {
    return parse_until_loop(in.text, in.number);
}

RowResult parse_if_line(const LineInput& in, ParseState&) {
    return parse_if(in.text, in.number);
}

RowResult parse_else_line(const LineInput& in, ParseState&) {
    if (in.text != "else:") return RowResult::pass();
    return RowResult::ok(Node::make(StmtKind::ELSE, in.number));
}

RowResult parse_assignment_line(const LineInput& in, ParseState&) {
    return parse_assignment(in.text, in.number, /*split_concat=*/true);
}

RowResult parse_bad_assignment_target_line(const LineInput& in, ParseState&) {
    // Valid names match as well, so `x = 1` would fault here; parse_assignment_line has to see the
    // line first.
    static const Regex re("^([a-zA-Z0-9_]+)\\s*=\\s*(.+)$");
    Match m;
    if (!re.match(in.text, m)) return RowResult::pass();
    return RowResult::fault(msg::bad_variable_name(m[1]));
}

}  // namespace vok
