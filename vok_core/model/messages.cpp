/*
 * Builds the Chinese texts a VOK programmer reads, from fixed wording and pieces of the program
 * such as names, lines and values. The pieces are joined by `cat`; many functions then hand the
 * result to `compose` with an error code, while others return the bare sentence, which a caller
 * can embed in a larger message. Nothing here decides whether an error occurred or keeps changing
 * state: the conditions and limits quoted are those the wording states. Each call returns its own
 * string, so the views passed in need to live only until it returns.
 */
#include "model/messages.h"

#include <initializer_list>
#include <utility>

namespace vok::msg {

namespace {

// Appends the parts in order with nothing between them, so spaces and punctuation belong in the
// parts. Strings made inside the braces, such as those from `num`, live until the whole call
// expression ends, which keeps their views valid here.
std::string cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto p : parts)
        out.append(p);
    return out;
}
// Takes a signed 64-bit-or-wider number, so `int` lines and `long long` indexes pass unchanged; a
// `std::size_t` has to be cast first, as `size_text` does.
std::string num(long long n) {
    return std::to_string(n);
}

}  // namespace

// --- Names and the display of diagnostics -------------------------------------------------

std::string coordinate_name_reserved(std::string_view name) {
    // Returned without an error code; `reserved_name` can put ERR_SYNTAX on a sentence like this
    // one.
    return cat({"'", name, "' 是坐标保留字：只能读按钮坐标（如 x(球)），不能当变量名"});
}
std::string keyword_name_reserved(std::string_view name) {
    return cat({"'", name, "' 是 VOK 关键词，不能当变量名"});
}
std::string line_lead(int line) {
    return cat({"[第 ", num(line), " 行] "});
}

// --- Parser frame ----------------------------------------------------------------------

std::string missing_entry() {
    return compose(ERR_GENESIS, "第 1 行必须写 /being/ 作为程序入口");
}
std::string unclosed_popup() {
    return compose(ERR_SYNTAX, "弹窗块缺少结尾 {pop}（{pop} 和 {pop} 要成对出现）");
}
std::string old_comment(std::string_view line) {
    return compose(ERR_DEPRECATED, cat({line, "（请写成 ^注释内容^）"}));
}
std::string chinese_name(std::string_view line) {
    // Carries no error code, unlike `unknown_line`. The offending line goes last, after the rule,
    // so a long line does not hide the explanation.
    return cat(
        {"名字不能用中文（公告规则：变量名/按钮名/函数名只能字母开头，由字母、数字、下划线组成）: ",
         line});
}
std::string unknown_line(std::string_view line) {
    return compose(ERR_SIGNAL, line);
}
std::string duplicate_button(std::string_view name, int first) {
    // `first` is the line of the earlier declaration. The line of the repeat is not part of this
    // text.
    return compose(ERR_DOPPELGANGER, cat({"按钮名 '", name, "' 重复（已在第 ", num(first),
                                          " 行声明），请换一个名字"}));
}
std::string button_named_like_variable(std::string_view name, int line) {
    // For a button that clashes with an existing variable; `line` is where the variable was
    // defined. `variable_named_like_button` is the mirror case, so the two must not be swapped:
    // each names the older definition as the one to look at.
    return compose(ERR_DOPPELGANGER, cat({"按钮名 '", name, "' 和变量名冲突（变量 ", name,
                                          " 已在第 ", num(line), " 行定义），请换一个名字"}));
}
std::string variable_named_like_button(std::string_view name, int line) {
    return compose(ERR_DOPPELGANGER, cat({"变量名 '", name, "' 和按钮名冲突（按钮 ", name,
                                          " 已在第 ", num(line), " 行声明），请换一个名字"}));
}
std::string hide_undeclared(std::string_view target) {
    return compose(ERR_ENTITY,
                   cat({"找不到名为 '", target, "' 的东西，无法隐藏（/h/ 只能隐藏已声明的按钮）"}));
}
std::string show_undeclared(std::string_view target) {
    // Showing uses ERR_GHOST where hiding uses ERR_ENTITY. `used_before_declaration` and the pair
    // `cannot_hide` and `cannot_show` keep the same split.
    return compose(ERR_GHOST,
                   cat({"找不到名为 '", target, "' 的东西，无法显示（/L/ 只能显示已声明的按钮）"}));
}
std::string indent_after_else(int line) {
    // The number is that of the line that needs the indent, not of the `else` itself.
    return compose(ERR_INDENT, cat({"else 下面第 ", num(line), " 行需要缩进 4 格"}));
}
std::string indent_after_head(int line) {
    return compose(ERR_INDENT, cat({"第 ", num(line), " 行需要缩进 4 格（属于上面块的子语句）"}));
}
std::string else_without_if() {
    // The wording is the shared constant ELSE_WITHOUT_IF; this function adds just the code.
    return compose(ERR_SYNTAX, ELSE_WITHOUT_IF);
}
std::string second_else() {
    return compose(ERR_SYNTAX, "else 重复（这个 if 已经有 else 了），请检查缩进");
}
std::string touch_without_target(std::string_view target) {
    return compose(ERR_ENTITY, cat({"找不到名为 '", target,
                                    "' 的东西，无法绑定触碰事件（/e/ 要写在按钮/物品声明之后）"}));
}
std::string used_before_declaration(bool hide, std::string_view target, int line) {
    const std::string_view verb = hide ? "隐藏" : "显示";
    const std::string_view mark = hide ? "h" : "L";
    return compose(hide ? ERR_ENTITY : ERR_GHOST,
                   cat({"不能提前", verb, " '", target, "'（按钮 ", target, " 在第 ", num(line),
                        " 行才声明，请把 /", mark, "/", target, "/", mark, "/ 写到它后面）"}));
}

