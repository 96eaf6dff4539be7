// Stage forms that claim their lines by a prefix: glides, `/m/` music and moves, hide and
// show. Each answers with a statement or with the kind of fault, never with a message: the
// top-level lines and the inline statements word some faults differently.
#include "line_forms.h"
#include "pattern.h"
#include "vok/model.h"

namespace vok {

namespace {

// A coordinate: a whole number or a variable's name.
#define COORD "(-?\\d+|[A-Za-z_][A-Za-z0-9_]*)"
// Captures 1, 2 and 3 are the name, x and y, in the order move_node reads them. `cat/x=10 / y =
// -5` fits; `1.5` or `-a` as a coordinate does not.
#define MOVE_TAIL "([A-Za-z_][A-Za-z0-9_]*)/x\\s*=\\s*" COORD "\\s*/\\s*y\\s*=\\s*" COORD "\\s*$"

// As with the other patterns here, the regex is built on the first call and then reused.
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

// The end anchor makes the lazy group run on to the closing `"/m/` of the line, and an empty file
// name matches too.
const Regex& MUSIC_PLAY_RE() {
    static const Regex re("^/m/\"(.*?)\"/m/$");
    return re;
}
const Regex& MUSIC_VOL_RE() {
    static const Regex re("^/m/v\\s*=\\s*(\\d+)/m/$");
    return re;
}
// A fraction needs digits on both sides of the point: `2` and `1.5` match, `.5` and `1.` do not.
const Regex& MUSIC_SPEED_RE() {
    static const Regex re("^/m/s\\s*=\\s*(\\d+(?:\\.\\d+)?)/m/$");
    return re;
}
const Regex& MUSIC_DIE_RE() {
    static const Regex re("^/m/die/m/$");
    return re;
}
const Regex& HIDE_RE() {
    static const Regex re("^/h/([A-Za-z_][A-Za-z0-9_]*)/h/$");
    return re;
}
const Regex& SHOW_RE() {
    static const Regex re("^/L/([A-Za-z_][A-Za-z0-9_]*)/L/$");
    return re;
}
// Also matches the correct upper-case form, so it tells something only after SHOW_RE has failed.
const Regex& SHOW_CASE_RE() {
    static const Regex re("^/[lL]/([A-Za-z_][A-Za-z0-9_]*)/[lL]/$");
    return re;
}

// A parser has three answers: a statement, a fault, or an empty Claim when the prefix is not its
// own, which leaves the line to other forms.
Claim statement(NodePtr node) {
    return {std::move(node), FormFault::none};
}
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

// Shape is checked before the import, so a badly written glide is reported as malformed even when
// the import is missing as well.
Claim parse_glide(const Regex& re, std::string_view text, int line, bool sm_imported) {
    Match m;
    if (!re.match(text, m)) return fault(FormFault::malformed);
    if (!sm_imported) return fault(FormFault::needs_import);
    return statement(move_node(m, line, true));
}

// With a null field, as for "die", the node carries the action alone and value is ignored.
NodePtr music_node(int line, std::string_view action, const char* field = nullptr,
                   Value value = {}) {
    std::vector<Field> fields{{"action", Value(action)}};
    if (field) fields.emplace_back(field, std::move(value));
    return Node::make(StmtKind::MUSIC, line, std::move(fields));
}

// A null result is not yet a fault: the caller still tries the line as a move.
NodePtr parse_music(std::string_view text, int line) {
    Match m;
    if (MUSIC_PLAY_RE().match(text, m)) return music_node(line, "play", "file", Value(m[1]));
    if (MUSIC_VOL_RE().match(text, m))
        return music_node(line, "volume", "value", whole_from_digits(m[1]));
    if (MUSIC_SPEED_RE().match(text, m))
        return music_node(line, "speed", "value", Value(fraction_from_digits(m[1])));
    if (MUSIC_DIE_RE().match(text)) return music_node(line, "die");
    return nullptr;
}

}  // namespace

// A name stays a text and digits become a number, so the value's kind tells later code whether to
// look up a variable. The move patterns let through only these two shapes.
Value _coord_node(std::string_view coordinate) {
    return is_name(coordinate) ? Value(coordinate) : whole_from_digits(coordinate);
}

Claim parse_sm_glide(std::string_view text, int line, bool sm_imported) {
    if (!text.starts_with("sm:/m/")) return {};
    return parse_glide(SM_MOVE_RE(), text, line, sm_imported);
}

Claim parse_slash_sm_glide(std::string_view text, int line, bool sm_imported) {
    if (!text.starts_with("/sm/")) return {};
    return parse_glide(SM_MOVE2_RE(), text, line, sm_imported);
}

// Music and moves share the prefix. Music goes first but needs a closing `/m/`, so
// `/m/die/x=1/y=2` falls through and moves something named `die`. Once the prefix fits, the line
// is claimed, if only as malformed.
Claim parse_slash_m(std::string_view text, int line) {
    if (!text.starts_with("/m/")) return {};
    if (NodePtr music = parse_music(text, line)) return statement(std::move(music));
    Match m;
    if (MOVE_RE().match(text, m)) return statement(move_node(m, line, false));
    return fault(FormFault::malformed);
}

Claim parse_hide(std::string_view text, int line) {
    if (!text.starts_with("/h/")) return {};
    Match m;
    if (HIDE_RE().match(text, m))
        return statement(Node::make(StmtKind::HIDE, line, {{"target", Value(m[1])}}));
    // Picks the fault by what follows the prefix, less its trailing slashes. `/h/9x/` leaves `9x`,
    // which is no name, so the target is bad; `/h/cat/` leaves a good name and `/h/` leaves
    // nothing, so there the form itself is malformed.
    std::string_view target = text.substr(3);
    while (target.ends_with('/'))
        target.remove_suffix(1);
    return fault(!target.empty() && !is_name(target) ? FormFault::bad_target
                                                     : FormFault::malformed);
}

// Claims the lower-case prefix too, so that a wrong-case marker gets its own fault instead of
// going unrecognised.
Claim parse_show(std::string_view text, int line) {
    if (!text.starts_with("/L/") && !text.starts_with("/l/")) return {};
    Match m;
    if (SHOW_RE().match(text, m))
        return statement(Node::make(StmtKind::SHOW, line, {{"target", Value(m[1])}}));
    // Reached only when the strict form failed, so a match means at least one marker is a small l,
    // as in `/l/cat/L/`.
    if (SHOW_CASE_RE().match(text)) return fault(FormFault::lower_case_marker);
    return fault(FormFault::malformed);
}

}  // namespace vok
