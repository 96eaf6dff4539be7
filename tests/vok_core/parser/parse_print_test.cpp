// Print, loop and branch heads, and assignment lines as the parser reads them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/pattern.h"
#include "parse_dump.h"
#include "parser/forms_print.h"
#include "parser/numbers.h"
#include "vok/diagnostic.h"
#include "vok/parser.h"

namespace vok {
namespace {

using test::dump;
using test::program;

// Both strings are compared whole, so `expected` pins the statement kind, its line after `@`, the
// field order and each value.
struct LineCase {
    std::string line;      // written as line 2, after the entry line
    std::string expected;  // the dumped statement
};

// Parses each case as a program of its own, so no case can affect another. A mismatch is reported
// and the loop goes on.
void expect_statements(const std::vector<LineCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(dump(parse(program({c.line}))), c.expected);
    }
}

// A line that fails alone, with its one diagnostic at line 2.
struct FaultCase {
    std::string line;
    std::string message;
};

// Compares the whole list of errors with a list of one, so a second diagnostic for the same line
// fails the case too.
void expect_faults(const std::vector<FaultCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(test::errors(parse(program({c.line}))),
                  std::vector<std::string>{test::diag(2, c.message)});
    }
}

// Builds the message for a line that no form accepts: the ERR_SIGNAL titles with the line quoted
// exactly as written.
std::string unknown(std::string_view line) {
    return compose(ERR_SIGNAL, line);
}

// What stands in the parentheses picks the fields: quoted text and numbers become `text`, a bare
// name becomes `ref`, and `str` or `int N` before a name sets `str_mode` or `list_index`. Printed
// numbers keep their spelling, so `007` stays `007`, while a colour is converted, so `c=031` gives
// 31. A colour also turns PRINT into PRINT_C.
TEST(ParsePrint, PlainForms) {
    expect_statements({
        {R"(print("Hi"))", R"(PRINT@2{text="Hi"})"},
        {R"(print( "Hi there " ))", R"(PRINT@2{text="Hi there "})"},
        {R"(print(""))", R"(PRINT@2{text=""})"},
        {R"(print("it's"))", R"(PRINT@2{text="it's"})"},
        {R"(print("Hi")c=31)", R"(PRINT_C@2{text="Hi",color=31})"},
        {R"(print( "Hi" ) c = 31)", R"(PRINT_C@2{text="Hi",color=31})"},
        {R"(print(str a))", R"(PRINT@2{ref="a",str_mode=true})"},
        {R"(print(str   a) c=32)", R"(PRINT_C@2{ref="a",str_mode=true,color=32})"},
        {R"(print(stra))", R"(PRINT@2{ref="stra",str_mode=false})"},
        {R"(print(int 0 a))", R"(PRINT@2{ref="a",list_index=0})"},
        {R"(print(int 12 lst)c=35)", R"(PRINT_C@2{ref="lst",list_index=12,color=35})"},
        {R"(print(a))", R"(PRINT@2{ref="a",str_mode=false})"},
        {R"(print ( _a1 ) c=30)", R"(PRINT_C@2{ref="_a1",str_mode=false,color=30})"},
        {R"(print(007))", R"(PRINT@2{text="007"})"},
        {R"(print(-1.50))", R"(PRINT@2{text="-1.50"})"},
        {R"(print(3) c=99)", R"(PRINT_C@2{text="3",color=99})"},
        {R"(print("a")c=031)", R"(PRINT_C@2{text="a",color=31})"},
        // Text inside the quotes is never read as another form.
        {R"(print("x")  )", R"(PRINT@2{text="x"})"},
        {R"(print("a/m/b and c"))", R"(PRINT@2{text="a/m/b and c"})"},
        // White space of any kind may stand before the first character inside.
        {"print(\xE3\x80\x80\"hi\")", R"(PRINT@2{text="hi"})"},
        {"print(\t\xE3\x80\x80str a)", R"(PRINT@2{ref="a",str_mode=true})"},
        {"print(\xC2\xA0-5) c=31", R"(PRINT_C@2{text="-5",color=31})"},
    });
}

