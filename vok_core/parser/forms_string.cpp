/*
 * Recognises `/str/` and `/len/` commands that fill a whole line and builds the matching node.
 * `_parse_str_command` tests the prefix, then runs anchored patterns in turn, the changing
 * commands before the reading ones, and the first match wins. `parse_str_command_line` wraps it as
 * a row, where no match means pass, never a fault.
 */
#include "parser/forms_string.h"

#include "model/number.h"
#include "model/text.h"
#include "vok/model.h"

namespace vok {

#define NAME "(" VOK_NAME_PATTERN ")"

namespace {

const Regex& STR_UPPER_RE() {
    static const Regex re("^/str/" NAME "/b/$");
    return re;
}
const Regex& STR_LOWER_RE() {
    static const Regex re("^/str/" NAME "/s/$");
    return re;
}
const Regex& STR_APPEND_RE() {
    static const Regex re("^/str/" NAME "/and/(.+)$");
    return re;
}
// The text group is greedy, so the last `/to/` splits: `/str/s/take/a/to/b/to/-1` gives `a/to/b`
// and -1. `STR_CHAR_RE` takes no minus.
const Regex& STR_SETAT_RE() {
    static const Regex re("^/str/" NAME "/take/(.+)/to/(-?\\d+)$");
    return re;
}

}  // namespace

const Regex& LEN_RE() {
    static const Regex re("^/len/" NAME "$");
    return re;
}
const Regex& STR_CHAR_RE() {
    static const Regex re("^/str/" NAME "/(\\d+)$");
    return re;
}
const Regex& STR_ABOUT_RE() {
    static const Regex re("^/str/" NAME "/about/(.+)$");
    return re;
}
#undef NAME

NodePtr _parse_str_command(std::string_view s, int line) {
    if (!s.starts_with("/str/") && !s.starts_with("/len/")) return nullptr;
    Match m;
    // Reads `m` at the moment of the call, so use it only after a successful match; each pattern
    // keeps the name in group 1.
    const auto ref = [&] { return Field{"ref", Value(m[1])}; };
    if (STR_UPPER_RE().match(s, m)) return Node::make(StmtKind::STR_UPPER, line, {ref()});
    if (STR_LOWER_RE().match(s, m)) return Node::make(StmtKind::STR_LOWER, line, {ref()});
    if (STR_APPEND_RE().match(s, m))
        return Node::make(StmtKind::STR_APPEND, line, {ref(), {"item", Value(text::strip(m[2]))}});
    if (STR_SETAT_RE().match(s, m))
        return Node::make(
            StmtKind::STR_SETAT, line,
            {ref(), {"item", Value(text::strip(m[2]))}, {"index", *read_number(m[3])}});
    if (LEN_RE().match(s, m)) return Node::make(StmtKind::STR_LEN, line, {ref()});
    if (STR_CHAR_RE().match(s, m))
        return Node::make(StmtKind::STR_CHAR, line, {ref(), {"index", *read_number(m[2])}});
    // Unlike the appended or placed text, the sought text is not stripped, so its outer spaces
    // reach the node.
    if (STR_ABOUT_RE().match(s, m))
        return Node::make(StmtKind::STR_ABOUT, line, {ref(), {"sub", Value(m[2])}});
    return nullptr;
}

RowResult parse_str_command_line(const LineInput& in, ParseState&) {
    NodePtr node = _parse_str_command(in.text, in.number);
    return node ? RowResult::ok(std::move(node)) : RowResult::pass();
}

}  // namespace vok
