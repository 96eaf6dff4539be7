/*
 * Recognises block heads and assignments and turns each into a node, without interpreting
 * conditions. The readers pass on text of another form, fault on a form they recognise but refuse,
 * and otherwise return the node. The row functions hand over a line's text and number, and leave
 * the parse state alone. Some forms overlap, so the order in which they are tried decides what a
 * line becomes.
 */
#include "parser/forms_flow.h"

#include "model/messages.h"
#include "model/pattern.h"
#include "model/text.h"
#include "parser/forms_print.h"
#include "parser/numbers.h"
#include "vok/model.h"

namespace vok {

RowResult parse_count_loop(std::string_view text, int line) {
    if (!text.starts_with("for")) return RowResult::pass();
    static const Regex re("^for\\s*\\(\\s*(\\d+|" VOK_NAME_PATTERN ")\\s*\\)\\s*+:?\\s*+$");
    Match m;
    if (!re.match(text, m)) return RowResult::pass();
    const std::string_view target = m[1];
    // The pattern admits digits or a name, so exactly one of the two fields is filled: `for(3)`
    // gives count 3 and a null `count_ref`, `for(n)` a null count and `n`.
    const bool digits = !is_name(target);
    return RowResult::ok(Node::make(StmtKind::FOR_N, line,
                                    {{"count", digits ? whole_from_digits(target) : Value()},
                                     {"count_ref", digits ? Value() : Value(target)}}));
}

namespace {

// Whether the line's last `:` ends it, but for white space, as a head of `(.+):\s*$` needs.
// Without it such a pattern reads the whole line again for each blank after its keyword.
bool ends_in_colon(std::string_view text) {
    static const Regex tail_re("^:\\s*+\\z");
    const std::size_t colon = text.rfind(':');
    return colon != std::string_view::npos && tail_re.match(text.substr(colon));
}

}  // namespace

// `for (3):` fits this form too, with `(3)` as its condition, so the counted form has to be tried
// first.
RowResult parse_until_loop(std::string_view text, int line) {
    if (!text.starts_with("for")) return RowResult::pass();
    // The greedy group runs to the last colon, so `for a:b:` has the condition `a:b`.
    static const Regex re("^for\\s+(.+):\\s*$");
    static const Regex digits_re("^\\d+$");
    Match m;
    if (!ends_in_colon(text) || !re.match(text, m)) return RowResult::pass();
    const std::string_view stripped = text::strip(m[1]);
    // Tested on the stripped text because the group keeps blanks before the colon: `for 5 :`
    // captures `5` and a blank.
    if (digits_re.match(stripped))
        return RowResult::fault(msg::count_loop_without_parentheses(text, stripped));
    return RowResult::ok(Node::make(StmtKind::FOR_C, line, {{"condition", Value(m[1])}}));
}

RowResult parse_if(std::string_view text, int line) {
    if (!text.starts_with("if")) return RowResult::pass();
    static const Regex re("^if\\s+(.+):\\s*$");
    Match m;
    if (!ends_in_colon(text) || !re.match(text, m)) return RowResult::pass();
    return RowResult::ok(Node::make(StmtKind::IF, line, {{"condition", Value(m[1])}}));
}

RowResult parse_assignment(std::string_view text, int line, bool split_concat) {
    // The first `=` splits the line: `a = b = c` assigns the text `b = c` to `a`.
    static const Regex re("^(" VOK_NAME_PATTERN ")\\s*=\\s*(.+)$");
    Match m;
    if (!re.match(text, m)) return RowResult::pass();
    const std::string_view name = m[1];
    if (auto reserved = _name_reserved(name))
        return RowResult::fault(msg::reserved_name(*reserved));
    const std::string_view value = text::strip(m[2]);
    if (split_concat) {
        // When the value does not split into parts, control falls through to the plain node, which
        // has no `concat` field.
        if (auto parts = _parse_concat_parts(value))
            return RowResult::ok(Node::make(
                StmtKind::ASSIGN, line,
                {{"name", Value(name)}, {"value", Value()}, {"concat", std::move(*parts)}}));
    }
    return RowResult::ok(
        Node::make(StmtKind::ASSIGN, line, {{"name", Value(name)}, {"value", Value(value)}}));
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