// Printed digits keep their original bytes, but digits that serve as a number are converted: the
// two Arabic-Indic digits after `c=` give 31. The twenty nines exceed 64 bits and must still come
// out digit for digit, so a colour cannot be held in a machine integer.
TEST(ParsePrint, DigitsOfAnyScript) {
    expect_statements({
        {"print(\xD9\xA3)", "PRINT@2{text=\"\xD9\xA3\"}"},  // Arabic-Indic three
        {"print(\"a\") c=\xD9\xA3\xD9\xA1", "PRINT_C@2{text=\"a\",color=31}"},
        {"print(int \xD9\xA2 a)", "PRINT@2{ref=\"a\",list_index=2}"},
        {"print(\"a\") c=3\xD9\xA3", "PRINT_C@2{text=\"a\",color=33}"},  // mixed scripts
        {"print(\"a\") c=\xEF\xBC\x93\xEF\xBC\x91",
         "PRINT_C@2{text=\"a\",color=31}"},  // full width
        {"print(\"a\") c=99999999999999999999", "PRINT_C@2{text=\"a\",color=99999999999999999999}"},
    });
}

// Parts are bare names or literals in either kind of quote, kept in source order. No space is
// needed between a closing quote and `and`, and an empty literal still counts as a part.
TEST(ParsePrint, JoinedParts) {
    expect_statements({
        {R"(print("Hello, " and who and "!"))",
         R"(PRINT@2{concat=[{lit:"Hello, "},{ref:"who"},{lit:"!"}]})"},
        {R"(print("Score: " and s) c=33)",
         R"(PRINT_C@2{concat=[{lit:"Score: "},{ref:"s"}],color=33})"},
        {R"(print("a"and b))", R"(PRINT@2{concat=[{lit:"a"},{ref:"b"}]})"},
        {R"(print('x' and y)c=31)", R"(PRINT_C@2{concat=[{lit:"x"},{ref:"y"}],color=31})"},
        {R"(print(x and y))", R"(PRINT@2{concat=[{ref:"x"},{ref:"y"}]})"},
        {R"(print("" and x))", R"(PRINT@2{concat=[{lit:""},{ref:"x"}]})"},
        {R"(print("and"))", R"(PRINT@2{text="and"})"},
    });
}

// None of these lines falls back to a partly read statement. Some fail outside the joined form: a
// colour takes no minus sign, and a number takes neither a plus sign nor a bare trailing point.
TEST(ParsePrint, PartsThatDoNotSplitLeaveTheLineUnrecognised) {
    const std::vector<std::string> lines = {
        R"(print(brand and x))",      // the name holds "and"
        R"(print("Sandy" and x))",    // so does the quoted text
        R"(print(a and))",            // empty last part
        R"(print("a" and 5))",        // a number is no part
        R"(print("a" and "b) c=31)",  // unbalanced quote
        R"(print('Hi'))",             // single quotes only join
        R"(print(a + b))",
        R"(print("Hi") c=-1)",
        R"(print(1.))",
        R"(print(+1))",
        R"(print(int a))",
        R"(PRINT("a"))",
        R"(print "a")",
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(test::errors(parse(program({line}))),
                  std::vector<std::string>{test::diag(2, unknown(line))});
    }
}

// The text after `/about/` runs up to the parenthesis that closes the print. In `/about/a) )` the
// last `)` closes it, the space before it is dropped, and `sub` is `a)`. The `R"x(` delimiter is
// needed because that expected text itself contains `)"`.
TEST(ParsePrint, StringReads) {
    expect_statements({
        {R"(print(/len/s))", R"(STR_LEN@2{ref="s"})"},
        {R"(print( /str/s/2 ))", R"(STR_CHAR@2{ref="s",index=2})"},
        {R"(print(/str/s/about/lo w))", R"(STR_ABOUT@2{ref="s",sub="lo w"})"},
        {R"(print(/str/s/about/and))", R"(STR_ABOUT@2{ref="s",sub="and"})"},
        {"print(/str/s/about/a) )", R"x(STR_ABOUT@2{ref="s",sub="a)"})x"},
    });
}

