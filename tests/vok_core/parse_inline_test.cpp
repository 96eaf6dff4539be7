// Inline statements: the pieces of joined lines (and later of function bodies and touch
// lines), read by their own list of forms with their own messages.
#include "inline_stmt.h"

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

// Reads with a fixed line number, which is why the expected trees all say @7. A node and a message
// exclude each other; "BOTH" makes a result that breaks this visible, and "NOTHING" is the valid
// outcome for a text without a statement.
std::string read(std::string_view text) {
    const InlineResult r = _parse_inline_stmt(text, 7, /*sm_imported=*/false, {});
    if (r.node && !r.message) return test::dump_node(*r.node);
    if (!r.node && r.message) return "ERROR " + *r.message;
    if (!r.node && !r.message) return "NOTHING";
    return "BOTH";
}

void expect_reads(const std::vector<InlineCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read(c.text), c.expected);
    }
}

// Builds the expected message with compose, so these tests pin the choice of title and the detail,
// not the wording of the title.
std::string error(TitlePair titles, std::string_view detail) {
    return "ERROR " + compose(titles, detail);
}

TEST(ParseInline, Statements) {
    // Only the closing colon is cut from a condition, so "a < 3 :" keeps its trailing space. An
    // assignment splits at the first equals sign, which turns "a == 1" into the value "= 1".
    // Digits in print stay text, so 007 keeps its zeros.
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

TEST(ParseInline, NothingForAnEmptyText) {
    // Neither a node nor a message is set for blank or comment-only text, so callers must allow
    // for both being absent. The escaped bytes are a left arrow, which starts a comment.
    expect_reads({{"", "NOTHING"},
                  {"  \t", "NOTHING"},
                  {"^note^", "NOTHING"},
                  {"\xE2\x86\x90 note", "NOTHING"}});
}

TEST(ParseInline, JoinedText) {
    // The split at # ignores quotes, so "x#b = 2" in quotes becomes two assignments. If a piece
    // cannot be read, the whole text is tried as one statement: the text "#" splits into two
    // halves, the second fails, and a single assignment results. One remaining piece is returned
    // directly, without a MULTI around it.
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

TEST(ParseInline, Faults) {
    // Near misses of a known form get a syntax message with the right spelling, while other texts
    // fall through to the unrecognised-statement message. Spacing matters: "else:" is a statement
    // but "else :" is not, and "if(a):" lacks the space after if. The suggestion for a bare count
    // reuses the number typed, so 12 yields for(12):.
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

}  // namespace
}  // namespace vok