// --- Print, heads and assignment lines ---------------------------------------------------

std::string rewrite_in_print(std::string_view line) {
    // The user's line comes first and the advice follows in full-width brackets, a layout many of
    // the syntax messages share.
    return compose(ERR_SYNTAX,
                   cat({line,
                        "（/str/名字/b/、/s/、/and/、/take/.../to/ 是改写语句，不能放进 print()。"
                        "请单独写命令（如 /str/a/b/）后再用 print(a) 查看结果）"}));
}
std::string two_statements_after_print(std::string_view line) {
    return compose(ERR_SYNTAX,
                   cat({line, "（VOK 一行只能写一条语句，请把 print 和后面的语句分行写）"}));
}
std::string count_loop_without_parentheses(std::string_view line, std::string_view digits) {
    // The digits are put back into the correction, so `for 5:` is answered with `for(5):`.
    return compose(ERR_SYNTAX, cat({line, "（计次循环要写括号，正确写法: for(", digits, "):）"}));
}
std::string reserved_name(std::string_view reserved_message) {
    // Adds ERR_SYNTAX to a finished sentence and leaves its wording alone.
    return compose(ERR_SYNTAX, reserved_message);
}
std::string bad_variable_name(std::string_view word) {
    return compose(ERR_IDENTITY, cat({"变量名 '", word,
                                      "' 不合法（名字须字母开头，只用字母和数字，禁用下划线）"}));
}

// --- Inline statements -------------------------------------------------------------------

std::string inline_if_form(std::string_view text) {
    return compose(ERR_SYNTAX, cat({text, "（正确写法: if 条件:）"}));
}
std::string inline_for_form(std::string_view text) {
    return compose(ERR_SYNTAX,
                   cat({text, "（计次循环要写括号: for(次数):，条件循环: for 条件:）"}));
}
std::string inline_chinese_name(std::string_view text) {
    // Also without a code, like `chinese_name`, but worded separately: a change to the naming rule
    // has to be made in both.
    return cat({"名字不能是中文（公告规则：变量名/按钮名只能用字母开头，字母、数字、下划线组成）: ",
                text});
}
std::string inline_unknown(std::string_view text) {
    return compose(ERR_SIGNAL, cat({"函数体语句无法识别: ", text}));
}

