#include "parser/forms_print.h"

#include <array>
#include <cstdint>
#include <optional>

#include "model/messages.h"
#include "model/pattern.h"
#include "model/text.h"
#include "parser/numbers.h"
#include "parser/plain_text.h"
#include "parser/statement.h"
#include "vok/model.h"

namespace vok {

namespace {

// What is written inside the parentheses of a plain print form.
enum class Inside : std::uint8_t { quoted, str_name, int_name, name, number };

// What a plain print form captures, by group number. `lead` is the kind of character its
// pattern requires first inside the parentheses: a quote, `s` of `str`, `i` of `int`, a name's
// first letter, or a number's digit or sign. `inside` and `colored` say the same as the
// pattern, for reading a plain line by hand.
struct PrintForm {
    Regex re;
    int text = 0, ref = 0, index = 0, color = 0;
    bool str_mode = false;
    char lead = 0;
    Inside inside = Inside::quoted;
    bool colored = false;
};

#define N "(" VOK_NAME_PATTERN ")"
#define C "\\s*c\\s*=\\s*(\\d+)"
const std::array<PrintForm, 10>& plain_forms() {
    using enum Inside;
    static const std::array<PrintForm, 10> forms = {{
        {Regex("^print\\s*\\(\\s*\"([^\"]*)\"\\s*\\)" C "\\s*$"), 1, 0, 0, 2, false, '"', quoted,
         true},
        {Regex("^print\\s*\\(\\s*\"([^\"]*)\"\\s*\\)\\s*$"), 1, 0, 0, 0, false, '"', quoted, false},
        {Regex("^print\\s*\\(\\s*str\\s+" N "\\s*\\)" C "\\s*$"), 0, 1, 0, 2, true, 's', str_name,
         true},
        {Regex("^print\\s*\\(\\s*str\\s+" N "\\s*\\)\\s*$"), 0, 1, 0, 0, true, 's', str_name,
         false},
        {Regex("^print\\s*\\(\\s*int\\s+(\\d+)\\s+" N "\\s*\\)\\s*$"), 0, 2, 1, 0, false, 'i',
         int_name, false},
        {Regex("^print\\s*\\(\\s*int\\s+(\\d+)\\s+" N "\\s*\\)" C "\\s*$"), 0, 2, 1, 3, false, 'i',
         int_name, true},
        {Regex("^print\\s*\\(\\s*" N "\\s*\\)\\s*$"), 0, 1, 0, 0, false, 'a', name, false},
        {Regex("^print\\s*\\(\\s*" N "\\s*\\)" C "\\s*$"), 0, 1, 0, 2, false, 'a', name, true},
        {Regex("^print\\s*\\(\\s*(-?\\d+(?:\\.\\d+)?)\\s*\\)" C "\\s*$"), 1, 0, 0, 2, false, '0',
         number, true},
        {Regex("^print\\s*\\(\\s*(-?\\d+(?:\\.\\d+)?)\\s*\\)\\s*$"), 1, 0, 0, 0, false, '0', number,
         false},
    }};
    return forms;
}

// What a plain print form read: the text or name, the index of an `int` form, the colour.
struct PrintParts {
    std::string_view first, index;
    std::optional<std::string_view> color;
};

// What `form` reads from a plain line, step by step as its pattern does; nothing when it does
// not match. No part of these patterns can end in more than one place, so no step is undone.
std::optional<PrintParts> read_plain_form(const PrintForm& form, std::string_view text) {
    PlainCursor at(text);
    PrintParts parts;
    if (!at.opening("print")) return std::nullopt;
    switch (form.inside) {
        case Inside::quoted:
            if (!at.take('"')) return std::nullopt;
            parts.first = at.until('"');
            if (!at.take('"')) return std::nullopt;
            break;
        case Inside::str_name:
            if (!at.take("str") || at.spaces() == 0) return std::nullopt;
            parts.first = at.name();
            break;
        case Inside::int_name:
            if (!at.take("int") || at.spaces() == 0) return std::nullopt;
            parts.index = at.digits();
            if (parts.index.empty() || at.spaces() == 0) return std::nullopt;
            parts.first = at.name();
            break;
        case Inside::name:
            parts.first = at.name();
            break;
        case Inside::number: {
            const std::size_t from = at.at();
            at.take('-');
            if (at.digits().empty()) return std::nullopt;
            const std::size_t whole_end = at.at();
            if (at.take('.') && at.digits().empty()) at.back_to(whole_end);
            parts.first = at.since(from);
            break;
        }
    }
    if (parts.first.empty() && form.inside != Inside::quoted) return std::nullopt;
    at.spaces();
    if (!at.take(')')) return std::nullopt;
    if (form.colored) {
        at.spaces();
        if (!at.take('c')) return std::nullopt;
        at.spaces();
        if (!at.take('=')) return std::nullopt;
        at.spaces();
        parts.color = at.digits();
        if (parts.color->empty()) return std::nullopt;
    }
    at.spaces();
    if (!at.done()) return std::nullopt;
    return parts;
}

// What `form` reads: by hand from a plain line, else by its pattern.
std::optional<PrintParts> read_form(const PrintForm& form, std::string_view text, bool plain) {
    if (plain) return read_plain_form(form, text);
    Match m;
    if (!form.re.match(text, m)) return std::nullopt;
    PrintParts parts{m[form.text ? form.text : form.ref], {}, std::nullopt};
    if (form.index) parts.index = m[form.index];
    if (form.color) parts.color = m[form.color];
    return parts;
}

// PRINT, or PRINT_C with the colour last when there are colour digits.
NodePtr print_node(std::optional<std::string_view> color, int line, FieldValue what) {
    if (!color) return make_statement(StmtKind::PRINT, line, std::move(what));
    return make_statement(StmtKind::PRINT_C, line, std::move(what),
                          {field::COLOR, whole_from_digits(*color)});
}
NodePtr print_node(std::optional<std::string_view> color, int line, FieldValue what,
                   FieldValue how) {
    if (!color) return make_statement(StmtKind::PRINT, line, std::move(what), std::move(how));
    return make_statement(StmtKind::PRINT_C, line, std::move(what), std::move(how),
                          {field::COLOR, whole_from_digits(*color)});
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

// The steps of `read_print_call` on a plain line, by hand.
std::optional<PrintCall> read_plain_print_call(std::string_view text) {
    PlainCursor at(text);
    if (!at.opening("print")) return std::nullopt;
    const std::size_t start = at.at();
    const std::size_t close = text.rfind(')');
    if (close == std::string_view::npos || close <= start) return std::nullopt;
    PlainCursor tail(text.substr(close + 1));
    tail.spaces();
    std::optional<std::string_view> color;
    if (tail.take('c')) {
        tail.spaces();
        if (!tail.take('=')) return std::nullopt;
        tail.spaces();
        color = tail.digits();
        if (color->empty()) return std::nullopt;
        tail.spaces();
    }
    if (!tail.done()) return std::nullopt;
    std::string_view inside = text.substr(start, close - start);
    while (inside.ends_with(' '))
        inside.remove_suffix(1);
    return PrintCall{inside, color};
}

// What `^print\s*\(\s*(.+?)\s*\)(?:\s*c\s*=\s*(\d+))?\s*$` reads from a line as its groups
// 1 and 2, whenever group 1 is not all white space. That pattern backtracks for tens of seconds on
// a long line with no closing parenthesis, so the groups are found in steps instead: the inside
// starts at the first non-space after `(` and ends before the white space that precedes the
// line's last `)`, after which only a colour may stand.
std::optional<PrintCall> read_print_call(std::string_view text) {
    if (is_plain(text)) return read_plain_print_call(text);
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
    const bool plain = is_plain(text);
    for (const PrintForm& form : plain_forms()) {
        if (!may_lead(form.lead, lead)) continue;
        const auto parts = read_form(form, text, plain);
        if (!parts) continue;
        if (form.text)
            return print_node(parts->color, line, {field::TEXT, kept_text(parts->first)});
        FieldValue how = form.index ? FieldValue{field::LIST_INDEX, whole_from_digits(parts->index)}
                                    : FieldValue{field::STR_MODE, Value(form.str_mode)};
        return print_node(parts->color, line, {field::REF, kept_text(parts->first)},
                          std::move(how));
    }
    return nullptr;
}

NodePtr parse_print_concat(std::string_view text, int line) {
    if (!text.starts_with("print")) return nullptr;
    const auto call = read_print_call(text);
    if (!call) return nullptr;
    auto parts = _parse_concat_parts(call->inside);
    if (!parts) return nullptr;
    return print_node(call->color, line, {field::CONCAT, std::move(*parts)});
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
        return RowResult::ok(
            make_statement(StmtKind::STR_LEN, in.number, {field::REF, kept_text(m[1])}));
    if (char_re.match(text, m))
        return RowResult::ok(make_statement(StmtKind::STR_CHAR, in.number,
                                            {field::REF, kept_text(m[1])},
                                            {field::INDEX, whole_from_digits(m[2])}));
    if (about_re.match(text, m))
        return RowResult::ok(make_statement(StmtKind::STR_ABOUT, in.number,
                                            {field::REF, kept_text(m[1])},
                                            {field::SUB, kept_text(m[2])}));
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
    std::size_t count = 1;
    for (std::size_t at = text.find("and"); at != std::string_view::npos;
         at = text.find("and", at + 3))
        ++count;
    parts.reserve(count);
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
            part->set("lit", LIT, kept_text(piece.substr(1, piece.size() - 2)));
        } else if (is_name(piece)) {
            part->set("ref", REF, kept_text(piece));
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
