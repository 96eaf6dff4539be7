// Stage lines other than declarations: glides, `/m/` music and moves, hide and show, touch
// lines and highlight switches.
//
// The forms a joined line may hold too claim their lines by a prefix and answer with a
// statement or with the kind of fault (`Claim`), never with a message: the top level and the
// inline statements word some faults differently, and each words them where it stands. Touch
// lines and highlight switches stand only on a line of their own and have only a row. A
// coordinate stays a name when it is written as one; the run looks it up.
#pragma once

#include <string_view>

#include "parser/parse_state.h"
#include "vok/value.h"

namespace vok {

// How a claimed line is faulty.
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

// Rows of the line dispatch: each claims the lines of its prefix and passes every other line.

// `/e/name/e/#statement`: TOUCH, whose body is the one inline statement after the `#`.
RowResult parse_touch_line(const LineInput& in, ParseState& state);
RowResult parse_hide_line(const LineInput& in, ParseState& state);
RowResult parse_show_line(const LineInput& in, ParseState& state);
RowResult parse_sm_glide_line(const LineInput& in, ParseState& state);
RowResult parse_slash_sm_glide_line(const LineInput& in, ParseState& state);
RowResult parse_slash_m_line(const LineInput& in, ParseState& state);
// `botlight_0` / `botlight_1`: BOTLIGHT, below `import botlight`.
RowResult parse_botlight_line(const LineInput& in, ParseState& state);

}  // namespace vok
