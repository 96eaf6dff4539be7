#include "parser/forms_stage.h"

#include <optional>

#include "model/messages.h"
#include "model/pattern.h"
#include "model/text.h"
#include "parser/inline_stmt.h"
#include "parser/numbers.h"
#include "parser/plain_text.h"
#include "parser/statement.h"
#include "vok/model.h"

namespace vok {

namespace {

// A coordinate: a whole number or a variable's name.
#define COORD "(-?\\d+|" VOK_NAME_PATTERN ")"
// Captures name, x and y as groups 1 to 3 for the three move patterns. `move_node` reads them by
// number, so a prefix put before this tail must not add a capturing group. White space may stand
// around each `=`, around the second slash and at the line's end, but not between the name and
// `/x`.
#define MOVE_TAIL "(" VOK_NAME_PATTERN ")/x\\s*=\\s*" COORD "\\s*/\\s*y\\s*=\\s*" COORD "\\s*$"

const Regex& MOVE_RE() {
    static const Regex re("^/m/" MOVE_TAIL);
    return re;
}
const Regex& SM_MOVE_RE() {
    static const Regex re("^sm:/m/" MOVE_TAIL);
    return re;
}
const Regex& SM_MOVE2_RE() {
    static const Regex re("^/sm/" MOVE_TAIL);
    return re;
}
#undef MOVE_TAIL
#undef COORD

// The closing quote and marker are tied to the line's end, so the file name may hold quotes
// itself: `/m/"a"b"/m/` gives `a"b`. An empty name matches too.
const Regex& MUSIC_PLAY_RE() {
    static const Regex re("^/m/\"(.*?)\"/m/$");
    return re;
}
const Regex& MUSIC_VOL_RE() {
    static const Regex re("^/m/v\\s*=\\s*(\\d+)/m/$");
    return re;
}
const Regex& MUSIC_SPEED_RE() {
    static const Regex re("^/m/s\\s*=\\s*(\\d+(?:\\.\\d+)?)/m/$");
    return re;
}
const Regex& MUSIC_DIE_RE() {
    static const Regex re("^/m/die/m/$");
    return re;
}
const Regex& HIDE_RE() {
    static const Regex re("^/h/(" VOK_NAME_PATTERN ")/h/$");
    return re;
}
const Regex& SHOW_RE() {
    static const Regex re("^/L/(" VOK_NAME_PATTERN ")/L/$");
    return re;
}
const Regex& SHOW_CASE_RE() {
    static const Regex re("^/[lL]/(" VOK_NAME_PATTERN ")/[lL]/$");
    return re;
}

// The name of `MARK NAME MARK`, as `re` (`^MARK(NAME)MARK$`) reads it; a plain line by hand.
std::optional<std::string_view> enclosed_name(std::string_view text, std::string_view mark,
                                              const Regex& re) {
    if (is_plain(text)) {
        PlainCursor at(text);
        if (!at.take(mark)) return std::nullopt;
        const std::string_view name = at.name();
        if (name.empty() || !at.take(mark) || !at.done()) return std::nullopt;
        return name;
    }
    Match m;
    if (!re.match(text, m)) return std::nullopt;
    return m[1];
}

Claim statement(NodePtr node) {
    return {std::move(node), FormFault::none};
}
// `kind` must not be `none`: a claim with neither node nor fault counts as unclaimed, and the line
// would be passed on.
Claim fault(FormFault kind) {
    return {nullptr, kind};
}

// A MOVE from a match of one of the move patterns.
NodePtr move_node(const Match& m, int line, bool smooth) {
    return Node::make(StmtKind::MOVE, line,
                      {{"name", Value(m[1])},
                       {"x", _coord_node(m[2])},
                       {"y", _coord_node(m[3])},
                       {"smooth", Value(smooth)}});
}

// The form is checked before the import, so a badly written glide is `malformed` even when the
// import is absent as well.
Claim parse_glide(const Regex& re, std::string_view text, int line, bool sm_imported) {
    Match m;
    if (!re.match(text, m)) return fault(FormFault::malformed);
    if (!sm_imported) return fault(FormFault::needs_import);
    return statement(move_node(m, line, true));
}

// Without `field` the node holds its action alone, as for `die`, and `value` is ignored.
NodePtr music_node(int line, std::string_view action, const char* field = nullptr,
                   Value value = {}) {
    std::vector<Field> fields{{"action", Value(action)}};
    if (field) fields.emplace_back(field, std::move(value));
    return Node::make(StmtKind::MUSIC, line, std::move(fields));
}

NodePtr parse_music(std::string_view text, int line) {
    Match m;
    if (MUSIC_PLAY_RE().match(text, m)) return music_node(line, "play", "file", Value(m[1]));
    if (MUSIC_VOL_RE().match(text, m))
        return music_node(line, "volume", "value", whole_from_digits(m[1]));
    // `1.5` and a plain `2` both match and both go through the fraction reader, while volume takes
    // whole digits only.
    if (MUSIC_SPEED_RE().match(text, m))
        return music_node(line, "speed", "value", Value(fraction_from_digits(m[1])));
    if (MUSIC_DIE_RE().match(text)) return music_node(line, "die");
    return nullptr;
}

}  // namespace

Value _coord_node(std::string_view coordinate) {
    return is_name(coordinate) ? kept_text(coordinate) : whole_from_digits(coordinate);
}

Claim parse_sm_glide(std::string_view text, int line, bool sm_imported) {
    if (!text.starts_with("sm:/m/")) return {};
    return parse_glide(SM_MOVE_RE(), text, line, sm_imported);
}

Claim parse_slash_sm_glide(std::string_view text, int line, bool sm_imported) {
    if (!text.starts_with("/sm/")) return {};
    return parse_glide(SM_MOVE2_RE(), text, line, sm_imported);
}

Claim parse_slash_m(std::string_view text, int line) {
    if (!text.starts_with("/m/")) return {};
    // Music is tried first and gives null for a move, so only a line that fits neither is
    // malformed. `/m/cat/x=3/y=h` fails the four music patterns, then becomes a MOVE with the
    // number 3 for x, the text `h` for y and smooth false.
    if (NodePtr music = parse_music(text, line)) return statement(std::move(music));
    Match m;
    if (MOVE_RE().match(text, m)) return statement(move_node(m, line, false));
    return fault(FormFault::malformed);
}

Claim parse_hide(std::string_view text, int line) {
    if (!text.starts_with("/h/")) return {};
    if (const auto target = enclosed_name(text, "/h/", HIDE_RE()))
        return statement(make_statement(StmtKind::HIDE, line, {field::TARGET, kept_text(*target)}));
    std::string_view target = text.substr(3);
    while (target.ends_with('/'))
        target.remove_suffix(1);
    return fault(!target.empty() && !is_name(target) ? FormFault::bad_target
                                                     : FormFault::malformed);
}

Claim parse_show(std::string_view text, int line) {
    if (!text.starts_with("/L/") && !text.starts_with("/l/")) return {};
    if (const auto target = enclosed_name(text, "/L/", SHOW_RE()))
        return statement(make_statement(StmtKind::SHOW, line, {field::TARGET, kept_text(*target)}));
    if (SHOW_CASE_RE().match(text)) return fault(FormFault::lower_case_marker);
    return fault(FormFault::malformed);
}

// --- Top-level rows -------------------------------------------------------------------------

namespace {

const Regex& TOUCH_RE() {
    static const Regex re("^/e/(" VOK_NAME_PATTERN ")/e/(?:#(.*))?$");
    return re;
}
const Regex& BOTLIGHT_RE() {
    static const Regex re("^botlight_([01])$");
    return re;
}

// A claimed line: its statement, or the message `words` gives for its fault.
template <class Words>
RowResult claimed_row(Claim c, Words words) {
    if (!c.claimed()) return RowResult::pass();
    if (c.node) return RowResult::ok(std::move(c.node));
    // `words` runs before this returns, so the rows' lambdas may capture their arguments by
    // reference. It is never given `none`.
    return RowResult::fault(words(c.fault));
}

}  // namespace

RowResult parse_touch_line(const LineInput& in, ParseState& state) {
    if (!in.text.starts_with("/e/")) return RowResult::pass();
    Match m;
    if (!TOUCH_RE().match(in.text, m)) return RowResult::fault(msg::touch_form());
    auto body = new_node_list();
    // A `#` followed by nothing or by white space gives a TOUCH with an empty body, not a fault.
    const std::string_view statement = text::strip(m[2]);
    if (!statement.empty()) {
        // The inline parser's own message would speak of a function body; the touch line
        // names the statement instead.
        InlineResult r =
            _parse_inline_stmt(statement, in.number, state.flags.sm, state.imported_libs);
        if (!r.node) return RowResult::fault(msg::touch_statement_unreadable(statement));
        body->push_back(std::move(r.node));
    }
    return RowResult::ok(
        Node::make(StmtKind::TOUCH, in.number, {{"target", Value(m[1])}, {"body", Value(body)}}));
}

RowResult parse_hide_line(const LineInput& in, ParseState&) {
    const std::string_view line = in.text;
    return claimed_row(parse_hide(line, in.number), [line](FormFault f) {
        return f == FormFault::bad_target ? msg::hide_target_not_a_name(line)
                                          : msg::hide_form(line);
    });
}

RowResult parse_show_line(const LineInput& in, ParseState&) {
    const std::string_view line = in.text;
    return claimed_row(parse_show(line, in.number), [line](FormFault f) {
        return f == FormFault::lower_case_marker ? msg::show_lower_case_marker(line)
                                                 : msg::show_form(line);
    });
}

RowResult parse_sm_glide_line(const LineInput& in, ParseState& state) {
    const std::string_view line = in.text;
    return claimed_row(parse_sm_glide(line, in.number, state.flags.sm), [&](FormFault f) {
        return f == FormFault::needs_import ? msg::sm_glide_needs_import(in.number)
                                            : msg::sm_glide_form(line);
    });
}

RowResult parse_slash_sm_glide_line(const LineInput& in, ParseState& state) {
    const std::string_view line = in.text;
    return claimed_row(parse_slash_sm_glide(line, in.number, state.flags.sm), [&](FormFault f) {
        return f == FormFault::needs_import ? msg::slash_sm_glide_needs_import(in.number)
                                            : msg::slash_sm_glide_form(line);
    });
}

// `malformed` is the one fault `parse_slash_m` gives, so the kind is ignored.
RowResult parse_slash_m_line(const LineInput& in, ParseState&) {
    const std::string_view line = in.text;
    return claimed_row(parse_slash_m(line, in.number),
                       [line](FormFault) { return msg::slash_m_form(line); });
}

RowResult parse_botlight_line(const LineInput& in, ParseState& state) {
    if (!in.text.starts_with("botlight_")) return RowResult::pass();
    Match m;
    // The form comes before the import here too: `botlight_2` gets the form message whether or not
    // the import is there.
    if (!BOTLIGHT_RE().match(in.text, m)) return RowResult::fault(msg::botlight_form(in.text));
    if (!state.flags.botlight) return RowResult::fault(msg::botlight_needs_import(in.number));
    return RowResult::ok(
        Node::make(StmtKind::BOTLIGHT, in.number, {{"value", Value(m[1] == "1" ? 1 : 0)}}));
}

}  // namespace vok
