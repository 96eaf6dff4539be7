#include "parser/forms_button.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "model/bigint.h"
#include "model/messages.h"
#include "model/pattern.h"
#include "model/text.h"
#include "parser/numbers.h"
#include "parser/plain_text.h"
#include "vok/model.h"

namespace vok {

namespace {

const Regex& BOT_HEAD_RE() {
    static const Regex re("^/bot/(" VOK_NAME_PATTERN ")/txt/(.*)$");
    return re;
}
const Regex& P_HEAD_RE() {
    static const Regex re("^/p/(" VOK_NAME_PATTERN ")/txt/(.*)$");
    return re;
}
// A head whose name is not a name, or whose name is not followed by `/txt/`.
const Regex& FAULTY_HEAD_RE() {
    static const Regex re("^/(bot|p)/([a-zA-Z0-9_]+)/");
    return re;
}
const Regex& BOT_ATTR_RE() {
    static const Regex re("^(c|x|y|img|图)\\s*=\\s*(.*)$", Regex::ignore_case);
    return re;
}
const Regex& BOT_BAD_ATTR_RE() {
    static const Regex re("^([^\\s=]+)\\s*=");
    return re;
}
const Regex& DIGITS_RE() {
    static const Regex re("^\\d+$");
    return re;
}
const Regex& WHOLE_RE() {
    static const Regex re("^-?\\d+$");
    return re;
}
const Regex& STR_VARIABLE_RE() {
    static const Regex re("^str\\s+(" VOK_NAME_PATTERN ")$");
    return re;
}
const Regex& BTN_RE() {
    static const Regex re(
        "^按钮\\s+(" VOK_NAME_PATTERN
        ")\\s+\"([^\"]*)\"\\s+x\\s*=\\s*(-?\\d+)\\s+y\\s*=\\s*(-?"
        "\\d+)(?:\\s+c\\s*=\\s*(-?\\d+))?(?:\\s+图\\s*=\\s*\"([^\"]*)\")?\\s*+:?\\s*+$");
    return re;
}

// A whole number written in digits, put into lo…hi. Digits beyond 64 bits only need their sign.
Value clamped(std::string_view digits, int lo, int hi) {
    const Value v = whole_from_digits(digits);
    if (v.is_small()) return Value(_clamp<std::int64_t>(v.as_small(), lo, hi));
    return Value(to_mpz(v) < 0 ? lo : hi);
}

bool is_quote(char c) {
    return c == '"' || c == '\'';
}

// Between a first and a last character that are the same quote.
std::optional<std::string_view> quoted(std::string_view text) {
    if (text.empty() || !is_quote(text.front()) || text.back() != text.front()) return std::nullopt;
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view();
}

// Whether `text` is digits (after a minus when `sign` allows one). ASCII digits are decided
// here; anything else goes to the pattern, whose \d knows the digits of every script.
bool digits_only(std::string_view text, bool sign) {
    const std::string_view digits = sign && text.starts_with('-') ? text.substr(1) : text;
    if (!digits.empty() &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return true;
    return (sign ? WHOLE_RE() : DIGITS_RE()).match(text);
}

// `key=value` written plainly (printable ASCII, no spaces): the key (lower case) and value the
// attribute pattern would give, without running it; nothing for any other segment.
std::optional<std::pair<std::string, std::string_view>> plain_attribute(std::string_view segment) {
    const std::size_t eq = segment.find('=');
    if (eq == 0 || eq == std::string_view::npos) return std::nullopt;
    for (const char c : segment)
        if (c <= ' ' || c > '~') return std::nullopt;
    std::string key = text::ascii_lower(segment.substr(0, eq));
    if (key != "c" && key != "x" && key != "y" && key != "img") return std::nullopt;
    return std::pair{std::move(key), segment.substr(eq + 1)};
}

// Sets the attribute `key` (lower case) from its trimmed value; a message when the value
// cannot be the key's.
std::optional<std::string> apply_attribute(std::string_view key, std::string_view value,
                                           Dict& fields) {
    if (key == "c") {
        if (!digits_only(value, false)) return msg::button_colour_not_whole(value);
        fields.set("color", whole_from_digits(value));
    } else if (key == "x" || key == "y") {
        if (!digits_only(value, true)) return msg::button_coordinate_not_whole(key, value);
        fields.set(key, key == "x" ? clamped(value, X_MIN, X_MAX) : clamped(value, Y_MIN, Y_MAX));
    } else {
        const auto path = _unquote(value);
        fields.set("image", path ? Value(*path) : Value());
    }
    return std::nullopt;
}

// Sets `text` and `text_kind` from the joined text parts; a message when the text is none of
// the accepted forms.
std::optional<std::string> apply_text(std::string_view joined, Dict& fields) {
    const std::string_view text = text::strip(joined);
    Match m;
    if (text.empty()) {
        fields.set("text", "");
    } else if (auto literal = quoted(text)) {
        fields.set("text", *literal);
    } else if (STR_VARIABLE_RE().match(text, m)) {
        fields.set("text", m[1]);
        fields.set("text_kind", "var");
    } else if (is_name(text)) {
        fields.set("text", text);
        fields.set("text_kind", "var");
    } else {
        return msg::button_text_unreadable(text);
    }
    return std::nullopt;
}

// The segments after `/txt/`: the first is text; after it come attributes, or more text as
// long as no attribute was seen.
std::optional<std::string> read_segments(std::string_view rest, Dict& fields) {
    const std::vector<std::string_view> segments = _split_bot_segments(rest);
    std::string text(segments.front());
    bool attribute_seen = false;
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const std::string_view segment = text::strip(segments[i]);
        Match m;
        if (auto plain = plain_attribute(segment)) {
            if (auto fault = apply_attribute(plain->first, plain->second, fields)) return fault;
            attribute_seen = true;
        } else if (BOT_ATTR_RE().match(segment, m)) {
            if (auto fault = apply_attribute(text::ascii_lower(m[1]), text::strip(m[2]), fields))
                return fault;
            attribute_seen = true;
        } else if (BOT_BAD_ATTR_RE().match(segment, m)) {
            return msg::unknown_button_attribute_key(m[1]);
        } else if (attribute_seen) {
            return msg::unknown_button_attribute(segment);
        } else {
            text.append("/").append(segments[i]);
        }
    }
    return apply_text(text, fields);
}

BotLine fault(std::string message) {
    return {std::nullopt, std::move(message)};
}

// A line with the `/bot/` or `/p/` prefix whose head is not well formed.
BotLine faulty_head(std::string_view text) {
    Match m;
    if (!FAULTY_HEAD_RE().match(text, m)) return {};
    if (!is_name(m[2]))  // it starts with a digit
        return fault(msg::object_name_invalid(m[1] == "p", m[2]));
    return fault(msg::button_line_form(text));
}

}  // namespace

std::vector<std::string_view> _split_bot_segments(std::string_view text) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (is_quote(c)) {
            quote = c;
        } else if (c == '/') {
            segments.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    segments.push_back(text.substr(start));
    return segments;
}

std::optional<std::string> _unquote(std::string_view text) {
    std::string_view s = text::strip(text);
    if (s.size() >= 2 && is_quote(s.front()) && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    if (s.empty()) return std::nullopt;
    return std::string(s);
}

namespace {

// The name and the rest of a `/bot/NAME/txt/…` or `/p/NAME/txt/…` head, as the head patterns
// read them; a plain line by hand.
std::optional<std::pair<std::string_view, std::string_view>> head(std::string_view text,
                                                                  std::string_view mark,
                                                                  const Regex& re) {
    if (is_plain(text)) {
        PlainCursor at(text);
        if (!at.take(mark)) return std::nullopt;
        const std::string_view name = at.name();
        if (name.empty() || !at.take("/txt/")) return std::nullopt;
        return std::pair{name, at.rest()};
    }
    Match m;
    if (!re.match(text, m)) return std::nullopt;
    return std::pair{m[1], m[2]};
}

}  // namespace

BotLine _parse_bot_line(std::string_view text) {
    bool item = false;
    auto found = head(text, "/bot/", BOT_HEAD_RE());
    if (!found) {
        found = head(text, "/p/", P_HEAD_RE());
        if (!found) return faulty_head(text);
        item = true;
    }
    Dict fields = BUTTON_DEFAULTS();
    fields.set("name", found->first);
    fields.set("clickable", !item);
    if (auto message = read_segments(found->second, fields)) return fault(std::move(*message));
    return {std::move(fields), std::nullopt};
}

NodePtr parse_legacy_button(std::string_view text, int line) {
    Match m;
    if (!text.starts_with("按钮") || !BTN_RE().match(text, m)) return nullptr;
    return Node::make(StmtKind::BUTTON, line,
                      {{"name", Value(m[1])},
                       {"text", Value(m[2])},
                       {"text_kind", Value("lit")},
                       {"x", clamped(m[3], X_MIN, X_MAX)},
                       {"y", clamped(m[4], Y_MIN, Y_MAX)},
                       {"color", m.matched(5) ? whole_from_digits(m[5]) : Value(32)},
                       {"image", m[6].empty() ? Value() : Value(m[6])}});
}

RowResult parse_legacy_button_line(const LineInput& in, ParseState&) {
    NodePtr node = parse_legacy_button(in.text, in.number);
    return node ? RowResult::ok(std::move(node)) : RowResult::pass();
}

RowResult parse_button_line(const LineInput& in, ParseState&) {
    if (!in.text.starts_with("/bot/") && !in.text.starts_with("/p/")) return RowResult::pass();
    BotLine bot = _parse_bot_line(in.text);
    if (bot.error) return RowResult::fault(std::move(*bot.error));
    if (!bot.fields) return RowResult::pass();
    const bool clickable = bot.fields->get("clickable").as_bool();
    // The fields move into the statement as they are, in their order.
    NodePtr node = Node::make(clickable ? StmtKind::BUTTON : StmtKind::ITEM, in.number);
    node->fields() = std::move(*bot.fields);
    return RowResult::ok(std::move(node));
}

}  // namespace vok
