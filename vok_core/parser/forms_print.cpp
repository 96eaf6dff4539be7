#include "parser/forms_print.h"

#include <array>

#include "model/messages.h"
#include "model/pattern.h"
#include "model/text.h"
#include "parser/numbers.h"
#include "vok/model.h"

namespace vok {

namespace {

// What a plain print form captures, by group number. `lead` is the kind of character its
// pattern requires first inside the parentheses: a quote, `s` of `str`, `i` of `int`, a name's
// first letter, or a number's digit or sign.
struct PrintForm {
    Regex re;
    int text = 0, ref = 0, index = 0, color = 0;
    bool str_mode = false;
    char lead = 0;
};

#define N "(" VOK_NAME_PATTERN ")"
#define C "\\s*c\\s*=\\s*(\\d+)"
const std::array<PrintForm, 10>& plain_forms() {
    static const std::array<PrintForm, 10> forms = {{
        {Regex("^print\\s*\\(\\s*\"([^\"]*)\"\\s*\\)" C "\\s*$"), 1, 0, 0, 2, false, '"'},
        {Regex("^print\\s*\\(\\s*\"([^\"]*)\"\\s*\\)\\s*$"), 1, 0, 0, 0, false, '"'},
        {Regex("^print\\s*\\(\\s*str\\s+" N "\\s*\\)" C "\\s*$"), 0, 1, 0, 2, true, 's'},
        {Regex("^print\\s*\\(\\s*str\\s+" N "\\s*\\)\\s*$"), 0, 1, 0, 0, true, 's'},
        {Regex("^print\\s*\\(\\s*int\\s+(\\d+)\\s+" N "\\s*\\)\\s*$"), 0, 2, 1, 0, false, 'i'},
        {Regex("^print\\s*\\(\\s*int\\s+(\\d+)\\s+" N "\\s*\\)" C "\\s*$"), 0, 2, 1, 3, false, 'i'},
        {Regex("^print\\s*\\(\\s*" N "\\s*\\)\\s*$"), 0, 1, 0, 0, false, 'a'},
        {Regex("^print\\s*\\(\\s*" N "\\s*\\)" C "\\s*$"), 0, 1, 0, 2, false, 'a'},
        {Regex("^print\\s*\\(\\s*(-?\\d+(?:\\.\\d+)?)\\s*\\)" C "\\s*$"), 1, 0, 0, 2, false, '0'},
        {Regex("^print\\s*\\(\\s*(-?\\d+(?:\\.\\d+)?)\\s*\\)\\s*$"), 1, 0, 0, 0, false, '0'},
    }};
    return forms;
}

// PRINT, or PRINT_C when there are colour digits.
NodePtr print_node(std::optional<std::string_view> color, int line, std::vector<Field> fields) {
    if (!color) return Node::make(StmtKind::PRINT, line, std::move(fields));
    fields.emplace_back("color", whole_from_digits(*color));
    return Node::make(StmtKind::PRINT_C, line, std::move(fields));
}

// `s` without the white space at its end, white space as the patterns' `\s` knows it.
std::string_view rstrip_pattern_space(std::string_view s) {
    static const Regex space("\\s\\z");
    while (!s.empty()) {
        const auto end = static_cast<unsigned char>(s.back());
        if (end < 0x80) {  // ASCII: white space is the space and \t..\r, as for the pattern
            if (end != ' ' && (end < '\t' || end > '\r')) break;
            s.remove_suffix(1);
            continue;
        }
        std::size_t last = s.size() - 1;
        while (last > 0 && (static_cast<unsigned char>(s[last]) & 0xC0) == 0x80)
            --last;
        if (!space.match(s.substr(last))) break;
        s = s.substr(0, last);
    }
    return s;
}

struct PrintCall {
    std::string_view inside;
    std::optional<std::string_view> color;
};

// What `^print\s*\(\s*(.+?)\s*\)(?:\s*c\s*=\s*(\d+))?\s*$` reads from a line as its groups
// 1 and 2, whenever group 1 is not all white space. That pattern backtracks for tens of seconds on
// a long line with no closing parenthesis, so the groups are found in steps instead: the inside
// starts at the first non-space after `(` and ends before the white space that precedes the
// line's last `)`, after which only a colour may stand.
std::optional<PrintCall> read_print_call(std::string_view text) {
    static const Regex head("^print\\s*\\(\\s*");
    static const Regex tail("^\\s*(?:c\\s*=\\s*(\\d+)\\s*)?$");
    Match h, t;
    if (!head.match(text, h)) return std::nullopt;
    const std::size_t start = h.end();
    const std::size_t close = text.rfind(')');
    if (close == std::string_view::npos || close <= start) return std::nullopt;
    if (!tail.match(text.substr(close + 1), t)) return std::nullopt;
    const std::string_view inside = rstrip_pattern_space(text.substr(start, close - start));
    if (inside.find('\n') != std::string_view::npos)
        return std::nullopt;  // `.` stops at a line feed
    if (!t.matched(1)) return PrintCall{inside, std::nullopt};
    return PrintCall{inside, t[1]};
}

// The first character inside `print(`, past ASCII white space; 0 when a non-ASCII character
// comes first (it may be Unicode white space, which only the patterns know) or there is none.
char lead_inside(std::string_view text) {
    const auto ascii_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t i = 5;  // past `print`
    while (i < text.size() && ascii_space(text[i]))
        ++i;
    if (i >= text.size() || text[i] != '(') return 0;
    ++i;
    while (i < text.size() && ascii_space(text[i]))
        ++i;
    if (i >= text.size() || static_cast<unsigned char>(text[i]) >= 0x80) return 0;
    return text[i];
}

// Whether a form may match a line whose first character inside the parentheses is `c`.
bool may_lead(char lead, char c) {
    if (c == 0) return true;  // unknown: let the pattern decide
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    switch (lead) {
        case '"':
            return c == '"';
        case 's':
        case 'i':
            return c == lead;
        case 'a':
            return letter;
        default:
            return (c >= '0' && c <= '9') || c == '-';
    }
}

}  // namespace

NodePtr parse_plain_print(std::string_view text, int line) {
    if (!text.starts_with("print")) return nullptr;
    const char lead = lead_inside(text);
    Match m;
    for (const PrintForm& form : plain_forms()) {
        if (!may_lead(form.lead, lead) || !form.re.match(text, m)) continue;
        std::vector<Field> fields;
        if (form.text) {
            fields.emplace_back("text", Value(m[form.text]));
        } else {
            fields.emplace_back("ref", Value(m[form.ref]));
            if (form.index)
                fields.emplace_back("list_index", whole_from_digits(m[form.index]));
            else
                fields.emplace_back("str_mode", Value(form.str_mode));
        }
        return print_node(form.color ? std::optional(m[form.color]) : std::nullopt, line,
                          std::move(fields));
    }
    return nullptr;
}

NodePtr parse_print_concat(std::string_view text, int line) {
    if (!text.starts_with("print")) return nullptr;
    const auto call = read_print_call(text);
    if (!call) return nullptr;
    auto parts = _parse_concat_parts(call->inside);
    if (!parts) return nullptr;
    return print_node(call->color, line, {{"concat", std::move(*parts)}});
}
#undef C

RowResult parse_plain_print_line(const LineInput& in, ParseState&) {
    NodePtr node = parse_plain_print(in.text, in.number);
    return node ? RowResult::ok(std::move(node)) : RowResult::pass();
}

RowResult parse_print_concat_line(const LineInput& in, ParseState&) {
    NodePtr node = parse_print_concat(in.text, in.number);
    return node ? RowResult::ok(std::move(node)) : RowResult::pass();
}

RowResult parse_print_string_read_line(const LineInput& in, ParseState&) {
    static const Regex len_re("^print\\s*\\(\\s*/len/" N "\\s*\\)\\s*$");
    static const Regex char_re("^print\\s*\\(\\s*/str/" N "/(\\d+)\\s*\\)\\s*$");
    // The sought text is the shortest that works, as `/about/(.+?)\s*\)\s*$` reads it.
    static const Regex about_re("^print\\s*\\(\\s*/str/" N "/about/" VOK_SHORTEST_HEAD
                                "\\s*+\\)\\s*$");
    const std::string_view text = in.text;
    Match m;
    if (!text.starts_with("print")) return RowResult::pass();
    if (len_re.match(text, m))
        return RowResult::ok(Node::make(StmtKind::STR_LEN, in.number, {{"ref", Value(m[1])}}));
    if (char_re.match(text, m))
        return RowResult::ok(
            Node::make(StmtKind::STR_CHAR, in.number,
                       {{"ref", Value(m[1])}, {"index", whole_from_digits(m[2])}}));
    if (about_re.match(text, m))
        return RowResult::ok(Node::make(StmtKind::STR_ABOUT, in.number,
                                        {{"ref", Value(m[1])}, {"sub", Value(m[2])}}));
    return RowResult::pass();
}
#undef N

RowResult parse_print_guards_line(const LineInput& in, ParseState&) {
    static const Regex rewrite_re("^print\\s*\\(\\s*/str/" VOK_NAME_PATTERN
                                  "(?:/b/|/s/|/and/|/take/).*\\)$");
    const std::string_view text = in.text;
    if (!text.starts_with("print")) return RowResult::pass();
    if (rewrite_re.match(text)) return RowResult::fault(msg::rewrite_in_print(text));
    if (text.starts_with("print(")) {
        const std::string_view rest = text::strip(text.substr(6));
        if (rest.find("/m/") != std::string_view::npos ||
            rest.find("sm:") != std::string_view::npos ||
            rest.find("按钮") != std::string_view::npos)
            return RowResult::fault(msg::two_statements_after_print(text));
    }
    return RowResult::pass();
}

std::optional<Value> _parse_concat_parts(std::string_view text) {
    if (text.find("and") == std::string_view::npos) return std::nullopt;
    static const std::size_t LIT = Dict::hash_of("lit"), REF = Dict::hash_of("ref");
    List parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find("and", start);
        const std::string_view piece =
            text::strip(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
        if (piece.empty()) return std::nullopt;
        auto part = std::make_shared<Dict>();
        const bool quoted = piece.size() >= 2 && (piece.front() == '"' || piece.front() == '\'') &&
                            piece.back() == piece.front();
        if (quoted) {
            part->set("lit", LIT, Value(piece.substr(1, piece.size() - 2)));
        } else if (is_name(piece)) {
            part->set("ref", REF, Value(piece));
        } else {
            return std::nullopt;
        }
        parts.emplace_back(std::move(part));
        if (at == std::string_view::npos) break;
        start = at + 3;
    }
    return Value::new_list(std::move(parts));
}

}  // namespace vok
