// Line forms shared by the top-level dispatch and the inline statements of joined lines and
// function bodies: the print family, the loop and branch heads, the assignment, pauses and
// functions, the stage forms and the device forms.
#pragma once

#include <optional>
#include <string_view>

#include "parser/parse_state.h"
#include "vok/value.h"

namespace vok {

// The ten plain print forms (quoted text, `str` name, `int` index and name, bare name, number;
// each with or without `c=N`), or null.
NodePtr parse_plain_print(std::string_view text, int line);
// A print whose inside joins parts with `and`, or null.
NodePtr parse_print_concat(std::string_view text, int line);
// The string reads written inside print: /len/, /str/…/N, /str/…/about/….
NodePtr parse_print_string_read(std::string_view text, int line);
// The two guards of the top level: a rewrite command inside print, and a statement glued
// after print(...).
RowResult parse_print_guards(std::string_view text, int line);

// The parts of `a and "b" and c`: a list of one-entry mappings, `lit` or `ref`; nothing when
// the text does not split.
std::optional<Value> _parse_concat_parts(std::string_view text);

RowResult parse_count_loop(std::string_view text, int line);
// `for condition:`; a condition of digits alone is a counted loop missing its parentheses.
RowResult parse_until_loop(std::string_view text, int line);
RowResult parse_if(std::string_view text, int line);

// `name = value`. With `split_concat` a value of joined parts becomes `concat`.
RowResult parse_assignment(std::string_view text, int line, bool split_concat);
// `word = value` where the word starts with a digit.
RowResult parse_bad_assignment_target(std::string_view text, int line);

// A whole number written in digits of any script.
Value whole_from_digits(std::string_view digits);
// Unsigned digits, with or without a point, as a fraction; more digits than a fraction holds
// read as infinity.
double fraction_from_digits(std::string_view digits);

// --- Pauses and functions ------------------------------------------------------------------

// `wait(seconds)`, the word in any case; `seconds` is always a fraction. Null otherwise.
NodePtr parse_wait(std::string_view text, int line);

// `/def/(name)/v/param…`, whose body continues on the deeper-indented lines below: those are
// taken into `state.skip_lines`, so the line loop never reads them. Passes any other line.
RowResult parse_definition(const LineInput& in, ParseState& state);

// `def name /param=value/…`. On a fault, `rest` (a view into the text) is the argument text
// that did not read.
struct CallForm {
    enum class Fault { none, form, arguments };
    NodePtr node;
    Fault fault = Fault::none;
    std::string_view rest;
};
CallForm parse_call(std::string_view text, int line);

// --- Stage forms that claim their lines by a prefix ------------------------------------------

// How a claimed line is faulty. The caller words the message: the top level and the inline
// statements word some of these faults differently.
enum class FormFault { none, needs_import, malformed, bad_target, lower_case_marker };

// A prefixed form's answer: not its line (no statement, no fault), a statement, or a fault.
struct Claim {
    NodePtr node;
    FormFault fault = FormFault::none;
    bool claimed() const { return node || fault != FormFault::none; }
};

// Glides, `sm:/m/name/x=X/y=Y` and `/sm/name/x=X/y=Y`: a smooth MOVE. A well-formed glide
// without the smooth-move import is `needs_import`; a line with the prefix that is not a glide
// is `malformed`.
Claim parse_sm_glide(std::string_view text, int line, bool sm_imported);
Claim parse_slash_sm_glide(std::string_view text, int line, bool sm_imported);
// A line starting `/m/`: a MUSIC line (play, volume, speed, stop) or an instant MOVE.
Claim parse_slash_m(std::string_view text, int line);
// `/h/name/h/`: HIDE. Another `/h/` line is `bad_target` when what follows the marker (without
// trailing slashes) is something other than a name, else `malformed`.
Claim parse_hide(std::string_view text, int line);
// `/L/name/L/`: SHOW. Another line starting `/L/` or `/l/` is `lower_case_marker` when it is a
// show written with a lower-case l, else `malformed`.
Claim parse_show(std::string_view text, int line);
// A coordinate as written: a whole number, or a variable's name as text.
Value _coord_node(std::string_view coordinate);

// --- Buttons and items ----------------------------------------------------------------------

// What a line starting `/bot/` or `/p/` holds: the fields of a BUTTON or ITEM (`clickable`
// tells which), a complete diagnostic text, or neither, when the line is no button line after
// all and later forms may read it.
struct BotLine {
    std::optional<Dict> fields;
    std::optional<std::string> error;
};
BotLine _parse_bot_line(std::string_view text);
// The pieces of `text` between the slashes that stand outside quotes; quotes stay in them.
std::vector<std::string_view> _split_bot_segments(std::string_view text);
// Trimmed and without one pair of enclosing matching quotes; nothing when that leaves nothing.
std::optional<std::string> _unquote(std::string_view text);
// The legacy `按钮 name "text" x=X y=Y [c=C] [图="path"]` line: a BUTTON, or null.
NodePtr parse_legacy_button(std::string_view text, int line);

// --- Stage lines at the top level -----------------------------------------------------------
// Rows of the line dispatch. Each claims the lines of its prefix and words its faults as the
// top level does; they pass every other line.

RowResult parse_legacy_button_line(const LineInput& in, ParseState& state);
// `/e/name/e/#statement`: TOUCH, whose body is the one inline statement after the `#`.
RowResult parse_touch_line(const LineInput& in, ParseState& state);
// `/bot/` and `/p/`: BUTTON or ITEM.
RowResult parse_button_line(const LineInput& in, ParseState& state);
RowResult parse_hide_line(const LineInput& in, ParseState& state);
RowResult parse_show_line(const LineInput& in, ParseState& state);
RowResult parse_sm_glide_line(const LineInput& in, ParseState& state);
RowResult parse_slash_sm_glide_line(const LineInput& in, ParseState& state);
RowResult parse_slash_m_line(const LineInput& in, ParseState& state);
// `botlight_0` / `botlight_1`: BOTLIGHT, below `import botlight`.
RowResult parse_botlight_line(const LineInput& in, ParseState& state);

// --- Popup blocks ---------------------------------------------------------------------------

// A line starting `{pop}`: POPUP below `import pop`, or the block's fault.
RowResult parse_popup_line(const LineInput& in, ParseState& state);
// Exactly `<pop>die<pop>`: DIE_POP below `import pop`; without it a fault and no line entry.
RowResult parse_die_pop_line(const LineInput& in, ParseState& state);
// Any line holding a popup tag outside a block is a fault.
RowResult parse_stray_popup_tag_line(const LineInput& in, ParseState& state);

// --- Input and keyboard ---------------------------------------------------------------------

// `name = input("prompt")`, or null.
NodePtr parse_input(std::string_view text, int line);
// Exactly `open key` / exactly `die key`, or null. Whether an import is needed is the
// caller's matter.
NodePtr parse_open_key(std::string_view text, int line);
NodePtr parse_die_key(std::string_view text, int line);
// `name = <key>`, or null.
NodePtr parse_key_read(std::string_view text, int line);

}  // namespace vok