// --- Run entry ---------------------------------------------------------------------------

namespace {

// `program` and `unknown` have no case and share the general wording, as would a Growth value
// added later. `out_of_memory` answers `program` before it gets here.
std::string_view what_grew(Growth what) {
    switch (what) {
        case Growth::list:
            return "列表太大";
        case Growth::text:
            return "文字太长";
        case Growth::button:
            return "按钮太多";
        case Growth::popup:
            return "弹窗太多";
        case Growth::move:
            return "滑动太多";
        case Growth::output:
            return "输出太多";
        default:
            return "程序用掉的内存太多";
    }
}

// A size in the largest unit that shows it whole.
std::string size_text(std::size_t bytes) {
    // Ordered from largest to smallest, because the loop returns at the first unit that fits.
    static constexpr std::pair<std::size_t, std::string_view> UNITS[] = {
        {std::size_t{1} << 30, " GB"},
        {std::size_t{1} << 20, " MB"},
        {std::size_t{1} << 10, " KB"}};
    // The size must be a whole multiple of the unit, so nothing is rounded: 1.5 GB fails the first
    // test and prints as `1536 MB`. The `>=` test keeps out zero, which every unit divides; zero
    // falls through to the byte form.
    for (const auto& [unit, name] : UNITS)
        if (bytes >= unit && bytes % unit == 0)
            return cat({num(static_cast<long long>(bytes / unit)), name});
    return cat({num(static_cast<long long>(bytes)), " 字节"});
}

}  // namespace

// `budget` is the limit that was exceeded, not the amount in use. A budget of 256 << 20 bytes with
// `Growth::list` yields the list wording followed by `256 MB`. The result has no error code.
std::string out_of_memory(Growth what, std::size_t budget) {
    if (what == Growth::program)  // a parse alone is no run
        return cat({"内存不足：程序太长，读入它要用的内存超过了上限（", size_text(budget), "）"});
    return cat(
        {"内存不足：", what_grew(what), "，超过了这次运行可用的内存（", size_text(budget), "）"});
}

std::string runtime_failure(std::string_view detail) {
    // `detail` is free text appended after a fixed lead, under the same code as an unreadable
    // line.
    return compose(ERR_SIGNAL, cat({"运行时错误: ", detail}));
}

// --- Expressions -------------------------------------------------------------------------

std::string no_button_list(std::string_view expr) {
    return cat({"读坐标 ", expr, " 时找不到按钮（请先声明 /bot/ 按钮）"});
}
std::string no_such_button(std::string_view name) {
    return cat({"找不到按钮 '", name, "'"});
}
std::string undefined_variable(std::string_view name) {
    // The bare form, so that it can stand inside other messages; `print_undefined` wraps this very
    // sentence in ERR_ENTITY.
    return cat({"变量 '", name, "' 未定义"});
}
std::string comparison_needs_numbers(std::string_view expr, std::string_view name,
                                     std::string_view left, std::string_view right) {
    // Both operands arrive already turned into text. The left one is labelled with `name`, the
    // right one has a fixed label.
    return cat({"比较 ", expr, " 需要数字（当前 ", name, "=", left, ", 右=", right, "）"});
}
std::string cannot_evaluate(std::string_view expr) {
    return cat({"无法求值: ", expr});
}

// --- Assignment and print at run time ----------------------------------------------------

