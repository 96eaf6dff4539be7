// The parser frame: the entry line, text preparation, comments, joined lines, unrecognised
// lines, the order of diagnostics, popup-block merging, and the block structure of a program.
#include "vok/parser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "parse_dump.h"
#include "small_stack.h"
#include "vok/diagnostic.h"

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

// This is the whole diagnostic with its line number, so it is compared directly with no call to
// diag.
const std::string GENESIS =
    "1: Genesis not found. 找不到创世纪（起源）。 第 1 行必须写 /being/ 作为程序入口";
// The message ends in a colon, and the tests append the offending source line without its outer
// blanks.
const std::string CHINESE_NAME =
    "名字不能用中文（公告规则：变量名/按钮名/函数名只能字母开头，由字母、数字、下划线组成）: ";
const std::string UNCLOSED_POPUP =
    "Syntax noise detected. 检测到语法噪音（多余的符号）。 "
    "弹窗块缺少结尾 {pop}（{pop} 和 {pop} 要成对出现）";

// The number is that of the line that should have been deeper, not of the head above it. It
// appears twice in the finished diagnostic, once in front through diag and once in this text.
std::string needs_indent(int line) {
    return compose(ERR_INDENT,
                   "第 " + std::to_string(line) + " 行需要缩进 4 格（属于上面块的子语句）");
}
// The wording differs from needs_indent, but the number again means the line below the head.
std::string needs_indent_after_else(int line) {
    return compose(ERR_INDENT, "else 下面第 " + std::to_string(line) + " 行需要缩进 4 格");
}
const std::string ELSE_WITHOUT_IF = compose(ERR_SYNTAX, "else 没有对应的 if");
// The fault is placed on the second else; the first one keeps its if.
const std::string SECOND_ELSE =
    compose(ERR_SYNTAX, "else 重复（这个 if 已经有 else 了），请检查缩进");

// --- Entry line and text preparation ----------------------------------------------------

TEST(ParseEntry, EntryLineAloneIsAnEmptyProgram) {
    // Blanks, tabs and a carriage return around the entry line are ignored, and so are empty lines
    // after it.
    for (const std::string source : {"/being/", "/being/\n", "  /being/\t\r\n\n\n"}) {
        SCOPED_TRACE(source);
        const ParseResult result = parse(source);
        // An empty program still has a list. A null pointer marks a failed parse, and the next
        // line would dereference it.
        ASSERT_NE(result.statements, nullptr);
        EXPECT_TRUE(result.statements->empty());
        EXPECT_TRUE(result.errors.empty());
    }
}

TEST(ParseEntry, AnythingElseOnTheFirstLineIsTheOnlyDiagnostic) {
    const std::vector<std::string> sources = {
        "",
        "\n/being/",
        "/being/ ^entry^",
        "/being/ \xE2\x86\x90 entry",
        "/Being/",
        "being",
        "/being/#print(1)",
        // Other faults of the program are not reported with it.
        "\n/being/\nfoo bar\n1a = 2\nif a:\nprint(1)\n{pop}",
        // A popup block on the first line is merged, and still no entry line.
        "{pop}\n/being/\n{pop}",
        "{pop}\n/being/",
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source);
        // Comparing the whole list also proves that no second diagnostic follows, even for the
        // source whose later lines hold several faults.
        EXPECT_EQ(errors(parse(source)), Lines{GENESIS});
    }
}

TEST(ParseEntry, ByteOrderMarksAndLineEnds) {
    // The literal is split before the b because a hex escape takes in every hex digit that
    // follows, and b is one of them.
    expect_trees({
        {"mark before the entry", "\xEF\xBB\xBF/being/\nprint(\"a\")", R"(PRINT@2{text="a"})"},
        {"every mark is dropped",
         "/being/\nprint(\"a\xEF\xBB\xBF"
         "b\")",
         R"(PRINT@2{text="ab"})"},
        {"CR LF", "/being/\r\nif a:\r\n    print(\"a\")\r\nelse:\r\n    n = 1\r\n",
         R"(IF@2{condition="a"}[PRINT@3{text="a"}] else[ASSIGN@5{name="n",value="1"}])"},
    });
    // The quoted line has lost both its trailing blanks and the carriage return.
    EXPECT_EQ(errors(parse("/being/\r\nfoo  \r\n")), Lines{diag(2, unknown("foo"))});
}

