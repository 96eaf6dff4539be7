#include "parser/forms_string.h"

#include <optional>

#include "model/number.h"
#include "model/text.h"
#include "parser/plain_text.h"
#include "parser/statement.h"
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

namespace {

// A string command as its pattern reads it: the command, the name and the other groups.
struct StrCommand {
    StmtKind kind;
    std::string_view ref, item, index;
};

// `/str/NAME/…` or `/len/NAME` read from a plain line by hand. Each tail names one command,
// so at most one command's pattern can match, the one this finds.
std::optional<StrCommand> read_plain_str_command(std::string_view s) {
    PlainCursor at(s);
    if (at.take("/len/")) {
        const std::string_view name = at.name();
        if (name.empty() || !at.done()) return std::nullopt;
        return StrCommand{StmtKind::STR_LEN, name, {}, {}};
    }
    if (!at.take("/str/")) return std::nullopt;
    const std::string_view name = at.name();
    if (name.empty()) return std::nullopt;
    const std::size_t tail_at = at.at();
    if (at.take("/b/") && at.done()) return StrCommand{StmtKind::STR_UPPER, name, {}, {}};
    at.back_to(tail_at);
    if (at.take("/s/") && at.done()) return StrCommand{StmtKind::STR_LOWER, name, {}, {}};
    at.back_to(tail_at);
    if (at.take("/and/")) {
        const std::string_view item = at.rest();
        if (item.empty()) return std::nullopt;
        return StrCommand{StmtKind::STR_APPEND, name, item, {}};
    }
    if (at.take("/take/")) {
        // `(.+)/to/(-?\d+)$`: only the last `/to/` can have nothing but a number after it.
        const std::size_t item_at = at.at();
        const std::size_t to = s.rfind("/to/");
        if (to == std::string_view::npos || to <= item_at) return std::nullopt;
        PlainCursor number(s.substr(to + 4));
        number.take('-');
        if (number.digits().empty() || !number.done()) return std::nullopt;
        return StrCommand{StmtKind::STR_SETAT, name, s.substr(item_at, to - item_at),
                          s.substr(to + 4)};
    }
    if (at.take("/about/")) {
        const std::string_view sub = at.rest();
        if (sub.empty()) return std::nullopt;
        return StrCommand{StmtKind::STR_ABOUT, name, sub, {}};
    }
    if (at.take('/')) {
        const std::string_view digits = at.digits();
        if (digits.empty() || !at.done()) return std::nullopt;
        return StrCommand{StmtKind::STR_CHAR, name, {}, digits};
    }
    return std::nullopt;
}

// The same by the patterns, in their order.
std::optional<StrCommand> match_str_command(std::string_view s) {
    Match m;
    if (STR_UPPER_RE().match(s, m)) return StrCommand{StmtKind::STR_UPPER, m[1], {}, {}};
    if (STR_LOWER_RE().match(s, m)) return StrCommand{StmtKind::STR_LOWER, m[1], {}, {}};
    if (STR_APPEND_RE().match(s, m)) return StrCommand{StmtKind::STR_APPEND, m[1], m[2], {}};
    if (STR_SETAT_RE().match(s, m)) return StrCommand{StmtKind::STR_SETAT, m[1], m[2], m[3]};
    if (LEN_RE().match(s, m)) return StrCommand{StmtKind::STR_LEN, m[1], {}, {}};
    if (STR_CHAR_RE().match(s, m)) return StrCommand{StmtKind::STR_CHAR, m[1], {}, m[2]};
    if (STR_ABOUT_RE().match(s, m)) return StrCommand{StmtKind::STR_ABOUT, m[1], m[2], {}};
    return std::nullopt;
}

}  // namespace

NodePtr _parse_str_command(std::string_view s, int line) {
    if (!s.starts_with("/str/") && !s.starts_with("/len/")) return nullptr;
    const auto c = is_plain(s) ? read_plain_str_command(s) : match_str_command(s);
    if (!c) return nullptr;
    FieldValue ref{field::REF, kept_text(c->ref)};
    switch (c->kind) {
        case StmtKind::STR_APPEND:
            return make_statement(c->kind, line, std::move(ref),
                                  {field::ITEM, kept_text(text::strip(c->item))});
        case StmtKind::STR_SETAT:
            return make_statement(c->kind, line, std::move(ref),
                                  {field::ITEM, kept_text(text::strip(c->item))},
                                  {field::INDEX, *read_number(c->index)});
        case StmtKind::STR_CHAR:
            return make_statement(c->kind, line, std::move(ref),
                                  {field::INDEX, *read_number(c->index)});
        case StmtKind::STR_ABOUT:
            return make_statement(c->kind, line, std::move(ref), {field::SUB, kept_text(c->item)});
        default:
            return make_statement(c->kind, line, std::move(ref));
    }
}

RowResult parse_str_command_line(const LineInput& in, ParseState&) {
    NodePtr node = _parse_str_command(in.text, in.number);
    return node ? RowResult::ok(std::move(node)) : RowResult::pass();
}

}  // namespace vok