TEST(ParsePrint, Guards) {
    const std::string rewrite_advice =
        "（/str/名字/b/、/s/、/and/、/take/.../to/ 是改写语句，不能放进 print()。"
        "请单独写命令（如 /str/a/b/）后再用 print(a) 查看结果）";
    const std::string one_statement = "（VOK 一行只能写一条语句，请把 print 和后面的语句分行写）";
    // Rewriting commands inside print, and a second statement behind it, get advice after the
    // quoted line instead of the plain unrecognised-line fault. `/str/a/up/` is not among those
    // commands, so it gets the plain fault.
    expect_faults({
        {"print(/str/a/b/)", compose(ERR_SYNTAX, "print(/str/a/b/)" + rewrite_advice)},
        {"print( /str/a/s/)", compose(ERR_SYNTAX, "print( /str/a/s/)" + rewrite_advice)},
        {R"(print(/str/a/and/"x"))",
         compose(ERR_SYNTAX, R"(print(/str/a/and/"x"))" + rewrite_advice)},
        {"print(/str/a/take/1/to/b)",
         compose(ERR_SYNTAX, "print(/str/a/take/1/to/b)" + rewrite_advice)},
        // The quoted line is the one without its comment.
        {"print(/str/a/b/) ^why^", compose(ERR_SYNTAX, "print(/str/a/b/)" + rewrite_advice)},
        {R"(print("x")/m/b/x=1/y=2)",
         compose(ERR_SYNTAX, R"(print("x")/m/b/x=1/y=2)" + one_statement)},
        {R"(print("x") sm:/m/b/x=1/y=2)",
         compose(ERR_SYNTAX, R"(print("x") sm:/m/b/x=1/y=2)" + one_statement)},
        {R"(print("x")按钮)", compose(ERR_SYNTAX, R"(print("x")按钮)" + one_statement)},
        {R"(print(a)c=31 /m/)", compose(ERR_SYNTAX, R"(print(a)c=31 /m/)" + one_statement)},
        // The guard needs `print(` written together.
        {R"(print ("x")/m/b)", unknown(R"(print ("x")/m/b)")},
        {"print(/str/a/up/)", unknown("print(/str/a/up/)")},
    });
}

// Digits in the parentheses fill `count`, a name fills `count_ref`, and the other field is `none`.
// In the condition form the last colon ends the head: `for x:y:` gives `x:y`, and a space before
// that colon stays in the condition.
TEST(ParseHeads, Loops) {
    expect_statements({
        {"for(3):", "FOR_N@2{count=3,count_ref=none}"},
        {"for(3)", "FOR_N@2{count=3,count_ref=none}"},
        {"for ( 10 ) :", "FOR_N@2{count=10,count_ref=none}"},
        {"for (n):", R"(FOR_N@2{count=none,count_ref="n"})"},
        {"for(\xD9\xA3):", "FOR_N@2{count=3,count_ref=none}"},
        {"for a < 3:", R"(FOR_C@2{condition="a < 3"})"},
        {"for a < 3 :  ", R"(FOR_C@2{condition="a < 3 "})"},
        {"for x:y:", R"(FOR_C@2{condition="x:y"})"},
        {"for 3a:", R"(FOR_C@2{condition="3a"})"},
    });
}