TEST(ParseEntry, InvalidUtf8NeverBreaksTheParse) {
    // The byte FF cannot occur in UTF-8. It comes out as the three bytes of U+FFFD, the
    // replacement character, and the text around it survives.
    EXPECT_EQ(dump(parse("/being/\nprint(\"a\xFF"
                         "b\")")),
              "PRINT@2{text=\"a\xEF\xBF\xBD"
              "b\"}");
}

// --- Comments, blank lines and line numbers ----------------------------------------------

TEST(ParseComments, BlankAndCommentLinesYieldNothing) {
    expect_trees({
        {"blank and comment lines keep later line numbers",
         program({"", "   ", "# a note", "   # indented note", "^note^", "\xE2\x86\x90 arrow",
                  "print(1) ^one^", "a = 2^3", R"(print("a←b"))", R"(print("^") ^note^)"}),
         R"(PRINT@8{text="1"}; ASSIGN@9{name="a",value="2^3"}; PRINT@10{text="a←b"}; )"
         R"(PRINT@11{text="^"})"},
        {"quote left open keeps the comment", program({"t = it's ^note^"}),
         R"(ASSIGN@2{name="t",value="it's ^note^"})"},
        {"comment lines do not end a body",
         program({"if a:", "# note", "", "    print(1)", "^note^", "    print(2)"}),
         R"(IF@2{condition="a"}[PRINT@5{text="1"}; PRINT@7{text="2"}])"},
    });
}

TEST(ParseComments, OldCommentMarkIsDeprecated) {
    // The argument is the line without outer blanks and without its comment: "  //old ^x^" is
    // quoted as "//old". The message for unrecognised lines differs here, as it keeps the comment.
    const auto deprecated = [](std::string_view line) {
        return compose(ERR_DEPRECATED, std::string(line) + "（请写成 ^注释内容^）");
    };
    expect_faults({
        {"plain", program({"// old"}), {diag(2, deprecated("// old"))}},
        {"the quoted text has no comment",
         program({"  //old ^x^"}),
         {diag(2, deprecated("//old"))}},
        {"a joined line that fails is taken whole",
         program({R"(//print("a")#print(1))"}),
         {diag(2, deprecated(R"(//print("a")#print(1))"))}},
    });
    // This repeats the plain case with the full text, which pins the prefix that compose would
    // otherwise supply on both sides of the comparison.
    EXPECT_EQ(errors(parse(program({"// old"}))),
              Lines{"2: Deprecated syntax. 语法已弃用（老古董了）。 // old（请写成 ^注释内容^）"});
}

// --- Joined lines -------------------------------------------------------------------------

TEST(ParseJoined, PiecesThatAllParse) {
    // Each piece keeps the number of the source line. Empty pieces are dropped, so "print(2)# #"
    // leaves one statement and no MULTI. Quotes do not protect a hash here: a = "x#b = 2" becomes
    // two assignments because both halves parse by themselves, each with a stray quote in its
    // value.
    expect_trees({
        {"two prints", program({R"(print("a")#print("b"))"}),
         R"(MULTI@2[PRINT@2{text="a"}; PRINT@2{text="b"}])"},
        {"spaces around the pieces", program({R"(  print("a") #  n = 1  # print(n))"}),
         R"(MULTI@2[PRINT@2{text="a"}; ASSIGN@2{name="n",value="1"}; )"
         R"(PRINT@2{ref="n",str_mode=false}])"},
        {"one piece is the statement itself", program({"print(1)#", "print(2)# #"}),
         R"(PRINT@2{text="1"}; PRINT@3{text="2"})"},
        {"an if inside a joined line has no body", program({"if a:#print(1)"}),
         R"(MULTI@2[IF@2{condition="a"}; PRINT@2{text="1"}])"},
        {"a loop inside a joined line", program({"for(2)#print(1)"}),
         R"(MULTI@2[FOR_N@2{count=2,count_ref=none}; PRINT@2{text="1"}])"},
        {"an else stays where it stood", program({"print(1)#else#print(2)"}),
         R"(MULTI@2[PRINT@2{text="1"}; ELSE@2; PRINT@2{text="2"}])"},
        {"joined values are not split inside joined lines", program({R"(s = "a" and b#print(s))"}),
         R"(MULTI@2[ASSIGN@2{name="s",value=""a" and b"}; PRINT@2{ref="s",str_mode=false}])"},
        {"joined parts still split inside print", program({R"(print("a" and b)#print(1))"}),
         R"(MULTI@2[PRINT@2{concat=[{lit:"a"},{ref:"b"}]}; PRINT@2{text="1"}])"},
        {"a hash inside quotes splits when both pieces parse", program({R"(a = "x#b = 2")"}),
         R"(MULTI@2[ASSIGN@2{name="a",value=""x"}; ASSIGN@2{name="b",value="2""}])"},
        {"comments are gone before the split", program({"print(1) ^#^ # print(2)"}),
         R"(MULTI@2[PRINT@2{text="1"}; PRINT@2{text="2"}])"},
    });
}

TEST(ParseJoined, APieceThatFailsSendsTheWholeLineOn) {
    // Splitting is given up as soon as one piece yields no statement, and the line is then read as
    // a whole. In "t = 5 # note" the piece "note" fails, so the hash and the words after it belong
    // to the value. An empty piece is skipped, but a piece holding just a comment counts as a
    // failure.
    expect_trees({
        {"hash inside a quoted text", program({R"(print("a#b"))"}), R"(PRINT@2{text="a#b"})"},
        {"hash in an assignment's value", program({"t = 5 # note"}),
         R"(ASSIGN@2{name="t",value="5 # note"})"},
        {"a piece that is only a comment is no statement", program({"a = '#^c^#b = '"}),
         R"(ASSIGN@2{name="a",value="'#^c^#b = '"})"},
        {"joined value on the top level", program({R"(s = "#" and t)"}),
         R"(ASSIGN@2{name="s",value=none,concat=[{lit:"#"},{ref:"t"}]})"},
    });
    // The diagnostic comes from reading the whole line, not from the piece that failed. "1a =
    // 2#print(1)" is one assignment with a bad name, and "for 3:#print(1)" is merely unrecognised,
    // although "for 3:" on a line of its own gets the hint about brackets.
    expect_faults({
        {"the whole line is reported",
         program({"print(1)#foo"}),
         {diag(2, unknown("print(1)#foo"))}},
        {"a failing loop piece",
         program({"for 3:#print(1)"}),
         {diag(2, unknown("for 3:#print(1)"))}},
        {"the top-level form decides",
         program({"1a = 2#print(1)"}),
         {diag(2, compose(ERR_IDENTITY,
                          "变量名 '1a' 不合法（名字须字母开头，只用字母和数字，禁用下划线）"))}},
        {"a reserved name",
         program({"print = 1#print(2)"}),
         {diag(2, compose(ERR_SYNTAX, "'print' 是 VOK 关键词，不能当变量名"))}},
        {"a Chinese piece",
         program({"名字 = 1#print(1)"}),
         {diag(2, CHINESE_NAME + "名字 = 1#print(1)")}},
    });
}

TEST(ParseJoined, AnIndentedLineBelowIsNoBodyOfTheInlineIf) {
    expect_trees({
        {"top level", program({"if a:#print(1)", "    print(2)"}),
         R"(MULTI@2[IF@2{condition="a"}; PRINT@2{text="1"}]; PRINT@3{text="2"})"},
        {"inside a body", program({"if b:", "    if a:#print(1)", "        print(2)", "print(3)"}),
         R"(IF@2{condition="b"}[MULTI@3[IF@3{condition="a"}; PRINT@3{text="1"}]; )"
         R"(PRINT@4{text="2"}]; PRINT@5{text="3"})"},
    });
}

// --- Unrecognised lines and the order of diagnostics -------------------------------------

TEST(ParseUnrecognised, MessagesQuoteTheSourceLine) {
    // The quote drops the outer blanks but keeps comments. The Chinese-name message needs a
    // Chinese character at the start of the line, or anywhere in a line that starts with a slash;
    // a full-width full stop does not count as one.
    expect_faults({
        {"signal", program({"foo bar"}), {diag(2, unknown("foo bar"))}},
        {"the comment stays in the quote",
         program({"  foo ^note^ "}),
         {diag(2, unknown("foo ^note^"))}},
        {"arrow comment too",
         program({"foo \xE2\x86\x90 bar"}),
         {diag(2, unknown("foo \xE2\x86\x90 bar"))}},
        {"Chinese first", program({"  你好 = 1"}), {diag(2, CHINESE_NAME + "你好 = 1")}},
        {"slash with Chinese", program({"/名字/"}), {diag(2, CHINESE_NAME + "/名字/")}},
        {"slash with Chinese later", program({"/x/y/名"}), {diag(2, CHINESE_NAME + "/x/y/名")}},
        {"Chinese later without a slash", program({"a你好 = 1"}), {diag(2, unknown("a你好 = 1"))}},
        {"Chinese inside print", program({"print(名字)"}), {diag(2, unknown("print(名字)"))}},
        {"CJK punctuation is no name", program({"。 = 1"}), {diag(2, unknown("。 = 1"))}},
        {"slash without Chinese", program({"/abc"}), {diag(2, unknown("/abc"))}},
    });
}

TEST(ParseUnrecognised, EveryFaultyLineIsReportedInLineOrder) {
    expect_faults({
        {"all faults of the first stage together",
         program({"foo", "a = 1", "1a = 2", "print = 1", "", "// x", "for 3:", "你"}),
         {diag(2, unknown("foo")),
          diag(4, compose(ERR_IDENTITY,
                          "变量名 '1a' 不合法（名字须字母开头，只用字母和数字，禁用下划线）")),
          diag(5, compose(ERR_SYNTAX, "'print' 是 VOK 关键词，不能当变量名")),
          diag(7, compose(ERR_DEPRECATED, "// x（请写成 ^注释内容^）")),
          diag(8, compose(ERR_SYNTAX, "for 3:（计次循环要写括号，正确写法: for(3):）")),
          diag(9, CHINESE_NAME + "你")}},
        {"unclosed popup blocks take their place by line",
         program({"foo", "{pop}", "bar"}),
         {diag(2, unknown("foo")), diag(3, UNCLOSED_POPUP), diag(4, unknown("bar"))}},
    });
}

TEST(ParseStages, ALaterStageRunsOnlyWhenTheEarlierFoundNothing) {
    expect_faults({
        {"line faults hide indentation faults",
         program({"if a:", "print(1)", "foo"}),
         {diag(4, unknown("foo"))}},
        {"indentation faults hide else faults",
         program({"else:", "print(1)", "for(2):", "n = 1"}),
         {diag(3, needs_indent_after_else(3)), diag(5, needs_indent(5))}},
    });
}

// --- Popup blocks in the frame -------------------------------------------------------------

// Line of each diagnostic, for programs whose popup blocks are faulty in ways this frame does
// not decide.
std::vector<int> diagnostic_lines(const ParseResult& result) {
    std::vector<int> lines;
    for (const Diagnostic& d : result.errors)
        lines.push_back(d.line);
    return lines;
}

TEST(ParsePopupBlocks, MergedBlocksKeepTheSourceLineNumbers) {
    const ParseResult result = parse(program(
        {"{pop}", "<ti>a<ti>", "<txt>b<txt>", "{pop}", "foo", "  {pop}  ", "x", "{pop}", "bar"}));
    EXPECT_EQ(diagnostic_lines(result), (std::vector<int>{2, 6, 7, 10}));
    // The expectation above does not stop the test when it fails, so at() is used: on a shorter
    // list it throws instead of reading past the end.
    EXPECT_EQ(result.errors.at(1).message, unknown("foo"));
    EXPECT_EQ(result.errors.at(3).message, unknown("bar"));
}

TEST(ParsePopupBlocks, UnclosedBlock) {
    expect_faults({
        {"the content lines become ordinary lines",
         program({"print(1)", "{pop}", "foo", "n = 1"}),
         {diag(3, UNCLOSED_POPUP), diag(4, unknown("foo"))}},
    });
    EXPECT_EQ(errors(parse(program({"{pop}"}))), Lines{diag(2, UNCLOSED_POPUP)});

    // The first two markers pair up; the third has no partner.
    const ParseResult third = parse(program({"{pop}", "{pop}", "{pop}", "foo"}));
    EXPECT_EQ(diagnostic_lines(third), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(third.errors.at(1).message, UNCLOSED_POPUP);
    EXPECT_EQ(third.errors.at(2).message, unknown("foo"));
}

// --- Indentation -----------------------------------------------------------------------

TEST(ParseIndent, HeadsNeedADeeperNextLine) {
    expect_faults({
        {"if", program({"if a:", "print(1)"}), {diag(3, needs_indent(3))}},
        {"counted loop", program({"  for(2):", "  print(1)"}), {diag(3, needs_indent(3))}},
        {"conditional loop", program({"for a < 2:", "a = 1"}), {diag(3, needs_indent(3))}},
        {"else",
         program({"if a:", "    print(1)", "else:", "print(2)"}),
         {diag(5, needs_indent_after_else(5))}},
        {"the next line that gave a statement counts",
         program({"if a:", "", "# n", "print(1)"}),
         {diag(5, needs_indent(5))}},
        {"joined lines are no heads",
         program({"if a:", "m = 1#k = 2"}),
         {diag(3, needs_indent(3))}},
        {"every head is checked",
         program({"if a:", "print(1)", "for(2):", "print(2)", "if b:", "    print(3)"}),
         {diag(3, needs_indent(3)), diag(5, needs_indent(5))}},
        {"one tab is level with one space",
         program({"if a:", "\tif b:", " print(1)"}),
         {diag(4, needs_indent(4))}},
    });
}

TEST(ParseIndent, WhatNeedsNoDeeperLine) {
    // A head is excused when nothing follows it or when the next statement is itself a head; it
    // then has an empty body. Although the message speaks of four columns, any greater depth will
    // do, and body lines are measured against the head, not against each other: columns 4, 2 and 6
    // all belong to an if at column 0.
    expect_trees({
        {"head on the last line", program({"print(1)", "if a:"}),
         R"(PRINT@2{text="1"}; IF@3{condition="a"})"},
        {"head followed by a head", program({"if a:", "for(2):", "    print(1)"}),
         R"(IF@2{condition="a"}; FOR_N@3{count=2,count_ref=none}[PRINT@4{text="1"}])"},
        {"else followed by a head", program({"if a:", "    n = 1", "else:", "if b:", "    n = 2"}),
         R"(IF@2{condition="a"}[ASSIGN@3{name="n",value="1"}]; )"
         R"(IF@5{condition="b"}[ASSIGN@6{name="n",value="2"}])"},
        {"uneven but deeper", program({"if a:", "    print(1)", "  print(2)", "      print(3)"}),
         R"(IF@2{condition="a"}[PRINT@3{text="1"}; PRINT@4{text="2"}; PRINT@5{text="3"}])"},
        {"a tab is deeper than nothing", program({"if a:", "\tprint(1)", " print(2)"}),
         R"(IF@2{condition="a"}[PRINT@3{text="1"}; PRINT@4{text="2"}])"},
        {"any white space indents", program({"if a:", "\xE3\x80\x80print(1)"}),
         R"(IF@2{condition="a"}[PRINT@3{text="1"}])"},
    });
}

// --- Tree building -----------------------------------------------------------------------

TEST(ParseTree, Bodies) {
    expect_trees({
        {"worked example",
         program({"a = 1", "if a = 1:", "    print(\"yes\")", "    for(2):",
                  "        print(\"loop\")", "else:", "    print(\"no\")", "print(\"end\")"}),
         R"(ASSIGN@2{name="a",value="1"}; IF@3{condition="a = 1"}[PRINT@4{text="yes"}; )"
         R"(FOR_N@5{count=2,count_ref=none}[PRINT@6{text="loop"}]] else[PRINT@8{text="no"}]; )"
         R"(PRINT@9{text="end"})"},
        {"a statement between the if and its else stays between them",
         program({"if a:", "    print(1)", "print(2)", "else:", "    print(3)", "print(4)"}),
         R"(IF@2{condition="a"}[PRINT@3{text="1"}] else[PRINT@6{text="3"}]; PRINT@4{text="2"}; )"
         R"(PRINT@7{text="4"})"},
        {"else takes the last if, passing over other statements",
         program({"if a:", "    print(1)", "if b:", "    print(2)", "for(2):", "    print(3)",
                  "else:", "    print(4)"}),
         R"(IF@2{condition="a"}[PRINT@3{text="1"}]; IF@4{condition="b"}[PRINT@5{text="2"}] )"
         R"(else[PRINT@9{text="4"}]; FOR_N@6{count=2,count_ref=none}[PRINT@7{text="3"}])"},
        {"nested else",
         program({"for(2):", "    if a:", "        print(1)", "    else:", "        print(2)",
                  "    print(3)"}),
         R"(FOR_N@2{count=2,count_ref=none}[IF@3{condition="a"}[PRINT@4{text="1"}] )"
         R"(else[PRINT@6{text="2"}]; PRINT@7{text="3"}])"},
        {"an else may follow an empty if", program({"if a:", "else:", "    print(1)"}),
         R"(IF@2{condition="a"} else[PRINT@4{text="1"}])"},
        {"an else part ends at a line no deeper than the else",
         program({"if a:", "  print(1)", "else:", "      print(2)", "  print(3)", "print(4)"}),
         R"(IF@2{condition="a"}[PRINT@3{text="1"}] else[PRINT@5{text="2"}; PRINT@6{text="3"}]; )"
         R"(PRINT@7{text="4"})"},
    });
}

TEST(ParseTree, ElseFaults) {
    // The search for an if stays within the list the else belongs to. An else at the depth of the
    // if's body sees just the print there, and an if inside a MULTI is out of reach. The else
    // bodies are indented throughout because an indentation fault would end the parse before these
    // faults are looked for.
    expect_faults({
        {"no if at all",
         program({"print(1)", "else:", "    print(2)"}),
         {diag(3, ELSE_WITHOUT_IF)}},
        {"an else alone", program({"else:"}), {diag(2, ELSE_WITHOUT_IF)}},
        {"deeper than its if, below the if's body",
         program({"if a:", "    print(1)", "    else:", "        print(2)"}),
         {diag(4, ELSE_WITHOUT_IF)}},
        {"the if inside a joined line is not found",
         program({"if a:#print(1)", "else:", " n = 1"}),
         {diag(3, ELSE_WITHOUT_IF)}},
        {"second else",
         program({"if a:", "    print(1)", "else:", "    print(2)", "else:", "    print(3)"}),
         {diag(6, SECOND_ELSE)}},
        {"all faults of the tree in line order",
         program({"else:", "  n = 1", "if a:", "  n = 2", "else:", "  n = 3", "else:", "  n = 4"}),
         {diag(2, ELSE_WITHOUT_IF), diag(8, SECOND_ELSE)}},
    });
}

TEST(ParseTree, EveryHeadGetsListsOfItsOwn) {
    // Each head is followed by another head or by the end of the program, so the parse succeeds
    // and leaves four heads with nothing in them.
    const ParseResult result = parse(program({"if a:", "if b:", "for(1):", "for c:"}));
    // This has to be an ASSERT, since a failed parse has a null statement list and the next line
    // dereferences it.
    ASSERT_TRUE(result.ok()) << dump(result);
    const NodeList& top = *result.statements;
    ASSERT_EQ(top.size(), 4u);
    // Adding to one body shows up in any other list that shares its storage. The checks below find
    // the first head's else part and the other three bodies still empty, but present.
    top[0]->open_body().push_back(top[3]);
    EXPECT_TRUE(top[0]->else_body()->empty());
    EXPECT_TRUE(top[1]->body()->empty());
    EXPECT_TRUE(top[2]->body()->empty());
    EXPECT_TRUE(top[3]->body()->empty());
}

// --- Robustness ----------------------------------------------------------------------------

TEST(ParseRobustness, EveryInputGivesATreeOrDiagnostics) {
    // The explicit length carries the zero byte into the string, where building it from the plain
    // literal would stop at that byte. The long runs of brackets, blanks, carets, hashes and tabs
    // make any scan that restarts at each character show in the time limit below.
    const std::vector<std::string> sources = {
        std::string("/being/\nprint(\"a\0b\")\n\0", 20),
        "/being/\n\r\r\n\t\n\xC2\x85",
        "/being/\n" + std::string(100000, '('),
        "/being/\nprint(" + std::string(50000, ' ') + "a and" + std::string(50000, ' '),
        "/being/\n" + std::string(20000, '^') + "x",
        "/being/\n" + std::string(5000, '#'),
        "/being/\nif a:\n" + std::string(3000, '\t') + "print(1)",
    };
    // The steady clock cannot be set back or forward, so a change of the system time does not
    // disturb the measurement.
    const auto start = std::chrono::steady_clock::now();
    for (const auto& source : sources) {
        // The trace is cut to 40 bytes because some of these sources are about 100,000 bytes long.
        SCOPED_TRACE(source.substr(0, 40));
        const ParseResult result = parse(source);
        // The two conditions must differ, which rules out both bad outcomes: no tree and no
        // diagnostic, or a tree together with diagnostics.
        EXPECT_NE(result.statements == nullptr, result.errors.empty());
    }
    // The editor parses on every change; a long line must not freeze it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A host may parse on a thread with a small stack (a worker, or Windows' 1 MB): however deeply a
// program nests, the passes over its tree must not run out of it. The else that continues an if
// after other statements sends the hide and show check through the tree; the touch line and the
// hide search it for their targets.
TEST(ParseRobustness, DeepNestingParsesOnASmallStack) {
#ifdef VOK_TEST_SMALL_STACK
    std::string source = "/being/\nif 1 = 1:\n    a = 1\nc = 2\nelse:\n";
    const int levels = 4000;
    for (int level = 1; level <= levels; ++level)
        source += std::string(level, ' ') + "for(1):\n";
    source += std::string(levels + 1, ' ') + "/bot/b/txt/'B'\n";
    source += "/e/b/e/#print(1)\n/h/b/h/\n";
    std::string outcome;
    testing_helpers::run_on_small_stack(std::size_t{1} << 17, [&] {
        const ParseResult result = parse(source);
        outcome = result.statements ? "tree" : dump(result);
    });
    EXPECT_EQ(outcome, "tree");
#else
    GTEST_SKIP() << "needs a thread with a stack of a chosen size";
#endif
}

TEST(ParseRobustness, ParsesOnSeveralThreadsAtOnce) {
    // The source mixes a joined print value, a joined line, a nested loop and a hash inside
    // quotes, so many paths of the parser run at the same time.
    const std::string source = program({"a = 1", "if a = 1:", "    print(\"yes\" and a) c=31",
                                        "    for(2):#print(1)", "else:", "    t = \"x#n = 2\""});
    const std::string faulty = program({"foo", "if a:", "1a = 2"});
    // The reference dumps are made on one thread before the others start, so a difference later on
    // comes from running in parallel or from repeated calls.
    const std::string expected = dump(parse(source));
    const std::string expected_faults = dump(parse(faulty));
    std::vector<std::thread> threads;
    // There is one counter per thread. The threads write to separate elements, so the counting
    // needs no lock.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The number t is captured by copy because the loop changes it while threads are running.
        // The rest is captured by reference and must outlive the threads, which the joins below
        // ensure.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                if (dump(parse(source)) != expected) ++mismatches[t];
                if (dump(parse(faulty)) != expected_faults) ++mismatches[t];
            }
        });
    }
    // Joining comes before the counters are read, as reading them earlier would race with the
    // threads. Destroying a std::thread that has not been joined would also terminate the program.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace vok