std::string empty_list_item(std::string_view name) {
    // Names the list but not the position of the gap, and points the user to the commas.
    return cat({"列表 '", name, "' 里有空元素，请检查逗号"});
}
std::string bad_list_item(std::string_view piece) {
    return cat({"列表元素 '", piece, "' 不是数字也不是已定义的变量"});
}
std::string print_undefined(std::string_view name) {
    return compose(ERR_ENTITY, undefined_variable(name));
}
std::string print_element_of_non_list(std::string_view name, std::string_view index) {
    // `index` is text and is repeated as given, so the quoted print form matches what the caller
    // passes.
    return compose(ERR_TYPE,
                   cat({"'", name, "' 不是列表，不能用 print(int ", index, " ", name, ")"}));
}
std::string print_element_out_of_range(std::string_view name, std::string_view index,
                                       long long last) {
    // `last` is the highest valid index, not the length: a list of three elements needs 2 here and
    // prints `0~2`.
    return compose(ERR_ENTITY,
                   cat({"列表 '", name, "' 没有第 ", index, " 个元素（范围 0~", num(last), "）"}));
}
std::string colour_out_of_range(std::string_view colour) {
    // The range 30-37 is part of the wording here and in `button_colour_out_of_range`; changing
    // the allowed colours means editing both.
    return compose(ERR_TYPE, cat({"色号 ", colour, " 超出范围（可用 30-37）"}));
}

// --- String and list commands ------------------------------------------------------------

std::string no_length(std::string_view name) {
    return cat({"变量 '", name, "' 不是字符串或列表，不能取长度（/len/", name, "）"});
}
std::string not_text_for_character(std::string_view name, std::string_view index) {
    return cat({"变量 '", name, "' 不是字符串，不能用 /str/", name, "/", index, " 取字符"});
}
std::string character_out_of_range(std::string_view name, std::string_view index, long long last) {
    // The same convention as for lists: `last` is the final index, so a text of five characters
    // prints `0~4`.
    return cat(
        {"字符串 '", name, "' 没有第 ", index, " 个字符（下标从 0 起，范围 0~", num(last), "）"});
}
std::string not_text_for_about(std::string_view name) {
    return cat({"变量 '", name, "' 不是字符串，不能用 about 判断是否包含"});
}
std::string not_text_for_upper(std::string_view name) {
    // The command is rebuilt from the name, so `a` shows `/str/a/b/`. The marker `b` stands for
    // upper case and `s`, in the next function, for lower case.
    return cat({"变量 '", name, "' 不是字符串，不能转大写（/str/", name, "/b/）"});
}
std::string not_text_for_lower(std::string_view name) {
    return cat({"变量 '", name, "' 不是字符串，不能转小写（/str/", name, "/s/）"});
}
std::string not_list_for_append(std::string_view name) {
    return cat({"变量 '", name, "' 不是列表，不能用 and 追加（/str/", name, "/and/...）"});
}
std::string not_list_for_replace(std::string_view name) {
    return cat({"变量 '", name, "' 不是列表，不能用 take 替换（/str/", name, "/take/.../to/...）"});
}
std::string list_position_out_of_range(std::string_view name, std::string_view index,
                                       long long last) {
    // Says the same kind of thing as `print_element_out_of_range`, but returns no code and calls
    // the place a position rather than an element.
    return cat({"列表 '", name, "' 没有第 ", index, " 位（下标从 0 起，范围 0~", num(last), "）"});
}

// --- Control flow and functions at run time ----------------------------------------------

