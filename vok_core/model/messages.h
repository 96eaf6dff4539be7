// Every text the core shows a user, in one place.
//
// Beginners read these, so they are fixed word for word; keeping them together lets a reviewer
// read all of the Chinese at once. A function here returns a finished message: titled ones
// start with their title pair (`compose`), untitled ones are the bare text. Plain texts are
// constants here; the composed ones are spelled out once, in messages.cpp, so a file that shows
// one message does not compile all of them.
#pragma once

#include <string>
#include <string_view>

#include "model/memory_meter.h"
#include "vok/diagnostic.h"

namespace vok::msg {

// --- Names and the display of diagnostics -------------------------------------------------

// A reserved word used as a variable name, as the user wrote it.
std::string coordinate_name_reserved(std::string_view name);
std::string keyword_name_reserved(std::string_view name);
// What stands before a diagnostic's message when it has a line: "[第 {line} 行] ".
std::string line_lead(int line);

// --- Parser frame ----------------------------------------------------------------------

std::string missing_entry();
std::string unclosed_popup();
std::string old_comment(std::string_view line);
std::string chinese_name(std::string_view line);
std::string unknown_line(std::string_view line);
std::string duplicate_button(std::string_view name, int first);
std::string button_named_like_variable(std::string_view name, int line);
std::string variable_named_like_button(std::string_view name, int line);
std::string hide_undeclared(std::string_view target);
std::string show_undeclared(std::string_view target);
std::string indent_after_else(int line);
std::string indent_after_head(int line);
inline constexpr std::string_view ELSE_WITHOUT_IF = "else 没有对应的 if";
std::string else_without_if();
std::string second_else();
std::string touch_without_target(std::string_view target);
// Hide (`mark` "h") or show (`mark` "L") written above the declaration of its target.
std::string used_before_declaration(bool hide, std::string_view target, int line);

// --- Print, heads and assignment lines ---------------------------------------------------

std::string rewrite_in_print(std::string_view line);
std::string two_statements_after_print(std::string_view line);
std::string count_loop_without_parentheses(std::string_view line, std::string_view digits);
std::string reserved_name(std::string_view reserved_message);
std::string bad_variable_name(std::string_view word);

// --- Inline statements -------------------------------------------------------------------

std::string inline_if_form(std::string_view text);
std::string inline_for_form(std::string_view text);
std::string inline_chinese_name(std::string_view text);
std::string inline_unknown(std::string_view text);

// --- Run entry ---------------------------------------------------------------------------

inline constexpr std::string_view USER_INTERRUPT = "用户中断 (Ctrl+C)";
// What ended a run that failed unexpectedly, when the failure has no words of its own.
inline constexpr std::string_view OUT_OF_MEMORY = "内存不足，程序用掉的内存太多了";
// A run (or a parse) that outgrew its memory budget of `budget` bytes; `what` grew last.
std::string out_of_memory(Growth what, std::size_t budget);
// A run whose memory ran out before its budget did: the machine had no more.
inline constexpr std::string_view MACHINE_OUT_OF_MEMORY =
    "内存不足：这台电脑没有更多的内存给程序用了";
inline constexpr std::string_view UNKNOWN_FAILURE = "未知错误";
std::string runtime_failure(std::string_view detail);

// --- Expressions -------------------------------------------------------------------------

inline constexpr std::string_view COORDINATES_NEED_XYM =
    "读坐标 x(按钮)/y(按钮) 需要先 import xym（在上一行加 import xym）";
std::string no_button_list(std::string_view expr);
std::string no_such_button(std::string_view name);
inline constexpr std::string_view DOUBLE_EQUALS = "VOK 用单个 = 比较（如 if a=5:），不需要写 ==";
std::string undefined_variable(std::string_view name);
std::string comparison_needs_numbers(std::string_view expr, std::string_view name,
                                     std::string_view left, std::string_view right);
std::string cannot_evaluate(std::string_view expr);

// --- Assignment and print at run time ----------------------------------------------------

std::string empty_list_item(std::string_view name);
std::string bad_list_item(std::string_view piece);
inline constexpr std::string_view ARITHMETIC_NEEDS_NUMBERS = "加减运算仅支持数字类型";
std::string print_undefined(std::string_view name);
std::string print_element_of_non_list(std::string_view name, std::string_view index);
std::string print_element_out_of_range(std::string_view name, std::string_view index,
                                       long long last);
std::string colour_out_of_range(std::string_view colour);

// --- String and list commands ------------------------------------------------------------

std::string no_length(std::string_view name);
std::string not_text_for_character(std::string_view name, std::string_view index);
std::string character_out_of_range(std::string_view name, std::string_view index, long long last);
std::string not_text_for_about(std::string_view name);
std::string not_text_for_upper(std::string_view name);
std::string not_text_for_lower(std::string_view name);
std::string not_list_for_append(std::string_view name);
std::string not_list_for_replace(std::string_view name);
std::string list_position_out_of_range(std::string_view name, std::string_view index,
                                       long long last);

// --- Control flow and functions at run time ----------------------------------------------

std::string count_not_a_number(std::string_view name);
std::string count_above_bound(std::string_view count);
std::string until_loop_bound();
std::string wait_above_bound(std::string_view seconds);
std::string function_not_defined(std::string_view name);
std::string function_has_no_parameter(std::string_view name, std::string_view param,
                                      std::string_view params);
// The parameter list a function without parameters shows.
inline constexpr std::string_view NO_PARAMETERS = "无";
std::string argument_failed(std::string_view name, std::string_view param, std::string_view error);
// The detail of the unexpected failure that ends a run whose calls nest too deeply.
std::string calls_nested_too_deeply(int bound);

// --- Functions, pauses and inline stage and device statements ------------------------------

std::string definition_form(std::string_view line);
// A definition with nothing after it whose next unindented line starts with `#`: that `#`
// reads as a comment, not as the body.
std::string empty_body_hint(std::string_view name, int line, std::string_view text);
std::string body_statement_failed(std::string_view name, int line, std::string_view text);
std::string definition_without_body(std::string_view name);
std::string call_form(std::string_view line);
std::string call_arguments(std::string_view rest);
std::string inline_call_form();
std::string inline_call_arguments();
std::string inline_sm_glide_needs_import();
std::string inline_slash_sm_glide_needs_import();
std::string sm_glide_form(std::string_view line);
std::string slash_sm_glide_form(std::string_view line);
std::string slash_m_form(std::string_view line);
std::string show_lower_case_marker(std::string_view line);
std::string show_form(std::string_view line);

// --- Limits ------------------------------------------------------------------------------

// The detail of the unexpected failure that ends a run nested deeper than its thread's stack
// allows.
// A host asked to run a handler without the lists it needs.
inline constexpr std::string_view HANDLER_WITHOUT_LISTS = "运行事件时缺少输出列表或按钮列表";
inline constexpr std::string_view NESTED_TOO_DEEPLY =
    "程序嵌套得太深了（语句一层套一层，或者函数一直在调用函数），运行所需的空间用完了。请把程序写得"
    "简单一些";
inline constexpr std::string_view EXPRESSION_TOO_DEEP =
    "表达式太长太复杂了，VOK 算不过来（请拆成几步来写）";
// A line or a condition whose reading needed more steps than its length allows.
inline constexpr std::string_view LINE_TOO_COMPLEX =
    "这一行太长太复杂了，VOK 读不过来（请把它拆成几行来写）";

// --- Imports, input, keys, random numbers, libraries --------------------------------------

std::string library_not_found(std::string_view line, std::string_view name);
std::string import_with_old_comment(std::string_view line);
std::string unknown_import(std::string_view line);
std::string keys_need_import();
std::string random_needs_import();
std::string random_form();
std::string library_message(std::string_view line, std::string_view message);
// A library's execute that failed with something other than an exception.
inline constexpr std::string_view LIBRARY_FAILED = "语法库执行时出错";
// A statement of a built-in kind that library `lib` made without a field its rule needs, or
// with a value the rule cannot use; `what` names the values it can use ("文字").
std::string library_field_missing(std::string_view lib, std::string_view type,
                                  std::string_view field);
std::string library_field_wrong(std::string_view lib, std::string_view type, std::string_view field,
                                std::string_view what);
std::string xym_needs_import();
inline constexpr std::string_view XYM_FORM =
    "坐标移动写法: /xym/名字/x+100 或 /xym/名字/y-50（x/y 后跟 +/-数字）";
std::string xym_rejected(std::string_view library_error);
std::string xym_no_such_object(std::string_view name);

// --- Buttons, items, touch lines and highlight lines; stage lines at the top level ---------

// `item` for a `/p/` line, which declares an item (物品) rather than a button.
std::string object_name_invalid(bool item, std::string_view name);
std::string button_line_form(std::string_view line);
std::string button_colour_not_whole(std::string_view value);
// `axis` is "x" or "y".
std::string button_coordinate_not_whole(std::string_view axis, std::string_view value);
// A segment `key=…` whose key is none of the attributes.
std::string unknown_button_attribute_key(std::string_view key);
// A text segment after an attribute.
std::string unknown_button_attribute(std::string_view segment);
std::string button_text_unreadable(std::string_view text);
std::string hide_target_not_a_name(std::string_view line);
std::string hide_form(std::string_view line);
std::string sm_glide_needs_import(int line);
std::string slash_sm_glide_needs_import(int line);
std::string touch_statement_unreadable(std::string_view statement);
std::string touch_form();
std::string botlight_needs_import(int line);
std::string botlight_form(std::string_view line);

// --- Popup blocks ------------------------------------------------------------------------

std::string popup_missing_end();
std::string popup_empty();
std::string popup_size_not_positive(std::string_view height, std::string_view width);
std::string popup_size_unpaired();
std::string popup_limit_below_one(std::string_view digits);
std::string popup_needs_import();
std::string popup_tag_outside_block();

// --- Stage and devices at run time -------------------------------------------------------

std::string button_colour_out_of_range(std::string_view colour);
std::string cannot_hide(std::string_view name);
std::string cannot_show(std::string_view name);
std::string cannot_move(std::string_view name);
std::string music_playing(std::string_view file);
// An input's answer that ran on past `limit` bytes and was cut there.
std::string answer_cut(std::size_t limit);
inline constexpr std::string_view MUSIC_PAUSED = "[音乐] 暂停";
inline constexpr std::string_view RANDOM_RANGE = "随机数范围必须是数字（例: x = bm/1/10）";

// --- Statement libraries written in Python ------------------------------------------------
// What a library's own code is told when it hands VOK something VOK cannot hold; the run then
// stops with the text as the detail of its unexpected-failure message.

std::string python_unknown_value(std::string_view type);
inline constexpr std::string_view PYTHON_KEY_NOT_TEXT = "字典的键必须是文字";
inline constexpr std::string_view PYTHON_TOO_DEEP = "列表或字典套得太深了";
inline constexpr std::string_view PYTHON_VIEW_EXPIRED = "这个对象只能在 execute 运行的时候使用";
inline constexpr std::string_view PYTHON_STATEMENT_FIXED = "语句的 type 和 line 不能修改";
inline constexpr std::string_view PYTHON_OUTPUT_ENTRY =
    "output 里的每一项要写成 (文字, 颜色)，颜色是 30 到 37 的整数或 None";

}  // namespace vok::msg
