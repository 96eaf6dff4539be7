#include "parser/forms_popup.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "model/messages.h"
#include "model/pattern.h"
#include "model/text.h"
#include "parser/numbers.h"
#include "vok/printing.h"

namespace vok {

namespace {

using popup::MARK;
using popup::TAGS;

std::size_t offset_in(std::string_view whole, std::string_view part) {
    return static_cast<std::size_t>(part.data() - whole.data());
}

// `<(name|name|…)\b`: the start of an opening tag, a name that does not go on as a longer
// word. The tag itself runs on to the next `>`.
std::string tag_start_pattern(std::span<const std::string_view> names) {
    std::string pattern = "<(";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) pattern += '|';
        pattern += names[i];
    }
    return pattern + ")\\b";
}

const Regex& tag_start_re() {
    static const Regex re(tag_start_pattern(TAGS));
    return re;
}

// A lone `<b>` outside a block is left alone: only the other tags mark a misplaced popup.
const Regex& stray_tag_start_re() {
    static const Regex re(tag_start_pattern(std::span(TAGS).first(TAGS.size() - 1)));
    return re;
}

// Where the first match of `<(names)\b[^>]*>` in `text` ends, its name in `m[1]`; nothing when
// there is none. Searching for the tag start and then for the bracket finds the same match as
// that pattern, in one pass: when the first tag start has no `>` after it, no later one has.
std::optional<std::size_t> find_opening_tag(const Regex& start_re, std::string_view text,
                                            Match& m) {
    if (!start_re.search(text, m)) return std::nullopt;
    const std::size_t bracket = text.find('>', offset_in(text, m[1]) + m[1].size());
    if (bracket == std::string_view::npos) return std::nullopt;
    return bracket + 1;
}

// The first `</name>` or `<name>` at or after `from`: where it starts and its length.
std::optional<std::pair<std::size_t, std::size_t>> find_closing_tag(std::string_view body,
                                                                    std::string_view name,
                                                                    std::size_t from) {
    for (std::size_t at = body.find('<', from); at != std::string_view::npos;
         at = body.find('<', at + 1)) {
        std::string_view rest = body.substr(at + 1);
        const bool slash = rest.starts_with('/');
        if (slash) rest.remove_prefix(1);
        if (rest.starts_with(name) && rest.substr(name.size()).starts_with('>'))
            return std::pair(at, name.size() + (slash ? 3 : 2));
    }
    return std::nullopt;
}

// Removes the match `found` (a view into `body`) from `body`.
void cut(std::string& body, std::string_view found) {
    body.erase(offset_in(body, found), found.size());
}

bool positive(std::string_view digits, const Value& number) {
    if (digits.starts_with('-')) return false;
    return !(number.is_small() && number.as_small() == 0);
}

DictPtr new_record() {
    auto record = std::make_shared<Dict>();
    record->set("title", Value(""));
    record->set("lines", Value::new_list());
    record->set("buttons", Value::new_list());
    record->set("height", Value());
    record->set("width", Value());
    record->set("max", Value(popup::DEFAULT_MAX));
    record->set("toggle", Value());
    return record;
}

Value entry(std::string_view first_key, Value first, std::string_view second_key, Value second) {
    auto dict = std::make_shared<Dict>();
    dict->set(first_key, std::move(first));
    dict->set(second_key, std::move(second));
    return Value(std::move(dict));
}

// `/h=H/a=W`: the size pair, cut out of the body. One of the two alone is a fault.
std::optional<std::string> take_size(std::string& body, Dict& record) {
    static const Regex pair_re("/h\\s*=\\s*(-?\\d+)\\s*/a\\s*=\\s*(-?\\d+)");
    static const Regex half_re("/h\\s*=\\s*-?\\d+|/a\\s*=\\s*-?\\d+");
    Match m;
    if (!pair_re.search(body, m)) {
        if (half_re.search(body)) return msg::popup_size_unpaired();
        return std::nullopt;
    }
    const Value height = whole_from_digits(m[1]);
    const Value width = whole_from_digits(m[2]);
    if (!positive(m[1], height) || !positive(m[2], width))
        return msg::popup_size_not_positive(printed_form(height), printed_form(width));
    record.set("height", height);
    record.set("width", width);
    cut(body, m[0]);
    return std::nullopt;
}

// `最大N`: the element limit, cut out of the body.
std::optional<std::string> take_limit(std::string& body, Dict& record) {
    static const Regex limit_re("最大\\s*(\\d+)");
    Match m;
    if (!limit_re.search(body, m)) return std::nullopt;
    const Value limit = whole_from_digits(m[1]);
    if (!positive(m[1], limit)) return msg::popup_limit_below_one(m[1]);
    record.set("max", limit);
    cut(body, m[0]);
    return std::nullopt;
}