std::string count_not_a_number(std::string_view name) {
    return cat({"for(", name, ") 不是数字，没法按次数循环"});
}
std::string count_above_bound(std::string_view count) {
    // The bound 10000 is written into the text, as it is in `until_loop_bound`, while `count` is
    // the value asked for. The wording does not follow a changed limit by itself.
    return compose(ERR_LOOP, cat({"for(", count, ") 超过 10000 次上限，请用 10000 以内的次数"}));
}
std::string until_loop_bound() {
    return compose(ERR_LOOP, "条件循环超过 10000 次自动停止（条件可能永远不成立）");
}
std::string wait_above_bound(std::string_view seconds) {
    // Like the loop bound, 3600 is fixed text; `seconds` is what the program asked for.
    return compose(ERR_LOOP, cat({"wait(", seconds, ") 超过 3600 秒上限，请用 3600 以内的秒数"}));
}
std::string function_not_defined(std::string_view name) {
    return compose(ERR_ENTITY, cat({"找不到自定义函数 '", name, "'（请先 /def/ 定义它）"}));
}
std::string function_has_no_parameter(std::string_view name, std::string_view param,
                                      std::string_view params) {
    // `params` is the list of usable names already joined into one text; an empty one leaves
    // nothing after the colon.
    return compose(ERR_ARG,
                   cat({"函数 '", name, "' 没有参数 '", param, "'（可用参数: ", params, "）"}));
}
std::string argument_failed(std::string_view name, std::string_view param, std::string_view error) {
    // `error` closes the sentence, so a bare message reads naturally there: function `f`,
    // parameter `a` and `undefined_variable("b")` end in `求值失败: 变量 'b' 未定义`.
    return compose(ERR_ARG, cat({"函数 '", name, "' 参数 ", param, " 求值失败: ", error}));
}
std::string calls_nested_too_deeply(int bound) {
    // Here the bound is a parameter, unlike the loop and wait limits, so the text follows the
    // value the caller uses.
    return cat({"函数调用嵌套太深（超过 ", num(bound),
                " 层）。是不是函数在不停地调用自己？请给它一个停下来的条件"});
}

// --- Functions, pauses and inline stage and device statements ------------------------------

std::string definition_form(std::string_view line) {
    return compose(ERR_SYNTAX,
                   cat({line, "（正确写法: /def/(名字)/v/参数#print(...)#print(...)）"}));
}
std::string empty_body_hint(std::string_view name, int line, std::string_view text) {
    // The advice contains a real line break, to show the indented form of a body, so this message
    // spans two lines. It has no error code.
    return cat({"函数 ", name, " 函数体为空：第 ", num(line), " 行 \"", text,
                "\" 行首 # 是 VOK 注释，不是函数体。函数体请写成：① 单行 /def/(a):#print(\"...\") "
                "或 ② 换行缩进 /def/(a):\n    print(\"...\")"});
}
std::string body_statement_failed(std::string_view name, int line, std::string_view text) {
    // `line` is the body statement's own line, which can lie below the definition; the function's
    // name ties the two together.
    return compose(ERR_ARG, cat({"函数 ", name, " 的函数体第 ", num(line), " 行有错: ", text}));
}
std::string definition_without_body(std::string_view name) {
    return compose(ERR_SYNTAX, cat({"函数 ", name,
                                    " 没有函数体（用 # 写语句，如 /def/(名字)#print(\"hi\")）"}));
}
std::string call_form(std::string_view line) {
    return compose(ERR_ARG, cat({line, "（正确写法: def 名字 [/参数=值/参数=值]）"}));
}
std::string call_arguments(std::string_view rest) {
    // Quotes just the argument text, where `call_form` quotes the whole line, so the user sees
    // which part to correct.
    return compose(ERR_ARG,
                   cat({"def 调用参数写错了: ", rest, "（正确写法: def 名字 /参数=值/参数=值）"}));
}
// The inline variants take no text and quote nothing, unlike `call_form` and `call_arguments`.
std::string inline_call_form() {
    return compose(ERR_ARG, "def 调用写错了（正确写法: def 名字 [/参数=值]）");
}
std::string inline_call_arguments() {
    return compose(ERR_ARG, "def 调用参数写错了（正确写法: def 名字 /参数=值/参数=值）");
}
std::string inline_sm_glide_needs_import() {
    // The two glide spellings need different imports: `sm:` asks for `import sm` and `/sm/` for
    // `import slowmove`. The top-level versions further down also say before which line the import
    // belongs.
    return compose(ERR_LIB, "sm 滑动语法需要先 import sm");
}
std::string inline_slash_sm_glide_needs_import() {
    return compose(ERR_LIB, "/sm/ 滑动语法需要先 import slowmove");
}
std::string sm_glide_form(std::string_view line) {
    return compose(ERR_SYNTAX, cat({line, "（正确写法: sm:/m/名字/x=N/y=M）"}));
}
std::string slash_sm_glide_form(std::string_view line) {
    return compose(ERR_SYNTAX, cat({line, "（正确写法: /sm/名字/x=N/y=M）"}));
}
std::string slash_m_form(std::string_view line) {
    // A `/m/` line is either a move or music, and a malformed one does not tell which was meant,
    // so both forms are shown.
    return compose(ERR_SYNTAX,
                   cat({line, "（正确写法: /m/名字/x=N/y=M 或音乐 /m/\"歌.mp3\"/m/）"}));
}
std::string show_lower_case_marker(std::string_view line) {
    // Differs from `show_form` in the code alone: ERR_CASE marks a show written with a lower-case
    // l, ERR_SYNTAX any other bad form. The advice is identical.
    return compose(ERR_CASE, cat({line, "（正确写法: /L/名字/L/，L 必须大写）"}));
}
std::string show_form(std::string_view line) {
    return compose(ERR_SYNTAX, cat({line, "（正确写法: /L/名字/L/，L 必须大写）"}));
}

