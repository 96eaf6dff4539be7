// Pauses, function definitions with their bodies, and function calls, as whole programs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "parse_dump.h"
#include "vok/diagnostic.h"
#include "vok/parser.h"

namespace vok {
namespace {

using test::diag;
using test::dump;
using test::errors;
using test::program;

using test::expect_faults;
using test::expect_trees;
using test::FaultProgramCase;
using test::Lines;
using test::ProgramCase;
using test::unknown;
// Expected message for a statement that fails inside a body. The inner text goes in as it stands,
// so a composed one brings its own titles and the result shows two pairs. `line` equals the
// definition's line in these tests, because body statements are numbered by their definition.
std::string body_fault(std::string_view name, int line, std::string_view text) {
    return compose(ERR_ARG, "函数 " + std::string(name) + " 的函数体第 " + std::to_string(line) +
                                " 行有错: " + std::string(text));
}
std::string inline_unknown(std::string_view text) {
    return compose(ERR_SIGNAL, "函数体语句无法识别: " + std::string(text));
}
// Expected when the head was read but the rest gave no statement, as for `/def/(f)`, `/def/(f)# #
// ^c^` or an indented line holding just a comment.
std::string no_body(std::string_view name) {
    return compose(ERR_SYNTAX, "函数 " + std::string(name) +
                                   " 没有函数体（用 # 写语句，如 /def/(名字)#print(\"hi\")）");
}
std::string empty_body_hint(std::string_view name, int line, std::string_view text) {
    return "函数 " + std::string(name) + " 函数体为空：第 " + std::to_string(line) + " 行 \"" +
           std::string(text) +
           "\" 行首 # 是 VOK 注释，不是函数体。函数体请写成：① 单行 /def/(a):#print(\"...\") 或 ② "
           "换行缩进 /def/(a):\n    print(\"...\")";
}

// --- Pauses -------------------------------------------------------------------------------

TEST(ParseWait, Pauses) {
    // Seconds become a fraction even when written whole: 2 gives 2.0. The escapes are the UTF-8
    // bytes of the Arabic-Indic digits three and five, which must convert by value to 3.5.
    expect_trees({
        {"whole seconds are a fraction", program({"wait(2)"}), "WAIT@2{seconds=2.0}"},
        {"the word in any case", program({"WAIT(0.5)", "Wait ( 3 )"}),
         "WAIT@2{seconds=0.5}; WAIT@3{seconds=3.0}"},
        {"digits of any script", program({"wait(\xD9\xA3.\xD9\xA5)"}), "WAIT@2{seconds=3.5}"},
        {"above the run-time bound is still a pause", program({"wait(99999)"}),
         "WAIT@2{seconds=99999.0}"},
        {"inside a joined line", program({"wait(1)#print(1)"}),
         R"(MULTI@2[WAIT@2{seconds=1.0}; PRINT@2{text="1"}])"},
    });
}

// The first five rows get no message about pauses: the form does not claim them and they end as
// unknown lines. `wait = 2` is refused by the reserved-word rule for variable names instead.
TEST(ParseWait, WhatIsNoPause) {
    expect_faults({
        {"a variable", program({"wait(t)"}), {diag(2, unknown("wait(t)"))}},
        {"a negative number", program({"wait(-1)"}), {diag(2, unknown("wait(-1)"))}},
        {"no parentheses", program({"wait 2"}), {diag(2, unknown("wait 2"))}},
        {"an unclosed parenthesis", program({"wait(2"}), {diag(2, unknown("wait(2"))}},
        {"a point without decimals", program({"wait(2.)"}), {diag(2, unknown("wait(2.)"))}},
        {"the reserved word as a variable",
         program({"wait = 2"}),
         {diag(2, compose(ERR_SYNTAX, "'wait' 是 VOK 关键词，不能当变量名"))}},
    });
}

// --- Definitions --------------------------------------------------------------------------

TEST(ParseDefinition, OneLineAndIndentedBodiesAreTheSame) {
    const std::string hi = R"(FUNC_DEF@2{name="hi",params=[]}[PRINT@2{text="hi"}])";
    expect_trees({
        {"after a hash", program({R"(/def/(hi)#print("hi"))"}), hi},
        {"no hash before the first statement", program({R"(/def/(hi)print("hi"))"}), hi},
        {"colon and spaces", program({R"(/def/ ( hi ) : #print("hi"))"}), hi},
        {"indented line", program({"/def/(hi):", R"(    print("hi"))"}), hi},
        {"one line continued below", program({"/def/(hi)#", R"(  print("hi"))"}), hi},
        {"comments on the definition line", program({R"(/def/(hi) ^f^ #print("hi"))"}), hi},
    });
}

TEST(ParseDefinition, Parameters) {
    expect_trees({
        {"two", program({"/def/(add)/v/a/v/b#print(str a)"}),
         R"(FUNC_DEF@2{name="add",params=["a","b"]}[PRINT@2{ref="a",str_mode=true}])"},
        {"a name may repeat", program({"/def/(f)/v/a/v/a", "    print(a)"}),
         R"(FUNC_DEF@2{name="f",params=["a","a"]}[PRINT@2{ref="a",str_mode=false}])"},
    });
    // What follows the last readable parameter is taken as the start of the body, so a slip in the
    // head shows up as a body fault. In the last row the name takes all of `nprint`, which leaves
    // `(n)` as the first statement.
    expect_faults({
        {"a space ends the parameters",
         program({"/def/(add)/v/a /v/b#print(1)"}),
         {diag(2, body_fault("add", 2, inline_unknown("/v/b")))}},
        {"the colon may only follow the name",
         program({"/def/(f)/v/a:", "    print(a)"}),
         {diag(2, body_fault("f", 2, inline_unknown(":")))}},
        {"a parameter name runs as far as name characters go",
         program({"/def/(f)/v/nprint(n)"}),
         {diag(2, body_fault("f", 2, inline_unknown("(n)")))}},
    });
}

TEST(ParseDefinition, BodyLines) {
    expect_trees({
        {"every body statement has the definition's line",
         program({"/def/(f):", "    print(1)", "      n = 2", "  print(n)", "print(3)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[PRINT@2{text="1"}; ASSIGN@2{name="n",value="2"}; )"
         R"(PRINT@2{ref="n",str_mode=false}]; PRINT@6{text="3"})"},
        {"blank lines inside the body",
         program({"/def/(f):", "    print(1)", "", "   \t", "    print(2)", "print(3)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[PRINT@2{text="1"}; PRINT@2{text="2"}]; )"
         R"(PRINT@7{text="3"})"},
        {"the one-line statements come first", program({"/def/(f)#print(1)", "    print(2)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[PRINT@2{text="1"}; PRINT@2{text="2"}])"},
        {"a comment that ends a body line is dropped",
         program({"/def/(f):", "    print(1) ^one^", "    ^note^", "    a = 2^3 ^c^", "    b = ^"}),
         R"(FUNC_DEF@2{name="f",params=[]}[PRINT@2{text="1"}; ASSIGN@2{name="a",value="2^3"}; )"
         R"(ASSIGN@2{name="b",value="^"}])"},
        {"other comments go as in any inline statement",
         program({"/def/(f):", "    print(1) \xE2\x86\x90 one", "    print(2) ^a^ ^b^"}),
         R"(FUNC_DEF@2{name="f",params=[]}[PRINT@2{text="1"}; PRINT@2{text="2"}])"},
        {"a definition inside a loop body",
         program({"for(2):", "    /def/(f):", "        print(1)", "    print(2)", "print(3)"}),
         R"(FOR_N@2{count=2,count_ref=none}[FUNC_DEF@3{name="f",params=[]}[PRINT@3{text="1"}]; )"
         R"(PRINT@5{text="2"}]; PRINT@6{text="3"})"},
        {"a tab is deeper than nothing", program({"/def/(f):", "\tprint(1)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[PRINT@2{text="1"}])"},
        {"key statements need no import in a body", program({"/def/(f)#open key#k = <key>"}),
         R"(FUNC_DEF@2{name="f",params=[]}[OPEN_KEY@2; KEY_READ@2{name="k"}])"},
    });
}

TEST(ParseDefinition, BodyLinesAreNeverTopLevelLines) {
    expect_trees({
        // At the top level these would be an else without an if and a head without a body.
        {"taken lines are not dispatched",
         program({"/def/(f):", "    if a:", "    print(1)", "    else:", "    print(2)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[IF@2{condition="a"}[PRINT@2{text="1"}] )"
         R"(else[PRINT@2{text="2"}]])"},
        {"a head's next entry skips the body lines",
         program({"if a:", "    /def/(f):", "        print(1)", "    print(2)"}),
         R"(IF@2{condition="a"}[FUNC_DEF@3{name="f",params=[]}[PRINT@3{text="1"}]; )"
         R"(PRINT@5{text="2"}])"},
        {"a body line would be a joined line", program({"/def/(f):", "    print(1)#print(2)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[PRINT@2{text="1"}; PRINT@2{text="2"}])"},
        {"an unindented comment line ends the body",
         program({"/def/(f):", "    print(1)", "^note^", "print(2)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[PRINT@2{text="1"}]; PRINT@5{text="2"})"},
    });
    expect_faults({
        {"a failed definition keeps its lines",
         program({"/def/(f):", "    foo", "    bar", "baz"}),
         {diag(2, body_fault("f", 2, inline_unknown("foo"))), diag(5, unknown("baz"))}},
    });
}

// Indentation inside a body closes no block: a statement goes into the innermost open one. An
// `else` searches outwards for the nearest `if` without an else part and closes the blocks opened
// after it. With `if a`, `if b`, 1, `else`, 2, `else`, 3 the first `else` goes to b; the second
// finds b already in its else part and goes on to a.
TEST(ParseDefinition, BodyBlocks) {
    expect_trees({
        {"a statement back at the if's indentation still belongs to it",
         program({"/def/(f):", "    if a:", "        print(1)", "    print(2)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[IF@2{condition="a"}[PRINT@2{text="1"}; )"
         R"(PRINT@2{text="2"}]])"},
        {"else switches to the else part",
         program({"/def/(f)#if a:#print(1)#else#print(2)#print(3)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[IF@2{condition="a"}[PRINT@2{text="1"}] )"
         R"(else[PRINT@2{text="2"}; PRINT@2{text="3"}]])"},
        {"else with its colon", program({"/def/(f)#if a:#print(1)#else:#print(2)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[IF@2{condition="a"}[PRINT@2{text="1"}] )"
         R"(else[PRINT@2{text="2"}]])"},
        {"loops nest", program({"/def/(f)#for(2):#for a < 3:#print(1)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[FOR_N@2{count=2,count_ref=none}[)"
         R"(FOR_C@2{condition="a < 3"}[PRINT@2{text="1"}]]])"},
        {"else closes the blocks opened after its if",
         program({"/def/(f)#if a:#for(2):#print(1)#else#print(2)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[IF@2{condition="a"}[FOR_N@2{count=2,count_ref=none}[)"
         R"(PRINT@2{text="1"}]] else[PRINT@2{text="2"}]])"},
        {"an if inside a loop", program({"/def/(f)#for(2):#if a:#print(1)#else#print(2)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[FOR_N@2{count=2,count_ref=none}[IF@2{condition="a"}[)"
         R"(PRINT@2{text="1"}] else[PRINT@2{text="2"}]]])"},
        {"an else passes over an if already in its else part",
         program({"/def/(f)#if a:#if b:#print(1)#else#print(2)#else#print(3)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[IF@2{condition="a"}[IF@2{condition="b"}[)"
         R"(PRINT@2{text="1"}] else[PRINT@2{text="2"}]] else[PRINT@2{text="3"}]])"},
        {"an else right after the if", program({"/def/(f)#if a:#else#print(1)"}),
         R"(FUNC_DEF@2{name="f",params=[]}[IF@2{condition="a"} else[PRINT@2{text="1"}]])"},
        {"empty pieces are passed over", program({"/def/(f)##print(1)# #"}),
         R"(FUNC_DEF@2{name="f",params=[]}[PRINT@2{text="1"}])"},
        {"an if alone is a body", program({"/def/(f)#if a:"}),
         R"(FUNC_DEF@2{name="f",params=[]}[IF@2{condition="a"}])"},
    });
}

TEST(ParseDefinition, Faults) {
    // Bare text without titles, for use inside body_fault. It covers both an `else` with no `if`
    // open and one whose only `if` already has its else part.
    const std::string else_without_if = "else 没有对应的 if";
    expect_faults({
        {"no name in parentheses",
         program({"/def/hi#print(1)"}),
         {diag(2,
               compose(ERR_SYNTAX,
                       "/def/hi#print(1)（正确写法: /def/(名字)/v/参数#print(...)#print(...)）"))}},
        {"a name starting with a digit",
         program({"/def/(1a)"}),
         {diag(2, compose(ERR_SYNTAX,
                          "/def/(1a)（正确写法: /def/(名字)/v/参数#print(...)#print(...)）"))}},
        {"the quoted line has no comments",
         program({"/def/() ^x^"}),
         {diag(2, compose(ERR_SYNTAX,
                          "/def/()（正确写法: /def/(名字)/v/参数#print(...)#print(...)）"))}},
        {"a failing statement, with its own titles",
         program({"/def/(f)#print(1)#foo#bar"}),
         {"2: Argument error. 参数错误（给多了或给少了）。 函数 f 的函数体第 2 行有错: Signal "
          "unknown. 未知信号（这是啥？）。 函数体语句无法识别: foo"}},
        {"a failing statement without titles",
         program({"/def/(f)#名字 = 1"}),
         {diag(2, body_fault("f", 2,
                             "名字不能是中文（公告规则：变量名/按钮名只能用字母开头，字母、数字、"
                             "下划线组成）: 名字 = 1"))}},
        {"a failing body line is reported at the definition",
         program({"print(1)", "/def/(f):", "    print(1)", "    for 3:"}),
         {diag(3,
               body_fault("f", 3,
                          compose(ERR_SYNTAX, "for 3:（计次循环要写括号，正确写法: for(3):）")))}},
        {"an indented # line is no comment in a body",
         program({"/def/(f):", "    # note"}),
         {diag(2, body_fault("f", 2, inline_unknown("note")))}},
        {"else without an if",
         program({"/def/(f)#else#print(1)"}),
         {diag(2, body_fault("f", 2, else_without_if))}},
        {"else whose if already has one",
         program({"/def/(f)#if a:#print(1)#else#print(2)#else#print(3)"}),
         {diag(2, body_fault("f", 2, else_without_if))}},
        {"definitions do not nest",
         program({"/def/(f):", "    /def/(g)#print(1)"}),
         {diag(2, body_fault("f", 2, inline_unknown("/def/(g)")))}},
        {"a glide without its import",
         program({"/def/(f)#sm:/m/b/x=1/y=2"}),
         {diag(2, body_fault("f", 2, compose(ERR_LIB, "sm 滑动语法需要先 import sm")))}},
        {"no body", program({"/def/(f)"}), {diag(2, no_body("f"))}},
        {"only a comment below", program({"/def/(f):", "    ^note^"}), {diag(2, no_body("f"))}},
        {"only empty pieces", program({"/def/(f)# # ^c^"}), {diag(2, no_body("f"))}},
    });
    // The rows above build their texts with compose and the helpers and would follow a change
    // there. This literal fixes the full wording, titles included.
    EXPECT_EQ(
        errors(parse(program({"/def/(f)"}))),
        Lines{"2: Syntax noise detected. 检测到语法噪音（多余的符号）。 函数 f 没有函数体（用 # "
              "写语句，如 /def/(名字)#print(\"hi\")）"});
}

// The hint comes before the missing-body fault, both at the definition's line. No body line may
// have been taken, not even one with just a comment, and the first non-blank line below must start
// with # once trimmed. In the second row `#print(n)` is indented by 2, less than the definition's
// 4, so it is no body line and gives the hint.
TEST(ParseDefinition, EmptyBodyHint) {
    expect_faults({
        {"the body written as a comment line",
         program({"/def/(f):", R"(#print("x"))"}),
         {diag(2, empty_body_hint("f", 3, R"(#print("x"))")), diag(2, no_body("f"))}},
        {"blank lines before it; the text is trimmed",
         program({"if a:", "    /def/(f)/v/n", "", "  #print(n)  "}),
         {diag(3, empty_body_hint("f", 5, "#print(n)")), diag(3, no_body("f"))}},
        {"the text keeps its comments",
         program({"/def/(f)", "#print(1) ^c^"}),
         {diag(2, empty_body_hint("f", 3, "#print(1) ^c^")), diag(2, no_body("f"))}},
        {"not when a body line was taken",
         program({"/def/(f)", "    ^note^", "#print(1)"}),
         {diag(2, no_body("f"))}},
        {"not when a line without # follows",
         program({"/def/(f)", "^c^ #print(1)"}),
         {diag(2, no_body("f"))}},
        {"the line after the blank ones decides",
         program({"/def/(f)", "", "print(1)", "#print(2)"}),
         {diag(2, no_body("f"))}},
        {"among the other diagnostics, in line order",
         program({"foo", "/def/(f)", "#print(1)", "bar"}),
         {diag(2, unknown("foo")), diag(3, empty_body_hint("f", 4, "#print(1)")),
          diag(3, no_body("f")), diag(5, unknown("bar"))}},
    });
    EXPECT_EQ(
        errors(parse(program({"/def/(f):", R"(#print("x"))"}))).front(),
        "2: 函数 f 函数体为空：第 3 行 \"#print(\"x\")\" 行首 # 是 VOK 注释，不是函数体。函数体请写"
        "成：① 单行 /def/(a):#print(\"...\") 或 ② 换行缩进 /def/(a):\n    print(\"...\")");
}

TEST(ParseDefinition, AFaultyHeadTakesNoBody) {
    // Without a name there is no definition to give the lines to; they stay program lines.
    expect_faults({
        {"the lines below are read on their own",
         program({"/def/(1f):", "    foo"}),
         {diag(2, compose(ERR_SYNTAX,
                          "/def/(1f):（正确写法: /def/(名字)/v/参数#print(...)#print(...)）")),
          diag(3, unknown("foo"))}},
    });
}

// --- Calls ----------------------------------------------------------------------------------

TEST(ParseCall, Calls) {
    // Argument values stay unread texts: `1 + x` is not computed, and a quoted value keeps its
    // quotes, hence the doubled ones in the dump. A # splits the line if the pieces parse, as in
    // `def f /a=1#print(1)`. Splitting `"x#y"` would leave `y"`, which is no statement, so that
    // line is read whole as one call.
    expect_trees({
        {"no arguments", program({"def hi"}), R"(FUNC_CALL@2{name="hi",args={}})"},
        {"arguments in written order", program({"def add /b=2/a=1"}),
         R"(FUNC_CALL@2{name="add",args={b:"2",a:"1"}})"},
        {"values are trimmed texts", program({"def add /a = 1 + x  /b= \"hi there\" "}),
         R"(FUNC_CALL@2{name="add",args={a:"1 + x",b:""hi there""}})"},
        {"a repeated parameter keeps its place and the last text", program({"def f /a=1/b=2/a=3"}),
         R"(FUNC_CALL@2{name="f",args={a:"3",b:"2"}})"},
        {"no space needed before the first argument", program({"def f/a=1"}),
         R"(FUNC_CALL@2{name="f",args={a:"1"}})"},
        {"inside a joined line", program({"def f /a=1#print(1)"}),
         R"(MULTI@2[FUNC_CALL@2{name="f",args={a:"1"}}; PRINT@2{text="1"}])"},
        {"a hash in a value when the pieces do not parse", program({R"(def f /a="x#y")"}),
         R"(FUNC_CALL@2{name="f",args={a:""x#y""}})"},
        {"in a function body", program({"/def/(g)#def f /a=1"}),
         R"(FUNC_DEF@2{name="g",params=[]}[FUNC_CALL@2{name="f",args={a:"1"}}])"},
    });
}

TEST(ParseCall, Faults) {
    const auto form = [](std::string_view line) {
        return compose(ERR_ARG, std::string(line) + "（正确写法: def 名字 [/参数=值/参数=值]）");
    };
    // For calls whose name was read: just the text from where reading stopped is quoted, not the
    // whole line.
    const auto arguments = [](std::string_view rest) {
        return compose(ERR_ARG, "def 调用参数写错了: " + std::string(rest) +
                                    "（正确写法: def 名字 /参数=值/参数=值）");
    };
    // `def add /a=10/2` takes a=10, finds no `name=value` after the next slash and stops at `/2`.
    // In `/a=/b=1` the first value is empty, so the whole rest is quoted. `def x = 1` takes x as
    // the function name and stops at `= 1`; the line is not passed on to the assignment.
    expect_faults({
        {"a name starting with a digit", program({"def 1add"}), {diag(2, form("def 1add"))}},
        {"a Chinese name", program({"def 名字"}), {diag(2, form("def 名字"))}},
        {"a value cannot hold a slash", program({"def add /a=10/2"}), {diag(2, arguments("/2"))}},
        {"an argument needs its slash", program({"def add a=1"}), {diag(2, arguments("a=1"))}},
        {"an argument needs a value",
         program({"def add /a=/b=1"}),
         {diag(2, arguments("/a=/b=1"))}},
        {"the call comes before the assignment",
         program({"def x = 1"}),
         {diag(2, arguments("= 1"))}},
    });
    EXPECT_EQ(
        errors(parse(program({"def add /a=10/2"}))),
        Lines{"2: Argument error. 参数错误（给多了或给少了）。 def 调用参数写错了: /2（正确写法: "
              "def 名字 /参数=值/参数=值）"});
    // Only `def` and a space start a call.
    EXPECT_EQ(errors(parse(program({"Def f"}))), Lines{diag(2, unknown("Def f"))});
    EXPECT_EQ(errors(parse(program({"def\tf"}))), Lines{diag(2, unknown("def\tf"))});
}

TEST(ParseFunctionRobustness, LongDefinitionsAndCalls) {
    // Each `if` opens its block inside the one before, so this one line nests 20000 levels.
    // Reading and freeing the tree both have to stand that depth.
    std::string deep = "/def/(f)";
    for (int i = 0; i < 20000; ++i)
        deep += "#if a:";
    // Carries its own /being/ line, as it does not go through program(). The breaks at the end of
    // one round and the start of the next leave a blank line between body lines.
    std::string many_lines = "/being/\n/def/(f):";
    for (int i = 0; i < 20000; ++i)
        many_lines += "\n    print(1)\n";
    // Long runs of one character, where a form that scans the rest again from each position would
    // take quadratic time. The 100000 nines are also far above the largest double, about 1.8e308.
    const std::vector<std::string> sources = {
        program({deep}),
        many_lines,
        program({"/def/(f)" + std::string(100000, '#')}),
        program({"/def/(f)" + std::string(50000, '^')}),
        program({"def f " + std::string(100000, '/')}),
        program({"def f /a=" + std::string(100000, ' ') + "/"}),
        program({"wait(" + std::string(100000, '9') + ")"}),
        program({"sm:/m/b/x=1/y=" + std::string(100000, ' ')}),
    };
    // Started after the sources are built, so their cost does not count; a steady clock ignores
    // changes of the system time.
    const auto start = std::chrono::steady_clock::now();
    for (const auto& source : sources) {
        SCOPED_TRACE(source.substr(0, 40));
        const ParseResult result = parse(source);
        // Either outcome will do, but exactly one: a tree without errors, or errors without a
        // tree. Both or neither makes the two sides equal and fails.
        EXPECT_NE(result.statements == nullptr, result.errors.empty());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace vok
