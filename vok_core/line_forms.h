// Line forms shared by the top-level dispatch and the inline statements of joined lines and
// function bodies: the print family, the loop and branch heads, the assignment, pauses and
// functions, the stage forms and the device forms.
#pragma once

#include <optional>
#include <string_view>

#include "parse_state.h"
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