// --- Limits ------------------------------------------------------------------------------

// --- Imports, input, keys, random numbers, libraries --------------------------------------

std::string library_not_found(std::string_view line, std::string_view name) {
    // The name appears twice, once as the library and once as the file to look for: `foo` gives
    // `foo.py` under `lib/`.
    return compose(ERR_LIB, cat({line, "（找不到语法库 \"", name, "\"，请检查 lib/ 目录下是否有 ",
                                 name, ".py）"}));
}
std::string import_with_old_comment(std::string_view line) {
    // The advice leads and the line ends the message, the reverse of the usual layout.
    return compose(ERR_DEPRECATED, cat({"import 行不能带 // 注释了（请写成 ^注释^）：", line}));
}
std::string unknown_import(std::string_view line) {
    // The supported names are spelled out in the text, so adding or removing a built-in import
    // means changing this list as well.
    return compose(ERR_LIB,
                   cat({line,
                        "（当前只支持 import sm / import slowmove / import botlight / import pop / "
                        "import bm / import xym / import vok-if / import vok-key）"}));
}
std::string keys_need_import() {
    return compose(ERR_LIB, "键盘检测需要先 import vok-key（在上一行加 import vok-key）");
}
std::string random_needs_import() {
    return compose(ERR_LIB, "随机数语法需要先 import bm（在上一行加 import bm）");
}
std::string random_form() {
    return compose(ERR_SYNTAX, "随机数写法是: 变量名 = bm/最小/最大（例: x = bm/1/10）");
}
std::string library_message(std::string_view line, std::string_view message) {
    return compose(ERR_SIGNAL, cat({line, "（", message, "）"}));
}
std::string library_field_missing(std::string_view lib, std::string_view type,
                                  std::string_view field) {
    // For a field that is absent; `library_field_wrong` is for one that is present with an
    // unsuitable value. Both name the library and the statement type, since the fault lies in what
    // the library returned rather than in the user's line.
    return cat({"语法库 ", lib, " 给出的 ", type, " 语句缺少字段 ", field});
}
std::string library_field_wrong(std::string_view lib, std::string_view type, std::string_view field,
                                std::string_view what) {
    // `what` is placed straight after the words for "should be", so it has to be a phrase in
    // Chinese that names the expected kind of value.
    return cat({"语法库 ", lib, " 给出的 ", type, " 语句里，字段 ", field, " 应该是", what});
}
std::string xym_needs_import() {
    return compose(ERR_LIB, "坐标移动需要先 import xym（在上一行加 import xym）");
}
std::string xym_rejected(std::string_view library_error) {
    // The library has already worded the error; this adds ERR_SYNTAX.
    return compose(ERR_SYNTAX, library_error);
}
std::string xym_no_such_object(std::string_view name) {
    // `_xym_execute` passes an empty name when the statement's name is not text, and the quotes
    // then enclose nothing.
    return compose(ERR_ENTITY, cat({"找不到名为 '", name, "' 的按钮/物品，无法移动"}));
}

