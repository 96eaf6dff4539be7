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

// The first byte of the legacy button's `按钮`.
constexpr Leads LEGACY_BUTTON_LEAD = leads(std::string_view("按钮").substr(0, 1));

// Where two rows could read one line, the earlier decides: the print forms stand above the
// guards against what a print cannot hold; a popup block above the check for stray popup tags,
// which its own tags would trip; that check above input, the assignment and the string
// commands, whose texts may hold a tag; and input, keys, random numbers, faulty imports and
// highlight switches above the assignment, whose pattern reads them too. Imported libraries
// see a line only after every built-in form but the string commands has passed it.
constexpr std::array ROWS = {
    DispatchRow{"old // comment", parse_old_comment_line, leads("/")},
    DispatchRow{"plain print", parse_plain_print_line, leads("p")},
    DispatchRow{"print with joined parts", parse_print_concat_line, leads("p")},
    DispatchRow{"string read inside print", parse_print_string_read_line, leads("p")},
    DispatchRow{"change command or second statement inside print", parse_print_guards_line,
                leads("p")},
    DispatchRow{"legacy button", parse_legacy_button_line, LEGACY_BUTTON_LEAD},
    DispatchRow{"counted loop", parse_count_loop_line, leads("f")},
    DispatchRow{"until-loop", parse_until_loop_line, leads("f")},
    DispatchRow{"if", parse_if_line, leads("i")},
    DispatchRow{"else", parse_else_line, leads("e")},
    DispatchRow{"popup block", parse_popup_line, leads("{")},
    DispatchRow{"popup close", parse_die_pop_line, leads("<")},
    DispatchRow{"stray popup tag", parse_stray_popup_tag_line, ANY_LEAD},
    DispatchRow{"random number", parse_random_line, NAME_LEAD},
    DispatchRow{"input", parse_input_line, NAME_LEAD},
    DispatchRow{"open key, die key, key read", parse_key_line, NAME_LEAD},
    DispatchRow{"random number written wrongly", parse_random_hint_line, leads("b")},
    DispatchRow{"touch line", parse_touch_line, leads("/")},
    DispatchRow{"relative move", parse_xym_line, leads("/")},
    DispatchRow{"button or item", parse_button_line, leads("/")},
    DispatchRow{"hide", parse_hide_line, leads("/")},
    DispatchRow{"show", parse_show_line, leads("/")},
    DispatchRow{"import", parse_import_line, leads("iI")},
    DispatchRow{"faulty import", parse_bad_import_line, leads("iI")},
    DispatchRow{"glide sm:/m/", parse_sm_glide_line, leads("s")},
    DispatchRow{"glide /sm/", parse_slash_sm_glide_line, leads("/")},
    DispatchRow{"music or move", parse_slash_m_line, leads("/")},
    DispatchRow{"pause", parse_wait_line, leads("wW")},
    DispatchRow{"function definition", parse_definition_line, leads("/")},
    DispatchRow{"function call", parse_call_line, leads("d")},
    DispatchRow{"highlight", parse_botlight_line, leads("b")},
    DispatchRow{"assignment", parse_assignment_line, NAME_LEAD},
    DispatchRow{"assignment to a bad name", parse_bad_assignment_target_line, WORD_LEAD},
    DispatchRow{"library statement", parse_library_line, ANY_LEAD},
    DispatchRow{"string or list command", parse_str_command_line, leads("/")},
};

constexpr LeadTable<ROWS.size()> ROWS_BY_LEAD(ROWS, &DispatchRow::leads);

}  // namespace

RowResult dispatch_line(const LineInput& line, ParseState& state) {
    for (RowSet rows = ROWS_BY_LEAD.rows_for(line.text); rows;) {
        RowResult result = ROWS[take_first_row(rows)].form(line, state);
        if (result.applies()) return result;
    }
    return RowResult::pass();
}

}  // namespace vok
