#include "parser/dispatch.h"

#include <array>

#include "interpreter/string_commands.h"
#include "model/messages.h"
#include "parser/forms_import.h"
#include "parser/line_forms.h"

namespace vok {

namespace {

RowResult old_comment(const LineInput& in, ParseState&) {
    if (!in.text.starts_with("//")) return RowResult::pass();
    return RowResult::fault(msg::old_comment(in.text));
}

RowResult plain_print(const LineInput& in, ParseState&) {
    NodePtr node = parse_plain_print(in.text, in.number);
    return node ? RowResult::ok(std::move(node)) : RowResult::pass();
}

RowResult print_concat(const LineInput& in, ParseState&) {
    NodePtr node = parse_print_concat(in.text, in.number);
    return node ? RowResult::ok(std::move(node)) : RowResult::pass();
}

RowResult print_string_read(const LineInput& in, ParseState&) {
    NodePtr node = parse_print_string_read(in.text, in.number);
    return node ? RowResult::ok(std::move(node)) : RowResult::pass();
}

RowResult print_guards(const LineInput& in, ParseState&) {
    return parse_print_guards(in.text, in.number);
}

RowResult count_loop(const LineInput& in, ParseState&) {
    return parse_count_loop(in.text, in.number);
}
RowResult until_loop(const LineInput& in, ParseState&) {
    return parse_until_loop(in.text, in.number);
}
RowResult if_head(const LineInput& in, ParseState&) {
    return parse_if(in.text, in.number);
}

RowResult else_head(const LineInput& in, ParseState&) {
    if (in.text != "else:") return RowResult::pass();
    return RowResult::ok(Node::make(StmtKind::ELSE, in.number));
}

RowResult pause(const LineInput& in, ParseState&) {
    NodePtr node = parse_wait(in.text, in.number);
    return node ? RowResult::ok(std::move(node)) : RowResult::pass();
}

// Takes the deeper-indented lines below as the body.
RowResult definition(const LineInput& in, ParseState& state) {
    return parse_definition(in, state);
}

RowResult call(const LineInput& in, ParseState&) {
    if (!in.text.starts_with("def ")) return RowResult::pass();
    CallForm c = parse_call(in.text, in.number);
    switch (c.fault) {
        case CallForm::Fault::none:
            return RowResult::ok(std::move(c.node));
        case CallForm::Fault::form:
            return RowResult::fault(msg::call_form(in.text));
        case CallForm::Fault::arguments:
            return RowResult::fault(msg::call_arguments(c.rest));
    }
    return RowResult::pass();
}

RowResult assignment(const LineInput& in, ParseState&) {
    return parse_assignment(in.text, in.number, /*split_concat=*/true);
}

RowResult bad_assignment_target(const LineInput& in, ParseState&) {
    return parse_bad_assignment_target(in.text, in.number);
}

RowResult string_command(const LineInput& in, ParseState&) {
    NodePtr node = _parse_str_command(in.text, in.number);
    return node ? RowResult::ok(std::move(node)) : RowResult::pass();
}

// Rows in the order of the language. The stage, import, device, popup, library and
// string-command rows slot in between these as their statement families arrive.
constexpr std::array ROWS = {
    DispatchRow{"old // comment", old_comment},                      // 1
    DispatchRow{"plain print", plain_print},                         // 2
    DispatchRow{"print with joined parts", print_concat},            // 3
    DispatchRow{"string read inside print", print_string_read},      // 4
    DispatchRow{"print guards", print_guards},                       // 5, 6
    DispatchRow{"legacy button", parse_legacy_button_line},          // 7
    DispatchRow{"counted loop", count_loop},                         // 8
    DispatchRow{"until-loop", until_loop},                           // 9
    DispatchRow{"if", if_head},                                      // 10
    DispatchRow{"else", else_head},                                  // 11
    DispatchRow{"popup block", parse_popup_line},                    // 12
    DispatchRow{"popup close", parse_die_pop_line},                  // 13
    DispatchRow{"stray popup tag", parse_stray_popup_tag_line},      // 14
    DispatchRow{"random number", parse_random},                      // 15
    DispatchRow{"input", parse_input_line},                          // 16
    DispatchRow{"keyboard", parse_key_line},                         // 17, 18, 19
    DispatchRow{"random number hint", parse_random_hint},            // 20
    DispatchRow{"touch line", parse_touch_line},                     // 21
    DispatchRow{"relative move", parse_xym_line},                    // 22
    DispatchRow{"button or item", parse_button_line},                // 23
    DispatchRow{"hide", parse_hide_line},                            // 24
    DispatchRow{"show", parse_show_line},                            // 25
    DispatchRow{"import", parse_import},                             // 26
    DispatchRow{"faulty import", parse_bad_import},                  // 27
    DispatchRow{"glide sm:/m/", parse_sm_glide_line},                // 28
    DispatchRow{"glide /sm/", parse_slash_sm_glide_line},            // 29
    DispatchRow{"music or move", parse_slash_m_line},                // 30
    DispatchRow{"pause", pause},                                     // 31
    DispatchRow{"function definition", definition},                  // 32
    DispatchRow{"function call", call},                              // 33
    DispatchRow{"highlight", parse_botlight_line},                   // 34
    DispatchRow{"assignment", assignment},                           // 35
    DispatchRow{"assignment to a bad name", bad_assignment_target},  // 36
    DispatchRow{"library statement", parse_library_line},            // 37
    DispatchRow{"string or list command", string_command},           // 38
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