// --- Buttons, items, touch lines and highlight lines; stage lines at the top level ---------

std::string object_name_invalid(bool item, std::string_view name) {
    // `item` changes just the noun, item or button. The naming rule repeats the one in
    // `bad_variable_name`, so the two texts should change together.
    return compose(ERR_IDENTITY, cat({item ? "物品" : "按钮", "名 '", name,
                                      "' 不合法（名字须字母开头，只用字母和数字，禁用下划线）"}));
}
std::string button_line_form(std::string_view line) {
    return compose(ERR_SYNTAX,
                   cat({line, "（正确写法: /bot/名字/txt/内容/c=色号/x=坐标/y=坐标）"}));
}
std::string button_colour_not_whole(std::string_view value) {
    // Comes without a code, whereas the coordinate message below carries ERR_SYNTAX.
    return cat({"按钮色号必须是整数: c=", value});
}
std::string button_coordinate_not_whole(std::string_view axis, std::string_view value) {
    return compose(ERR_SYNTAX, cat({"按钮坐标必须是整数: ", axis, "=", value}));
}
std::string unknown_button_attribute_key(std::string_view key) {
    // For a `key=value` part with an unknown key. The `=` is added here, so the key is passed
    // without it: `z` prints as `z=`. A part that is no such pair goes to
    // `unknown_button_attribute`, which quotes it whole.
    return compose(ERR_SYNTAX, cat({"无法识别的按钮属性: ", key, "=（可用 c= / x= / y= / img=）"}));
}
std::string unknown_button_attribute(std::string_view segment) {
    return compose(ERR_SYNTAX,
                   cat({"无法识别的按钮属性: ", segment, "（可用 c= / x= / y= / img=）"}));
}
std::string button_text_unreadable(std::string_view text) {
    return compose(ERR_TYPE,
                   cat({"按钮文字无法识别: ", text, "（应为 \"文字\" / str 变量 / 变量）"}));
}
std::string hide_target_not_a_name(std::string_view line) {
    // For a `/h/` line whose target is not a name. `hide_form` covers the otherwise malformed line
    // under ERR_BRACKET and reminds the user of the closing marker.
    return compose(ERR_TARGET, cat({line, "（正确写法: /h/名字/h/，名字须字母开头）"}));
}
std::string hide_form(std::string_view line) {
    return compose(ERR_BRACKET, cat({line, "（正确写法: /h/名字/h/，结尾别忘了 /h/）"}));
}
std::string sm_glide_needs_import(int line) {
    // `line` is the glide's own line; the import has to go somewhere above it.
    return compose(ERR_LIB, cat({"sm 滑动语法需要先 import sm（在第 ", num(line),
                                 " 行之前加一行 import sm）"}));
}
std::string slash_sm_glide_needs_import(int line) {
    return compose(ERR_LIB, cat({"/sm/ 滑动语法需要先 import slowmove（在第 ", num(line),
                                 " 行之前加一行 import slowmove）"}));
}
std::string touch_statement_unreadable(std::string_view statement) {
    return compose(ERR_SIGNAL, cat({"触碰事件语句无法识别: ", statement}));
}
std::string touch_form() {
    return compose(ERR_SYNTAX,
                   "触碰事件写法: /e/按钮名或物品名/e/#print(\"...\")（# 后是触碰时执行的语句）");
}
std::string botlight_needs_import(int line) {
    return compose(ERR_LIB, cat({"botlight 需要先 import botlight（在第 ", num(line),
                                 " 行之前加一行 import botlight）"}));
}
std::string botlight_form(std::string_view line) {
    return compose(ERR_SYNTAX,
                   cat({line, "（正确写法: botlight_0 关闭高亮 / botlight_1 开启高亮）"}));
}

