// Inline statements: the pieces of joined lines (and later of function bodies and touch
// lines), read by their own list of forms with their own messages.
#include "parser/forms_stage.h"
#include "parser/inline_stmt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse_dump.h"
#include "vok/diagnostic.h"

namespace vok {
namespace {

struct InlineCase {
    std::string text;
    std::string expected;  // the dumped statement, or "ERROR " and the message
};

std::string read(std::string_view text, bool sm_imported = false) {
    const InlineResult r = _parse_inline_stmt(text, 7, sm_imported, {});
    if (r.node && !r.message) return test::dump_node(*r.node);
    if (!r.node && r.message) return "ERROR " + *r.message;
    if (!r.node && !r.message) return "NOTHING";
    return "BOTH";
}

void expect_reads(const std::vector<InlineCase>& cases, bool sm_imported = false) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read(c.text, sm_imported), c.expected);
    }
}

// For messages with titles. The message about Chinese names has none, so those rows write out
// `ERROR ` and the text themselves.
std::string error(TitlePair titles, std::string_view detail) {
    return "ERROR " + compose(titles, detail);
}

// An `else` is a node of its own here; joining it to its `if` is left to the reader of a function
// body. Values stay texts: the assignment cuts at the first `=`, so `a == 1` gives the value `=
// 1`, and `bm/1/10` is no random number. `for a < 3 :` loses just the colon and keeps the blank
// before it.
TEST(ParseInline, Statements) {
    expect_reads({
        {R"(  print("Hi") )", R"(PRINT@7{text="Hi"})"},
        {R"(print("and"))", R"(PRINT@7{text="and"})"},
        {R"(print("a" and b) c=31)", R"(PRINT_C@7{concat=[{lit:"a"},{ref:"b"}],color=31})"},
        {"print(str a)c=32", R"(PRINT_C@7{ref="a",str_mode=true,color=32})"},
        {"print(int 1 a)", R"(PRINT@7{ref="a",list_index=1})"},
        {"print(007)", R"(PRINT@7{text="007"})"},
        {"for(3)", "FOR_N@7{count=3,count_ref=none}"},
        {"for (n):", R"(FOR_N@7{count=none,count_ref="n"})"},
        {"for a < 3 :", R"(FOR_C@7{condition="a < 3 "})"},
        {"if a > 1:", R"(IF@7{condition="a > 1"})"},
        {"else", "ELSE@7"},
        {"else:", "ELSE@7"},
        // Values are never split into parts here.
        {R"(s = "a" and b)", R"(ASSIGN@7{name="s",value=""a" and b"})"},
        {"ok = a and b", R"(ASSIGN@7{name="ok",value="a and b"})"},
        {"r = bm/1/10", R"(ASSIGN@7{name="r",value="bm/1/10"})"},
        {"a == 1", R"(ASSIGN@7{name="a",value="= 1"})"},
        {"print(1) ^note^", R"(PRINT@7{text="1"})"},
    });
}

// These give neither a node nor a message, so a caller must expect both to be missing. The escaped
// bytes are a left arrow, which also starts a comment.
TEST(ParseInline, NothingForAnEmptyText) {
    expect_reads({{"", "NOTHING"},
                  {"  \t", "NOTHING"},
                  {"^note^", "NOTHING"},
                  {"\xE2\x86\x90 note", "NOTHING"}});
}