TEST(ParseHeads, CountWithoutParentheses) {
    // `n` is repeated in the suggested form as typed, so an Arabic-Indic three is not turned into
    // 3.
    const auto advice = [](std::string_view line, std::string_view n) {
        return compose(ERR_SYNTAX, std::string(line) + "（计次循环要写括号，正确写法: for(" +
                                       std::string(n) + "):）");
    };
    // The advice needs both a bare number and the colon; `for 3` has no colon and is plainly
    // unrecognised.
    expect_faults({
        {"for 3:", advice("for 3:", "3")},
        {"for  12 :", advice("for  12 :", "12")},
        {"for \xD9\xA3:", advice("for \xD9\xA3:", "\xD9\xA3")},
        {"for 3", unknown("for 3")},
        {"for(3)x", unknown("for(3)x")},
        {"for(a b):", unknown("for(a b):")},
        {"for(-1):", unknown("for(-1):")},
        {"For(3):", unknown("For(3):")},
    });
}

TEST(ParseHeads, IfAndElse) {
    expect_statements({
        {"if a = 1:", R"(IF@2{condition="a = 1"})"},
        {"if a > 1 :", R"(IF@2{condition="a > 1 "})"},
        {"if a: b:", R"(IF@2{condition="a: b"})"},
        {"if  1=1:", R"(IF@2{condition="1=1"})"},
    });
    // `if` needs white space after it, and `else:` must stand alone with no space before its
    // colon.
    expect_faults({
        {"if(a):", unknown("if(a):")},
        {"if a", unknown("if a")},
        {"IF a:", unknown("IF a:")},
        {"else :", unknown("else :")},
        {"else", unknown("else")},
        {"Else:", unknown("Else:")},
        {"else: print(1)", unknown("else: print(1)")},
    });
}

// The first `=` divides name from value, so `a == 1` has the value `= 1`. The value is raw text,
// quotes included, hence the doubled quotes around `and` in the dump. If it splits into valid
// parts, `concat` holds them and `value` is `none`. `sand and b` does not split, but unlike in
// print it stays a raw value and is no fault.
TEST(ParseAssignment, Values) {
    expect_statements({
        {"a = 1", R"(ASSIGN@2{name="a",value="1"})"},
        {"a=hello  world", R"(ASSIGN@2{name="a",value="hello  world"})"},
        {"_x1 = [1, 2]", R"(ASSIGN@2{name="_x1",value="[1, 2]"})"},
        {"printer = 1", R"(ASSIGN@2{name="printer",value="1"})"},
        {"xs = 1", R"(ASSIGN@2{name="xs",value="1"})"},
        {"a == 1", R"(ASSIGN@2{name="a",value="= 1"})"},
        {"a = b = c", R"(ASSIGN@2{name="a",value="b = c"})"},
        {R"(t = "and")", R"(ASSIGN@2{name="t",value=""and""})"},
        {R"(s = "a" and b)", R"(ASSIGN@2{name="s",value=none,concat=[{lit:"a"},{ref:"b"}]})"},
        {"ok = a and b", R"(ASSIGN@2{name="ok",value=none,concat=[{ref:"a"},{ref:"b"}]})"},
        {"w = sand and b", R"(ASSIGN@2{name="w",value="sand and b"})"},
        {"a = x + 1", R"(ASSIGN@2{name="a",value="x + 1"})"},
    });
}

TEST(ParseAssignment, Faults) {
    // Reserved words match in either case, and the message repeats the name as typed. A left side
    // of letters and digits that starts with a digit gets a name fault, whereas `a-b` leaves the
    // line unrecognised.
    expect_faults({
        {"print = 5", compose(ERR_SYNTAX, "'print' 是 VOK 关键词，不能当变量名")},
        {"Print = 5", compose(ERR_SYNTAX, "'Print' 是 VOK 关键词，不能当变量名")},
        {"X = 1",
         compose(ERR_SYNTAX, "'X' 是坐标保留字：只能读按钮坐标（如 x(球)），不能当变量名")},
        {"xy=1",
         compose(ERR_SYNTAX, "'xy' 是坐标保留字：只能读按钮坐标（如 x(球)），不能当变量名")},
        {"1a = 5",
         compose(ERR_IDENTITY, "变量名 '1a' 不合法（名字须字母开头，只用字母和数字，禁用下划线）")},
        {"12 = 5",
         compose(ERR_IDENTITY, "变量名 '12' 不合法（名字须字母开头，只用字母和数字，禁用下划线）")},
        {"a-b = 3", unknown("a-b = 3")},
        {"a =", unknown("a =")},
        {"= 1", unknown("= 1")},
    });
}