// --- Popup blocks ------------------------------------------------------------------------

std::string popup_missing_end() {
    // Another wording than `unclosed_popup` for the same missing end: this one shows a full
    // example block.
    return compose(ERR_SYNTAX, "弹窗块缺少结尾 {pop}（正确写法: {pop}<ti>标题<ti>...{pop}）");
}
std::string popup_empty() {
    return compose(ERR_SYNTAX, "弹窗块不能为空（正确写法: {pop}<ti>标题<ti><txt>内容<txt>{pop}）");
}
std::string popup_size_not_positive(std::string_view height, std::string_view width) {
    // Height comes first, then width, in the parameters and in the text. Both are views, so the
    // compiler would not notice them swapped.
    return compose(ERR_SYNTAX,
                   cat({"弹窗尺寸必须是正数（/h=高/a=宽，例: /h=300/a=240，你写的是 /h=", height,
                        "/a=", width, "）"}));
}
std::string popup_size_unpaired() {
    return compose(ERR_SYNTAX, "弹窗尺寸要成对写（/h=高/a=宽，例: /h=300/a=240）");
}
std::string popup_limit_below_one(std::string_view digits) {
    // The digits are echoed as written, behind the same keyword the user typed.
    return compose(ERR_SYNTAX, cat({"弹窗最大元素数必须 ≥1（你写的是 最大", digits, "）"}));
}
std::string popup_needs_import() {
    return compose(ERR_LIB, "弹窗语法需要先 import pop（在上一行加 import pop）");
}
std::string popup_tag_outside_block() {
    return compose(ERR_SYNTAX, "弹窗标签必须写在 {pop}...{pop} 块内（例: {pop}<ti>标题<ti>{pop}）");
}

// --- Stage and devices at run time -------------------------------------------------------

std::string button_colour_out_of_range(std::string_view colour) {
    return compose(ERR_TYPE, cat({"按钮色号 ", colour, " 超出范围（可用 30-37）"}));
}
std::string cannot_hide(std::string_view name) {
    // The run-time counterpart of `hide_undeclared`: the same code and opening, without the hint
    // about declared buttons.
    return compose(ERR_ENTITY, cat({"找不到名为 '", name, "' 的东西，无法隐藏"}));
}
std::string cannot_show(std::string_view name) {
    return compose(ERR_GHOST, cat({"找不到名为 '", name, "' 的东西，无法显示"}));
}
std::string cannot_move(std::string_view name) {
    return compose(ERR_ENTITY, cat({"找不到名为 '", name, "' 的按钮，无法移动"}));
}
std::string music_playing(std::string_view file) {
    // A notice in place of sound, not a fault, and so without an error code.
    return cat({"[音乐] 播放 ", file, "（CLI 无音频）"});
}
std::string answer_cut(std::size_t limit) {
    // The shift rounds down to whole MiB, so 1572864 bytes show as 1 MiB; the exact byte count
    // printed beside it keeps the message accurate.
    const std::string mib = std::to_string(limit >> 20);
    return cat({"输入的这一行太长了：只取了前 ", mib, " MiB（", std::to_string(limit),
                " 字节）作为回答，这一行剩下的部分留给下一次 input"});
}

// --- Statement libraries written in Python ------------------------------------------------

std::string python_unknown_value(std::string_view type) {
    // `type` names the Python kind of value that could not be converted; the usable kinds are
    // listed in the fixed text and must be kept in step with the conversion.
    return cat({"VOK 不认识 Python 的这种值：", type,
                "（能用的有整数、小数、文字、True/False、None、列表和字典）"});
}

}  // namespace vok::msg
