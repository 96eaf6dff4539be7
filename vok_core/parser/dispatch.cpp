#include "parser/dispatch.h"

#include <array>

#include "parser/comments.h"
#include "parser/forms_button.h"
#include "parser/forms_device.h"
#include "parser/forms_flow.h"
#include "parser/forms_function.h"
#include "parser/forms_import.h"
#include "parser/forms_popup.h"
#include "parser/forms_print.h"
#include "parser/forms_stage.h"
#include "parser/forms_string.h"

namespace vok {

namespace {

// Where two rows could read one line, the earlier decides: the print forms stand above the
// guards against what a print cannot hold; a popup block above the check for stray popup tags,
// which its own tags would trip; that check above input, the assignment and the string
// commands, whose texts may hold a tag; and input, keys, random numbers, faulty imports and
// highlight switches above the assignment, whose pattern reads them too. Imported libraries
// see a line only after every built-in form but the string commands has passed it.
constexpr std::array ROWS = {
    DispatchRow{"old // comment", parse_old_comment_line},
    DispatchRow{"plain print", parse_plain_print_line},
    DispatchRow{"print with joined parts", parse_print_concat_line},
    DispatchRow{"string read inside print", parse_print_string_read_line},
    DispatchRow{"change command or second statement inside print", parse_print_guards_line},
    DispatchRow{"legacy button", parse_legacy_button_line},
    DispatchRow{"counted loop", parse_count_loop_line},
    DispatchRow{"until-loop", parse_until_loop_line},
    DispatchRow{"if", parse_if_line},
    DispatchRow{"else", parse_else_line},
    DispatchRow{"popup block", parse_popup_line},
    DispatchRow{"popup close", parse_die_pop_line},
    DispatchRow{"stray popup tag", parse_stray_popup_tag_line},
    DispatchRow{"random number", parse_random_line},
    DispatchRow{"input", parse_input_line},
    DispatchRow{"open key, die key, key read", parse_key_line},
    DispatchRow{"random number written wrongly", parse_random_hint_line},
    DispatchRow{"touch line", parse_touch_line},
    DispatchRow{"relative move", parse_xym_line},
    DispatchRow{"button or item", parse_button_line},
    DispatchRow{"hide", parse_hide_line},
    DispatchRow{"show", parse_show_line},
    DispatchRow{"import", parse_import_line},
    DispatchRow{"faulty import", parse_bad_import_line},
    DispatchRow{"glide sm:/m/", parse_sm_glide_line},
    DispatchRow{"glide /sm/", parse_slash_sm_glide_line},
    DispatchRow{"music or move", parse_slash_m_line},
    DispatchRow{"pause", parse_wait_line},
    DispatchRow{"function definition", parse_definition_line},
    DispatchRow{"function call", parse_call_line},
    DispatchRow{"highlight", parse_botlight_line},
    DispatchRow{"assignment", parse_assignment_line},
    DispatchRow{"assignment to a bad name", parse_bad_assignment_target_line},
    DispatchRow{"library statement", parse_library_line},
    DispatchRow{"string or list command", parse_str_command_line},
};

}  // namespace

RowResult dispatch_line(const LineInput& line, ParseState& state) {
    for (const DispatchRow& row : ROWS) {
        RowResult result = row.form(line, state);
        if (result.applies()) return result;
    }
    return RowResult::pass();
}

}  // namespace vok