// The first match of `<h>(.*?)<L>(.*?)<b>` with `.` stopping at a line feed, as its whole text
// and the two texts; found in steps, because that pattern backtracks for seconds on a long
// line of `<h><L>` without a `<b>`. Only the first `<h>` of a line can start a match: the
// first `<L>` after it and the first `<b>` after that are also the nearest for a later `<h>`.
struct ToggleMatch {
    std::string_view whole, hide, show;
};
std::optional<ToggleMatch> find_toggle(std::string_view body) {
    for (std::size_t line_start = 0; line_start <= body.size();) {
        const std::size_t line_end = std::min(body.find('\n', line_start), body.size());
        const std::string_view line = body.substr(line_start, line_end - line_start);
        line_start = line_end + 1;
        const std::size_t h = line.find("<h>");
        if (h == std::string_view::npos) continue;
        const std::size_t l = line.find("<L>", h + 3);
        if (l == std::string_view::npos) continue;
        const std::size_t b = line.find("<b>", l + 3);
        if (b == std::string_view::npos) continue;
        return ToggleMatch{line.substr(h, b + 3 - h), line.substr(h + 3, l - h - 3),
                           line.substr(l + 3, b - l - 3)};
    }
    return std::nullopt;
}

// `<h>hide<L>show<b>` on one line of the block: the two-state label, cut out of the body.
void take_toggle(std::string& body, Dict& record) {
    const auto found = find_toggle(body);
    if (!found) return;
    record.set("toggle", entry("hide", Value(_strip_txt(found->hide)), "show",
                               Value(_strip_txt(found->show))));
    cut(body, found->whole);
}

// A click message: the first `<txt>…<txt>` inside the content when there is one.
std::string_view click_message(std::string_view content) {
    static const Regex txt_re("<txt>([^<]*)<txt>");
    Match m;
    if (txt_re.search(content, m)) return text::strip(m[1]);
    return content;
}

void read_tags(std::string_view body, Dict& record) {
    List& lines = record.find("lines")->list();
    List& buttons = record.find("buttons")->list();
    std::size_t at = 0;
    while (const auto tag = _pop_next_tag(body, at)) {
        at = tag->next;
        const std::string_view content =
            text::strip(body.substr(tag->content_start, tag->content_end - tag->content_start));
        if (tag->name == "ti") {
            record.set("title", Value(content));
        } else if (tag->name == "txt" || tag->name == "txt2") {
            lines.push_back(entry("text", Value(content), "kind", Value(tag->name)));
        } else if (tag->name == "bot") {
            buttons.push_back(entry("text", Value(content), "click", Value()));
        } else if (tag->name == "cil") {
            const Value message(click_message(content));
            if (!buttons.empty())
                buttons.back().dict().set("click", message);
            else if (!record.contains("click_default"))
                record.set("click_default", message);
        }
        // `h`, `L` and `b` that are not a whole two-state label say nothing.
    }
}

PopupParse fault(std::string message) {
    return {nullptr, std::move(message)};
}

}  // namespace

std::optional<PopupTag> _pop_next_tag(std::string_view body, std::size_t start) {
    if (start > body.size()) return std::nullopt;
    const std::string_view rest = body.substr(start);
    Match m;
    const auto tag_end = find_opening_tag(tag_start_re(), rest, m);
    if (!tag_end) return std::nullopt;
    const std::string_view name = m[1];
    const std::size_t content_start = start + *tag_end;
    const auto closing = find_closing_tag(body, name, content_start);
    if (!closing) return PopupTag{name, content_start, body.size(), body.size()};
    return PopupTag{name, content_start, closing->first, closing->first + closing->second};
}

std::string_view _strip_txt(std::string_view text) {
    constexpr std::string_view txt = "<txt>";
    text = text::strip(text);
    if (text.starts_with(txt)) text.remove_prefix(txt.size());
    if (text.ends_with(txt)) text.remove_suffix(txt.size());
    return text::strip(text);
}

PopupParse _parse_popup(std::string_view text, int line) {
    if (!text.starts_with(MARK) || !text.ends_with(MARK)) return {};
    const std::string_view between = text.size() < 2 * MARK.size()
                                         ? std::string_view()
                                         : text.substr(MARK.size(), text.size() - 2 * MARK.size());
    std::string body(text::strip(between));
    if (body.empty()) return fault(msg::popup_empty());

    DictPtr record = new_record();
    if (auto error = take_size(body, *record)) return fault(std::move(*error));
    if (auto error = take_limit(body, *record)) return fault(std::move(*error));
    take_toggle(body, *record);
    read_tags(body, *record);
    return {Node::make(StmtKind::POPUP, line, {{"spec", Value(std::move(record))}}), std::nullopt};
}

RowResult parse_popup_line(const LineInput& in, ParseState& state) {
    if (!in.text.starts_with(MARK)) return RowResult::pass();
    PopupParse popup = _parse_popup(in.text, in.number);
    if (popup.error) return RowResult::fault(std::move(*popup.error));
    if (!popup.node) return RowResult::fault(msg::popup_missing_end());
    if (!state.flags.pop) return RowResult::fault(msg::popup_needs_import());
    return RowResult::ok(std::move(popup.node));
}

RowResult parse_die_pop_line(const LineInput& in, ParseState& state) {
    if (in.text != popup::DIE_LINE) return RowResult::pass();
    if (!state.flags.pop) return RowResult::fault(msg::popup_needs_import(), /*entry=*/false);
    return RowResult::ok(Node::make(StmtKind::DIE_POP, in.number));
}

RowResult parse_stray_popup_tag_line(const LineInput& in, ParseState&) {
    Match m;
    if (in.text.find('<') == std::string_view::npos ||
        !find_opening_tag(stray_tag_start_re(), in.text, m))
        return RowResult::pass();
    return RowResult::fault(msg::popup_tag_outside_block());
}

}  // namespace vok