// The joined-parts form is read without its pattern's backtracking; it must agree with the
// pattern on every line, including those the pattern reads with white space in odd places.
TEST(ParsePrint, JoinedPartsReadAsTheirPatternReadsThem) {
    // The reference reading: group 1 is the inside, matched lazily so that white space before the
    // closing parenthesis stays out of it, and group 2 is the colour, if there is one.
    static const Regex pattern("^print\\s*\\(\\s*(.+?)\\s*\\)(?:\\s*c\\s*=\\s*(\\d+))?\\s*$");
    const std::vector<std::string> spaces = {"", "", " ", "  ", "\t", "\n", "\xC2\xA0"};
    const std::vector<std::string> parts = {"\"a b\"", "'x'", "a", "b1", "\"and\"", "\"\"",
                                            "5",       "\"",  ")", "(",  "c=3"};
    const std::vector<std::string> colours = {"", "", "c=31", "c = 3", "c=", "c=1 2", "c=x", ")"};
    // The fixed seed yields the same lines on each run, and braced lists call `pick` from left to
    // right, so a failure can be repeated.
    std::mt19937 random(2024);
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[random() % from.size()];
    };
    int joined = 0;
    for (int i = 0; i < 20000; ++i) {
        // A well-formed line as tokens, then a few tokens dropped, doubled or swapped.
        std::vector<std::string> tokens = {"print", pick(spaces), "(", pick(spaces), pick(parts)};
        // Runs one to three times: a draw of 2 gives k = 2, 1, 0, which adds three `and` tokens
        // and makes four parts.
        for (int k = static_cast<int>(random() % 3); k >= 0; --k) {
            // `std::string("and")` is spelled out because the elements of this braced list must
            // share one type.
            for (const auto& t : {pick(spaces), std::string("and"), pick(spaces), pick(parts)})
                tokens.push_back(t);
        }
        for (const auto& t :
             {pick(spaces), std::string(")"), pick(spaces), pick(colours), pick(spaces)})
            tokens.push_back(t);
        for (int k = static_cast<int>(random() % 3); k > 0; --k) {
            // Starts at 1, so the leading `print` is never dropped or moved. The list begins with
            // at least 14 tokens and loses at most two, so the divisor cannot reach zero.
            const std::size_t at = 1 + random() % (tokens.size() - 1);
            switch (random() % 3) {
                case 0:
                    tokens.erase(tokens.begin() + at);
                    break;
                case 1:
                    tokens.insert(tokens.begin() + at, tokens[at]);
                    break;
                default:
                    std::swap(tokens[at], tokens[1 + random() % (tokens.size() - 1)]);
            }
        }
        std::string line;
        for (const auto& t : tokens)
            line += t;

        // Stays `none` both when the pattern refuses the line and when its inside does not split
        // into parts; the parser must return null in both cases.
        std::string expected = "none";
        Match m;
        if (pattern.match(line, m)) {
            if (auto found = _parse_concat_parts(m[1])) {
                ++joined;
                std::vector<Field> fields = {{"concat", *found}};
                if (m.matched(2)) fields.emplace_back("color", whole_from_digits(m[2]));
                expected = test::dump_node(
                    *Node::make(m.matched(2) ? StmtKind::PRINT_C : StmtKind::PRINT, 2, fields));
            }
        }
        const NodePtr node = parse_print_concat(line, 2);
        ASSERT_EQ(node ? test::dump_node(*node) : "none", expected) << line;
    }
    // Without this check the test would also pass if both readers refused nearly every line and
    // hardly any join were compared.
    EXPECT_GT(joined, 400);
}

}  // namespace
}  // namespace vok