// One remaining piece is returned as it is, without a MULTI around it. Quotes do not protect a #:
// `a = "x#b = 2"` becomes two assignments because both halves parse. `t = "#"` leaves a lone quote
// as its second piece, which fails, so the whole text is read again as one assignment. In the last
// row the quotes keep `^c^` from being dropped as a comment, and that middle piece is no
// statement.
TEST(ParseInline, JoinedText) {
    expect_reads({
        {"print(1)#print(2)", R"(MULTI@7[PRINT@7{text="1"}; PRINT@7{text="2"}])"},
        {"print(1)# #", R"(PRINT@7{text="1"})"},
        {"if a:#print(1)#else#print(2)",
         R"(MULTI@7[IF@7{condition="a"}; PRINT@7{text="1"}; ELSE@7; PRINT@7{text="2"}])"},
        {R"(a = "x#b = 2")",
         R"(MULTI@7[ASSIGN@7{name="a",value=""x"}; ASSIGN@7{name="b",value="2""}])"},
        // A piece that fails sends the whole text on.
        {R"(t = "#")", R"(ASSIGN@7{name="t",value=""#""})"},
        {"print(1)#bad", error(ERR_SIGNAL, "函数体语句无法识别: print(1)#bad")},
        // Comments go before the split; a piece that is only a comment is no statement.
        {"print(1)#^c^", R"(PRINT@7{text="1"})"},
        {"a = '#^c^#b = '", R"(ASSIGN@7{name="a",value="'#^c^#b = '"})"},
    });
}

// Near misses of `if` and `for` get their own advice, with the count taken over: `for  12 :`
// suggests `for(12):`. `else :` gets none, as a blank before the colon is not accepted. A dropped
// comment leaves the blanks around it, so `foo ^c^ bar` is quoted with two.
TEST(ParseInline, Faults) {
    expect_reads({
        {"if(a):", error(ERR_SYNTAX, "if(a):（正确写法: if 条件:）")},
        {"if a", error(ERR_SYNTAX, "if a（正确写法: if 条件:）")},
        {"for 3:", error(ERR_SYNTAX, "for 3:（计次循环要写括号，正确写法: for(3):）")},
        {"for  12 :", error(ERR_SYNTAX, "for  12 :（计次循环要写括号，正确写法: for(12):）")},
        {"for x", error(ERR_SYNTAX, "for x（计次循环要写括号: for(次数):，条件循环: for 条件:）")},
        {"for(a b)",
         error(ERR_SYNTAX, "for(a b)（计次循环要写括号: for(次数):，条件循环: for 条件:）")},
        {"print = 1", error(ERR_SYNTAX, "'print' 是 VOK 关键词，不能当变量名")},
        {"y = 1", error(ERR_SYNTAX, "'y' 是坐标保留字：只能读按钮坐标（如 x(球)），不能当变量名")},
        {"名字 = 1",
         "ERROR 名字不能是中文（公告规则：变量名/按钮名只能用字母开头，字母、数字、"
         "下划线组成）: 名字 = 1"},
        // The text quoted is the one without its comments.
        {"名字 ^c^",
         "ERROR 名字不能是中文（公告规则：变量名/按钮名只能用字母开头，字母、数字、"
         "下划线组成）: 名字"},
        {"1a = 2", error(ERR_SIGNAL, "函数体语句无法识别: 1a = 2")},
        {"else :", error(ERR_SIGNAL, "函数体语句无法识别: else :")},
        {"// old", error(ERR_SIGNAL, "函数体语句无法识别: // old")},
        {"print(/len/s)", error(ERR_SIGNAL, "函数体语句无法识别: print(/len/s)")},
        {R"(print("x")/m/b)", error(ERR_SIGNAL, R"(函数体语句无法识别: print("x")/m/b)")},
        {"foo ^c^ bar", error(ERR_SIGNAL, "函数体语句无法识别: foo  bar")},
    });
}

// The faults of a call are worded differently from those at the top level and do not quote the
// text. The last row differs too: a top-level line splits `def f /a=1#print(1)` into two
// statements, while here the # and what follows belong to the value.
TEST(ParseInline, PausesAndCalls) {
    expect_reads({
        {"wait(2)", "WAIT@7{seconds=2.0}"},
        {"WAIT(0.25)", "WAIT@7{seconds=0.25}"},
        {"def add /a=1/b = x ", R"(FUNC_CALL@7{name="add",args={a:"1",b:"x"}})"},
        {"def hi", R"(FUNC_CALL@7{name="hi",args={}})"},
        {"wait(t)", error(ERR_SIGNAL, "函数体语句无法识别: wait(t)")},
        {"def 1a", error(ERR_ARG, "def 调用写错了（正确写法: def 名字 [/参数=值]）")},
        {"def f /a=1/2",
         error(ERR_ARG, "def 调用参数写错了（正确写法: def 名字 /参数=值/参数=值）")},
        {"def f a=1", error(ERR_ARG, "def 调用参数写错了（正确写法: def 名字 /参数=值/参数=值）")},
        // No definitions inline; a text starting with `def ` is not split at its hashes.
        {"/def/(f)#print(1)", error(ERR_SIGNAL, "函数体语句无法识别: /def/(f)#print(1)")},
        {"def f /a=1#print(1)", R"x(FUNC_CALL@7{name="f",args={a:"1#print(1)"}})x"},
    });
}

// A coordinate is a whole number or a name: 10 is stored as a number, `a` as a text, and 1.5 is
// refused. For glides the shape is judged before the import, so `sm:/m/b/x=1` gets the syntax
// message although sm is not imported.
TEST(ParseInline, Moves) {
    expect_reads({
        {"/m/b/x=10/y=-20", R"(MOVE@7{name="b",x=10,y=-20,smooth=false})"},
        {"/m/ok/x = a / y = -5 ", R"(MOVE@7{name="ok",x="a",y=-5,smooth=false})"},
        {"/m/b/x=1.5/y=0",
         error(ERR_SYNTAX, R"(/m/b/x=1.5/y=0（正确写法: /m/名字/x=N/y=M 或音乐 /m/"歌.mp3"/m/）)")},
        {"/m/b/X=1/y=0",
         error(ERR_SYNTAX, R"(/m/b/X=1/y=0（正确写法: /m/名字/x=N/y=M 或音乐 /m/"歌.mp3"/m/）)")},
        // Glides are claimed by their prefix; without the import a well-formed glide is refused.
        {"sm:/m/b/x=1/y=2", error(ERR_LIB, "sm 滑动语法需要先 import sm")},
        {"/sm/b/x=1/y=2", error(ERR_LIB, "/sm/ 滑动语法需要先 import slowmove")},
        {"sm:/m/b/x=1", error(ERR_SYNTAX, "sm:/m/b/x=1（正确写法: sm:/m/名字/x=N/y=M）")},
        {"/sm/b", error(ERR_SYNTAX, "/sm/b（正确写法: /sm/名字/x=N/y=M）")},
    });
    // One flag admits both spellings of a glide, and it also reaches the pieces of a joined text.
    expect_reads(
        {
            {"sm:/m/b/x=1/y=n", R"(MOVE@7{name="b",x=1,y="n",smooth=true})"},
            {"/sm/b/x=-300/y=999", R"(MOVE@7{name="b",x=-300,y=999,smooth=true})"},
            {"/sm/b/x=1/y=2#wait(0.5)",
             R"(MULTI@7[MOVE@7{name="b",x=1,y=2,smooth=true}; WAIT@7{seconds=0.5}])"},
            {"sm:/m/b/x=1", error(ERR_SYNTAX, "sm:/m/b/x=1（正确写法: sm:/m/名字/x=N/y=M）")},
        },
        /*sm_imported=*/true);
}

// A file name runs to the last closing mark, so `/m/"a"/m/"b"/m/` gives the single name `a"/m/"b`.
// The volume is a whole number and is not limited here, as 150 shows; the speed is a fraction, so
// 2 becomes 2.0.
TEST(ParseInline, Music) {
    expect_reads({
        {R"(/m/"歌.mp3"/m/)", R"(MUSIC@7{action="play",file="歌.mp3"})"},
        {R"(/m/"a"/m/"b"/m/)", R"(MUSIC@7{action="play",file="a"/m/"b"})"},
        {"/m/v=150/m/", R"(MUSIC@7{action="volume",value=150})"},
        {"/m/v = 5/m/", R"(MUSIC@7{action="volume",value=5})"},
        {"/m/s=0.5/m/", R"(MUSIC@7{action="speed",value=0.5})"},
        {"/m/s=2/m/", R"(MUSIC@7{action="speed",value=2.0})"},
        {"/m/die/m/", R"(MUSIC@7{action="die"})"},
        {"/m/s=-1/m/",
         error(ERR_SYNTAX, R"(/m/s=-1/m/（正确写法: /m/名字/x=N/y=M 或音乐 /m/"歌.mp3"/m/）)")},
        {"/m/die",
         error(ERR_SYNTAX, R"(/m/die（正确写法: /m/名字/x=N/y=M 或音乐 /m/"歌.mp3"/m/）)")},
    });
}

// For `/L/` the case message needs a text that is otherwise right: `/l/b/L/` gets it, while
// `/l/1b/l/` gets the syntax message because of its name.
TEST(ParseInline, HideAndShow) {
    expect_reads({
        {"/h/b/h/", R"(HIDE@7{target="b"})"},
        {"/L/b/L/", R"(SHOW@7{target="b"})"},
        // A faulty hide is read on by the later forms.
        {"/h/b", error(ERR_SIGNAL, "函数体语句无法识别: /h/b")},
        {"/h/b/h", error(ERR_SIGNAL, "函数体语句无法识别: /h/b/h")},
        {"/H/b/H/", error(ERR_SIGNAL, "函数体语句无法识别: /H/b/H/")},
        {"/l/b/L/", error(ERR_CASE, "/l/b/L/（正确写法: /L/名字/L/，L 必须大写）")},
        {"/L/b/l/", error(ERR_CASE, "/L/b/l/（正确写法: /L/名字/L/，L 必须大写）")},
        {"/L/b", error(ERR_SYNTAX, "/L/b（正确写法: /L/名字/L/，L 必须大写）")},
        {"/l/1b/l/", error(ERR_SYNTAX, "/l/1b/l/（正确写法: /L/名字/L/，L 必须大写）")},
    });
}

// The key words must match exactly: a capital or a second blank makes the text unknown.
TEST(ParseInline, InputAndKeys) {
    expect_reads({
        {R"(name = input("你是谁？"))", R"(INPUT@7{name="name",prompt="你是谁？"})"},
        {R"(s=input ( "" ) )", R"(INPUT@7{name="s",prompt=""})"},
        // The input comes before the reserved-name test of assignments.
        {R"(print = input("x"))", R"(INPUT@7{name="print",prompt="x"})"},
        {"a = input()", R"x(ASSIGN@7{name="a",value="input()"})x"},
        {"open key", "OPEN_KEY@7"},
        {"die key", "DIE_KEY@7"},
        {"k = <key>", R"(KEY_READ@7{name="k"})"},
        {"key = <key>", R"(KEY_READ@7{name="key"})"},
        {"Open key", error(ERR_SIGNAL, "函数体语句无法识别: Open key")},
        {"open  key", error(ERR_SIGNAL, "函数体语句无法识别: open  key")},
    });
}

TEST(ParseInline, TheOrderOfTheForms) {
    expect_reads({
        // A pause before the counted loop and the assignment.
        {"wait(1)", "WAIT@7{seconds=1.0}"},
        // The faulty-if guard comes before the glides, the glides before `/m/`.
        {"if /m/b/x=1/y=2", error(ERR_SYNTAX, "if /m/b/x=1/y=2（正确写法: if 条件:）")},
        {"sm:/m/b/x=1/y=2", error(ERR_LIB, "sm 滑动语法需要先 import sm")},
        // The key read before the assignment.
        {"k = <key>", R"(KEY_READ@7{name="k"})"},
        {"k = <key> ", R"(KEY_READ@7{name="k"})"},
        {"k = <key>x", R"(ASSIGN@7{name="k",value="<key>x"})"},
        // String commands after the call and before the Chinese-name test.
        {"/str/a/b/", R"(STR_UPPER@7{ref="a"})"},
        {"/len/a", R"(STR_LEN@7{ref="a"})"},
        {"歌/m/",
         "ERROR 名字不能是中文（公告规则：变量名/按钮名只能用字母开头，字母、数字、"
         "下划线组成）: 歌/m/"},
    });
}

// The stage forms as a top-level line uses them: the kind of each fault.
TEST(ParseStageForms, FaultKinds) {
    // A plain function pointer lets hide, show and `/m/` share one table. The glides take the
    // import flag as a third argument and are checked after the loop.
    struct ClaimCase {
        std::string text;
        Claim (*form)(std::string_view, int);
        bool has_node;
        FormFault fault;
    };
    // No node together with FormFault::none means the form does not claim the text, as for
    // `/hide/`, and leaves it to others. The kinds keep apart what inline reading reports alike:
    // `/h/ok` is malformed and `/h/ok/h` has a bad target, yet inline both kinds end as unknown.
    const std::vector<ClaimCase> cases = {
        {"/h/ok/h/", parse_hide, true, FormFault::none},
        {"/h/ok", parse_hide, false, FormFault::malformed},
        {"/h/ok/", parse_hide, false, FormFault::malformed},
        {"/h/ok///", parse_hide, false, FormFault::malformed},
        {"/h/", parse_hide, false, FormFault::malformed},
        {"/h/ok/h", parse_hide, false, FormFault::bad_target},
        {"/h/1ok/h/", parse_hide, false, FormFault::bad_target},
        {"/hide/", parse_hide, false, FormFault::none},
        {"/L/ok/L/", parse_show, true, FormFault::none},
        {"/l/ok/l/", parse_show, false, FormFault::lower_case_marker},
        {"/l/ok", parse_show, false, FormFault::malformed},
        {"/m/ok", parse_slash_m, false, FormFault::malformed},
        {"/mm/", parse_slash_m, false, FormFault::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Claim claim = c.form(c.text, 3);
        EXPECT_EQ(claim.node != nullptr, c.has_node);
        EXPECT_EQ(claim.fault, c.fault);
    }
    // Neither glide form claims the other's prefix, even with the import present.
    EXPECT_FALSE(parse_sm_glide("/sm/b/x=1/y=2", 3, true).claimed());
    EXPECT_FALSE(parse_slash_sm_glide("sm:/m/b/x=1/y=2", 3, true).claimed());
    EXPECT_EQ(parse_sm_glide("sm:/m/b/x=1/y=2", 3, false).fault, FormFault::needs_import);
    EXPECT_EQ(parse_sm_glide("sm:/m/b", 3, false).fault, FormFault::malformed);
}

// The dump tells the two kinds apart: numbers appear bare, names in quotes. The escaped bytes are
// the Arabic-Indic digit three, which becomes the number 3.
TEST(ParseStageForms, Coordinates) {
    EXPECT_EQ(test::dump_value(_coord_node("-12")), "-12");
    EXPECT_EQ(test::dump_value(_coord_node("\xD9\xA3")), "3");
    EXPECT_EQ(test::dump_value(_coord_node("_x1")), R"("_x1")");
}

}  // namespace
}  // namespace vok
