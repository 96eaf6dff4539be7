// Popup blocks: the record a block becomes, its faults, `<pop>die<pop>`, popup tags outside a
// block, and blocks written over several lines.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "parse_dump.h"
#include "parser/forms_popup.h"
#include "vok/diagnostic.h"
#include "vok/parser.h"

namespace vok {
namespace {

using test::diag;
using test::dump;
using test::dump_value;
using test::errors;
using test::program;

using Lines = std::vector<std::string>;

// The messages, word for word.
const std::string MISSING_END =
    "Syntax noise detected. 检测到语法噪音（多余的符号）。 "
    "弹窗块缺少结尾 {pop}（正确写法: {pop}<ti>标题<ti>...{pop}）";
// The fault for a line holding just {pop} when no later marker pairs with it. MISSING_END is the
// other case: the marker is followed by content on its own line, or a comment has cut off the
// closing marker of a block over several lines.
const std::string UNCLOSED =
    "Syntax noise detected. 检测到语法噪音（多余的符号）。 "
    "弹窗块缺少结尾 {pop}（{pop} 和 {pop} 要成对出现）";
// Expected when there is nothing but white space between the markers. _parse_popup also gives it
// for a single "{pop}", whereas parse() reports UNCLOSED for such a line.
const std::string EMPTY =
    "Syntax noise detected. 检测到语法噪音（多余的符号）。 "
    "弹窗块不能为空（正确写法: {pop}<ti>标题<ti><txt>内容<txt>{pop}）";
// Covers a height alone, a width alone, and the two in the wrong order: /a=3/h=4 does not count as
// a pair, because the height must come first.
const std::string UNPAIRED_SIZE =
    "Syntax noise detected. 检测到语法噪音（多余的符号）。 "
    "弹窗尺寸要成对写（/h=高/a=宽，例: /h=300/a=240）";
const std::string NEEDS_IMPORT =
    "Library missing. 库缺失（没导入模块）。 "
    "弹窗语法需要先 import pop（在上一行加 import pop）";
const std::string STRAY_TAG =
    "Syntax noise detected. 检测到语法噪音（多余的符号）。 "
    "弹窗标签必须写在 {pop}...{pop} 块内（例: {pop}<ti>标题<ti>{pop}）";

// Takes the numbers as text so that a row can state how they are printed. The message shows the
// value read, not the spelling: /h=-007 is reported as /h=-7, and digits of another script come
// out as ASCII digits.
std::string size_not_positive(std::string_view height, std::string_view width) {
    return "Syntax noise detected. 检测到语法噪音（多余的符号）。 "
           "弹窗尺寸必须是正数（/h=高/a=宽，例: /h=300/a=240，你写的是 /h=" +
           std::string(height) + "/a=" + std::string(width) + "）";
}
// Unlike the sizes, the limit is quoted with its digits as written, so a block with 最大 00 must
// report "00" and not "0".
std::string limit_below_one(std::string_view digits) {
    return "Syntax noise detected. 检测到语法噪音（多余的符号）。 "
           "弹窗最大元素数必须 ≥1（你写的是 最大" +
           std::string(digits) + "）";
}
// The fault of a line that matches no statement form. It quotes the line itself, so a row passes
// the same text it put in the source.
std::string unknown(std::string_view line) {
    return compose(ERR_SIGNAL, line);
}

// The record's fields around what a case sets, so that a table row states only its own part.
const std::string NO_TEXTS = R"(title:"",lines:[],buttons:[])";
// What the record holds when a block sets neither size nor limit: both sizes are none, but the
// limit falls back to 9. It also serves as a default argument of record().
const std::string NO_SIZE = "height:none,width:none,max:9";

// Builds the expected dump in the fixed order texts, size and limit, toggle, then extras. The rest
// argument is appended as it stands, so it must bring its own leading comma, as in
// ,click_default:"one".
std::string record(std::string_view texts, std::string_view size = NO_SIZE,
                   std::string_view toggle = "none", std::string_view rest = "") {
    return "{" + std::string(texts) + "," + std::string(size) + ",toggle:" + std::string(toggle) +
           std::string(rest) + "}";
}

// The dumped record of a block that reads, or the fault it gives.
std::string read_block(std::string_view line) {
    // The line number 7 is compared with the node's line below, so a parser that loses its line
    // argument shows up as WRONG STATEMENT.
    const PopupParse result = _parse_popup(line, 7);
    // The error is looked at first, so a row that expects a fault does not check whether a node
    // was set as well.
    if (result.error) return "ERROR " + *result.error;
    if (!result.node) return "NEITHER";
    if (result.node->type() != "POPUP" || result.node->line() != 7) return "WRONG STATEMENT";
    // The key list is compared as a whole, so an additional field on the statement fails here as
    // surely as a missing one.
    if (result.node->fields().keys() != std::vector<std::string>{"spec"}) return "WRONG FIELDS";
    return dump_value(result.node->get("spec"));
}

// One row of a block table. The expected text is whatever read_block returns: a record dump,
// "ERROR " followed by the message, or "NEITHER".
struct BlockCase {
    std::string name;
    std::string line;
    std::string expected;
};

void expect_blocks(const std::vector<BlockCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-fatal check, so one failing row does not hide the rows after it; the trace above
        // names the row that failed.
        EXPECT_EQ(read_block(c.line), c.expected);
    }
}

// --- The record -----------------------------------------------------------------------------

TEST(ParsePopupRecord, TitleLinesAndButtons) {
    // The last row shows that empty contents are kept: <bot><bot> still adds a button, with empty
    // text and no click message. Text outside the tags adds nothing, so a block of plain words is
    // valid and gives an empty record.
    expect_blocks({
        {"a whole small window", "{pop}<ti>提示<ti><txt>你好<txt><bot>OK<bot><cil>hello<cil>{pop}",
         record(R"(title:"提示",lines:[{text:"你好",kind:"txt"}],)"
                R"(buttons:[{text:"OK",click:"hello"}])")},
        {"contents are trimmed, text between tags is ignored",
         "{pop} junk <ti>  Hi  <ti> more junk <txt2> b <txt2>{pop}",
         record(R"(title:"Hi",lines:[{text:"b",kind:"txt2"}],buttons:[])")},
        {"main and secondary lines keep their order",
         "{pop}<txt>a<txt><txt2>b<txt2><txt>c<txt>{pop}",
         record(R"(title:"",lines:[{text:"a",kind:"txt"},{text:"b",kind:"txt2"},)"
                R"({text:"c",kind:"txt"}],buttons:[])")},
        {"a later title replaces an earlier one", "{pop}<ti>a<ti><ti>b<ti>{pop}",
         record(R"(title:"b",lines:[],buttons:[])")},
        {"only plain text", "{pop}just some words{pop}", record(NO_TEXTS)},
        {"an empty content", "{pop}<ti><ti><bot><bot>{pop}",
         record(R"(title:"",lines:[],buttons:[{text:"",click:none}])")},
    });
}

TEST(ParsePopupRecord, ClosingTags) {
    // A content ends at the next tag of the same name, with or without a slash; other tags in
    // between stay in it as text. In <txt>a</txt>b<txt> the slash form closes "a", so the last
    // <txt> opens a new line with nothing after it, which gives a second, empty text line.
    expect_blocks({
        {"a slash closes", "{pop}<ti>a</ti><txt>b</txt>{pop}",
         record(R"(title:"a",lines:[{text:"b",kind:"txt"}],buttons:[])")},
        {"whichever closer comes first; the other then opens", "{pop}<txt>a</txt>b<txt>{pop}",
         record(R"(title:"",lines:[{text:"a",kind:"txt"},{text:"",kind:"txt"}],buttons:[])")},
        {"no closer: the content runs to the end", "{pop}<ti>a<txt>b{pop}",
         record(R"(title:"a<txt>b",lines:[],buttons:[])")},
        {"tags inside a content belong to it", "{pop}<bot>OK<cil>hi<cil><bot>{pop}",
         record(R"(title:"",lines:[],buttons:[{text:"OK<cil>hi<cil>",click:none}])")},
        {"a secondary line is not closed by a main-line tag", "{pop}<txt2>a<txt>b<txt2>{pop}",
         record(R"(title:"",lines:[{text:"a<txt>b",kind:"txt2"}],buttons:[])")},
        {"extra characters in an opening tag are ignored",
         "{pop}<ti size=3>a<ti><txt >b</txt>{pop}",
         record(R"(title:"a",lines:[{text:"b",kind:"txt"}],buttons:[])")},
        {"a tag name must end the word", "{pop}<tile>a<tile><txta>b<txta><bot1>c<bot1>{pop}",
         record(NO_TEXTS)},
        {"letters of any script go on the word", "{pop}<ti标题>a<ti标题><ti>b<ti>{pop}",
         record(R"(title:"b",lines:[],buttons:[])")},
        {"tag names are case-sensitive", "{pop}<TI>a<TI><Bot>b<Bot>{pop}", record(NO_TEXTS)},
    });
}

TEST(ParsePopupRecord, ClickMessages) {
    // Which message wins depends on the position. After a button the last <cil> wins, so a then b
    // leaves "b". Before the first button the first <cil> wins and goes to click_default, while
    // the button that follows still has click none. An inner <txt> pair replaces the message by
    // its own text, unless that text contains a tag; then the whole content is kept.
    expect_blocks({
        {"each click message goes to the button before it",
         "{pop}<bot>A<bot><cil>a<cil><bot>B<bot><bot>C<bot><cil>c<cil>{pop}",
         record(R"(title:"",lines:[],buttons:[{text:"A",click:"a"},{text:"B",click:none},)"
                R"({text:"C",click:"c"}])")},
        {"a second click message replaces the first", "{pop}<bot>A<bot><cil>a<cil><cil>b<cil>{pop}",
         record(R"(title:"",lines:[],buttons:[{text:"A",click:"b"}])")},
        {"before any button: the default, first one kept",
         "{pop}<cil>one<cil><cil>two<cil><bot>OK<bot>{pop}",
         record(R"(title:"",lines:[],buttons:[{text:"OK",click:none}])", NO_SIZE, "none",
                R"(,click_default:"one")")},
        {"a click message written as a text line inside",
         "{pop}<bot>A<bot><cil>x<txt> hi <txt>y<cil>{pop}",
         record(R"(title:"",lines:[],buttons:[{text:"A",click:"hi"}])")},
        {"the inner text line takes no tags", "{pop}<bot>A<bot><cil><txt>a<b>c<txt><cil>{pop}",
         record(R"(title:"",lines:[],buttons:[{text:"A",click:"<txt>a<b>c<txt>"}])")},
    });
}

TEST(ParsePopupRecord, SizePair) {
    // The pair is found anywhere in the body and removed before the tags are read, so a/h=1/a=2b
    // leaves the text "ab". A second pair is left in place as ordinary text. The escaped bytes are
    // the digits three and four of other scripts. The thirty-digit height must survive unchanged,
    // which a 64-bit integer could not hold.
    expect_blocks({
        {"height then width", "{pop}/h=200/a=300<ti>a<ti>{pop}",
         record(R"(title:"a",lines:[],buttons:[])", "height:200,width:300,max:9")},
        {"spaces around the signs", "{pop}<txt>x<txt> /h = 5 /a= 6{pop}",
         record(R"(title:"",lines:[{text:"x",kind:"txt"}],buttons:[])", "height:5,width:6,max:9")},
        {"the pair is cut out of the content it stands in", "{pop}<txt>a/h=1/a=2b<txt>{pop}",
         record(R"(title:"",lines:[{text:"ab",kind:"txt"}],buttons:[])", "height:1,width:2,max:9")},
        {"digits of any script", "{pop}/h=\xD9\xA3/a=\xEF\xBC\x94{pop}",
         record(NO_TEXTS, "height:3,width:4,max:9")},
        {"only the first pair is taken", "{pop}/h=1/a=2<txt>/h=3/a=4<txt>{pop}",
         record(R"(title:"",lines:[{text:"/h=3/a=4",kind:"txt"}],buttons:[])",
                "height:1,width:2,max:9")},
        {"a big number", "{pop}/h=123456789012345678901234567890/a=1{pop}",
         record(NO_TEXTS, "height:123456789012345678901234567890,width:1,max:9")},
        {"upper-case letters are no size", "{pop}/H=1/A=2{pop}", record(NO_TEXTS)},
    });
}

TEST(ParsePopupRecord, ElementLimit) {
    // The limit is cut out in the same way as the size pair, with the spaces around its digits
    // allowed. From 最大 12 人 the parser takes 12 and leaves "人" after trimming. A second limit
    // stays in the text.
    expect_blocks({
        {"a limit", "{pop}最大3<ti>a<ti>{pop}",
         record(R"(title:"a",lines:[],buttons:[])", "height:none,width:none,max:3")},
        {"a text line loses it to the limit", "{pop}<txt>最大 12 人<txt>{pop}",
         record(R"(title:"",lines:[{text:"人",kind:"txt"}],buttons:[])",
                "height:none,width:none,max:12")},
        {"only the first is taken", "{pop}最大2<txt>最大5<txt>{pop}",
         record(R"(title:"",lines:[{text:"最大5",kind:"txt"}],buttons:[])",
                "height:none,width:none,max:2")},
        {"with the size pair", "{pop}最大4/h=10/a=20{pop}",
         record(NO_TEXTS, "height:10,width:20,max:4")},
    });
}

TEST(ParsePopupRecord, TwoStateLabel) {
    // The label must be removed before the tag search. Otherwise its <h>, which has no closing
    // <h>, would run to the end of the block and take the button B with it. The row with a line
    // feed inside the label shows exactly that: no label is found, <h> swallows the rest, and the
    // title is lost. The match is the shortest one, so <h>a<L>b<b>c<L>d<b> shows "b" and not a
    // longer text.
    expect_blocks({
        {"plain", "{pop}<h>关<L>开<b>{pop}", record(NO_TEXTS, NO_SIZE, R"({hide:"关",show:"开"})")},
        {"written with text-line tags", "{pop}<h><txt>关<txt><L><txt>开<txt><b>{pop}",
         record(NO_TEXTS, NO_SIZE, R"({hide:"关",show:"开"})")},
        {"trimmed around the text-line tags", "{pop}<h> <txt> 关 <txt> <L>  开 <b>{pop}",
         record(NO_TEXTS, NO_SIZE, R"({hide:"关",show:"开"})")},
        {"the label is cut out before the tags are read",
         "{pop}<ti>T<ti><h>off<L>on<b><bot>B<bot>{pop}",
         record(R"(title:"T",lines:[],buttons:[{text:"B",click:none}])", NO_SIZE,
                R"({hide:"off",show:"on"})")},
        {"the shortest texts", "{pop}<h>a<L>b<b>c<L>d<b>{pop}",
         record(NO_TEXTS, NO_SIZE, R"({hide:"a",show:"b"})")},
        {"empty texts", "{pop}<h><L><b>{pop}", record(NO_TEXTS, NO_SIZE, R"({hide:"",show:""})")},
        {"a label over two lines is none, and its tags swallow the rest",
         "{pop}<h>关\n<L>开<b>\n<ti>a<ti>{pop}", record(NO_TEXTS)},
        {"a lone label part skips its content", "{pop}<L>x<L><ti>a<ti><b>y</b>{pop}",
         record(R"(title:"a",lines:[],buttons:[])")},
    });
}

TEST(ParsePopupRecord, Neither) {
    // These lines yield neither a node nor an error, which leaves the decision to the caller. For
    // the first one parse() then reports MISSING_END, as the program tests below show. The marker
    // has to stand at the very start of the text, so a leading x is enough to rule a block out.
    for (const std::string line :
         {"{pop}<ti>a<ti>", "{pop}<ti>a<ti>{pop", "x{pop}<ti>a<ti>{pop}", "<pop>die<pop>"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(read_block(line), "NEITHER");
    }
}

// --- Faults of a block ----------------------------------------------------------------------

TEST(ParsePopupFaults, EachFaultWordForWord) {
    // The last row holds two faults at once, a limit of zero and a height without a width, and
    // just the size fault may come back. Changing the order of the checks changes what users see
    // for such a block.
    expect_blocks({
        {"empty", "{pop}{pop}", "ERROR " + EMPTY},
        {"white space only", "{pop} \t\n {pop}", "ERROR " + EMPTY},
        {"a lone marker reads as empty", "{pop}", "ERROR " + EMPTY},
        {"zero height", "{pop}/h=0/a=300{pop}", "ERROR " + size_not_positive("0", "300")},
        {"negative width", "{pop}/h=5/a=-3{pop}", "ERROR " + size_not_positive("5", "-3")},
        {"the numbers as read", "{pop}/h=-007/a=\xD9\xA3{pop}",
         "ERROR " + size_not_positive("-7", "3")},
        {"height alone", "{pop}/h=200<ti>a<ti>{pop}", "ERROR " + UNPAIRED_SIZE},
        {"width alone", "{pop}<txt>x /a = 3<txt>{pop}", "ERROR " + UNPAIRED_SIZE},
        {"a pair the wrong way round", "{pop}/a=3/h=4{pop}", "ERROR " + UNPAIRED_SIZE},
        {"a zero limit", "{pop}最大0{pop}", "ERROR " + limit_below_one("0")},
        {"the limit's digits as written", "{pop}最大 00{pop}", "ERROR " + limit_below_one("00")},
        {"the size is checked before the limit", "{pop}最大0/h=1{pop}", "ERROR " + UNPAIRED_SIZE},
    });
}

// --- Tag search and text-line stripping ------------------------------------------------------

TEST(ParsePopupTags, NextTag) {
    struct Case {
        std::string body;
        // Where the search begins. Starting at 1 in <ti>a<ti> steps past the first "<", so the
        // second <ti> is taken as an opening tag with empty content. A start beyond the end of the
        // body must give no tag.
        std::size_t start;
        std::optional<std::string> expected;  // name, content, rest after the tag
    };
    const std::vector<Case> cases = {
        {"<ti>a<ti>b", 0, "ti|a|b"}, {"x<txt2 k>a</txt2>b", 0, "txt2|a|b"},
        {"<bot>a", 0, "bot|a|"},     {"<ti>a<ti><cil>b<cil>", 9, "cil|b|"},
        {"<ti>a<ti>", 1, "ti||"},    {"<tix>a<p>", 0, std::nullopt},
        {"", 0, std::nullopt},       {"<b>", 5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto tag = _pop_next_tag(c.body, c.start);
        if (!c.expected) {
            EXPECT_FALSE(tag.has_value());
            continue;
        }
        // A fatal check is needed here, since the lines below dereference the optional. It ends
        // the whole test, so the cases after the failing one do not run.
        ASSERT_TRUE(tag.has_value());
        const std::string_view body = c.body;
        // The offsets count from the start of the body, not from the start argument. With start 9
        // in <ti>a<ti><cil>b<cil> the content begins at 14, and the slices taken here work without
        // adding anything.
        EXPECT_EQ(std::string(tag->name) + "|" +
                      std::string(
                          body.substr(tag->content_start, tag->content_end - tag->content_start)) +
                      "|" + std::string(body.substr(tag->next)),
                  *c.expected);
    }
}

TEST(ParsePopupTags, StripTextLineTags) {
    // At most one tag is removed from each end, and each end is handled on its own: a doubled
    // <txt> keeps its inner pair, and a tag on one side is still dropped. A lone <txt> must not be
    // counted at both ends. <txt2> is a different tag and stays.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  <txt> a <txt>  ", "a"},
        {"<txt><txt>a<txt><txt>", "<txt>a<txt>"},
        {"<txt>", ""},
        {"a<txt>", "a"},
        {"<txt>a", "a"},
        {"<txt2>a<txt2>", "<txt2>a<txt2>"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(_strip_txt(in), out);
    }
}

// --- Popup lines in a program ----------------------------------------------------------------

struct ProgramCase {
    std::string name;
    std::string source;
    std::string expected;  // the dumped tree, or "ERRORS" and each diagnostic
};

void expect_programs(const std::vector<ProgramCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One string stands for either outcome, so a row that expects a tree also fails if parsing
        // reports errors, and the other way round.
        EXPECT_EQ(dump(parse(c.source)), c.expected);
    }
}

// Builds the failure text in the form dump() gives it: each diagnostic follows a line feed, and
// there is none at the end. The order matters, because the strings are compared whole.
std::string fails(const Lines& diagnostics) {
    std::string out = "ERRORS";
    for (const auto& d : diagnostics)
        out += "\n" + d;
    return out;
}

// Calls record() with its default size, so it has to stay below NO_SIZE: objects at namespace
// scope in one file are initialized in the order they are defined.
const std::string HI_RECORD = record(R"(title:"Hi",lines:[],buttons:[])");
const std::string GREETING = record(R"(title:"提示",lines:[{text:"你好",kind:"txt"}],)"
                                    R"(buttons:[{text:"OK",click:"hello"}])");

TEST(ParsePopupLines, BlocksAndClosingNeedTheImport) {
    expect_programs({
        {"block and close below the import",
         program({"import pop", "{pop}<ti>Hi<ti>{pop}", "<pop>die<pop>"}),
         "IMPORT_POP@2; POPUP@3{spec=" + HI_RECORD + "}; DIE_POP@4"},
        {"the import in any case, at any distance above",
         program({"IMPORT POP", "a = 1", "if a = 1:", "    {pop}<ti>Hi<ti>{pop}"}),
         "IMPORT_POP@2; ASSIGN@3{name=\"a\",value=\"1\"}; IF@4{condition=\"a = 1\"}[POPUP@5{spec=" +
             HI_RECORD + "}]"},
        {"without the import", program({"{pop}<ti>Hi<ti>{pop}", "<pop>die<pop>"}),
         fails({diag(2, NEEDS_IMPORT), diag(3, NEEDS_IMPORT)})},
        {"an import below does not count",
         program({"<pop>die<pop>", "{pop}<ti>Hi<ti>{pop}", "import pop"}),
         fails({diag(2, NEEDS_IMPORT), diag(3, NEEDS_IMPORT)})},
        {"a faulty block reports its fault, not the missing import",
         program({"{pop}/h=0/a=1{pop}", "{pop}<ti>Hi<ti>"}),
         fails({diag(2, size_not_positive("0", "1")), diag(3, MISSING_END)})},
        {"the closing line allows no other spelling",
         program({"import pop", "<pop> die <pop>", "<POP>die<POP>", " <pop>die<pop> "}),
         fails({diag(3, unknown("<pop> die <pop>")), diag(4, unknown("<POP>die<POP>"))})},
        {"the marker is case-sensitive", program({"import pop", "{POP}<ti>a<ti>{POP}"}),
         fails({diag(3, STRAY_TAG)})},
    });
}

TEST(ParsePopupLines, EveryFaultOfALine) {
    // The lone {pop} has to be the last line: a later lone marker would pair with it, and the
    // lines between would become the content of a block.
    expect_programs({
        {"each at its own line, in line order",
         program({"import pop", "{pop}{pop}", "{pop}<ti>a<ti>", "{pop}/h=1{pop}",
                  "{pop}/h=0/a=-1{pop}", "{pop}最大0{pop}", "a = \"<txt>\"", "{pop}"}),
         fails({diag(3, EMPTY), diag(4, MISSING_END), diag(5, UNPAIRED_SIZE),
                diag(6, size_not_positive("0", "-1")), diag(7, limit_below_one("0")),
                diag(8, STRAY_TAG), diag(9, UNCLOSED)})},
    });
}

TEST(ParsePopupLines, StrayTags) {
    // None of these rows imports pop, so the stray-tag fault does not depend on the import. A lone
    // <b> is left out of the check and falls through to the unknown-line fault. Comments are
    // removed before the check, so a tag inside ^...^ is not seen.
    expect_programs({
        {"an assignment", program({R"(a = "<L>")"}), fails({diag(2, STRAY_TAG)})},
        {"an input prompt", program({R"(name = input("<txt>你好"))"}), fails({diag(2, STRAY_TAG)})},
        {"a button's text", program({R"(/bot/b/txt/"<ti>"/x=0/y=0)"}), fails({diag(2, STRAY_TAG)})},
        {"a tag with extra characters", program({"x <bot class=a> y"}),
         fails({diag(2, STRAY_TAG)})},
        {"every tag but the label's last part",
         program({"<ti>", "<txt>", "<txt2>", "<bot>", "<cil>", "<h>", "<L>", "<b>"}),
         fails({diag(2, STRAY_TAG), diag(3, STRAY_TAG), diag(4, STRAY_TAG), diag(5, STRAY_TAG),
                diag(6, STRAY_TAG), diag(7, STRAY_TAG), diag(8, STRAY_TAG),
                diag(9, unknown("<b>"))})},
        {"only whole tag names", program({"a <tip> b", "c <html> d"}),
         fails({diag(2, unknown("a <tip> b")), diag(3, unknown("c <html> d"))})},
        {"a tag inside a comment is gone", program({"n = 1 ^<txt>^"}),
         R"(ASSIGN@2{name="n",value="1"})"},
    });
    // Lines recognized as print, if or for never reach the stray-tag check, so tags in their text
    // or condition are kept as they are. The dump does not escape quotes, hence the bare ones
    // inside the condition.
    expect_programs({
        {"print, if and for lines come first",
         program({R"(print("<L>"))", R"(if a = "<txt>":)", R"(    for b = "<h>":)",
                  R"(        print("x"))"}),
         R"(PRINT@2{text="<L>"}; IF@3{condition="a = "<txt>""}[FOR_C@4{condition="b = "<h>""})"
         R"([PRINT@5{text="x"}]])"},
    });
}

TEST(ParsePopupLines, LinesInsideAnUnclosedBlockAreOrdinary) {
    // Without a partner the marker does not swallow what follows. The tag line gets a fault of its
    // own, and print(1) is read normally and adds none.
    expect_programs({
        {"a tag after a lone marker", program({"import pop", "{pop}", "<ti>a<ti>", "print(1)"}),
         fails({diag(3, UNCLOSED), diag(4, STRAY_TAG)})},
    });
}

// --- Blocks over several lines ----------------------------------------------------------------

TEST(ParsePopupMultiLine, SameRecordAsOneLine) {
    // A block over several lines takes the number of its opening marker, here 3. The marks that
    // matter elsewhere must not act inside it: "#" stays in the title as text, and a ^ comment may
    // begin on one line and end on another. Line feeds survive only inside a content.
    expect_programs({
        {"one line",
         program({"import pop", "{pop}<ti>提示<ti><txt>你好<txt><bot>OK<bot><cil>hello<cil>{pop}"}),
         "IMPORT_POP@2; POPUP@3{spec=" + GREETING + "}"},
        {"five lines",
         program({"import pop", "{pop}", "<ti>提示<ti>", "<txt>你好<txt>",
                  "<bot>OK<bot><cil>hello<cil>", "{pop}"}),
         "IMPORT_POP@2; POPUP@3{spec=" + GREETING + "}"},
        {"indented markers and content, CR LF line ends",
         "/being/\r\nimport pop\r\n  {pop}  \r\n    <ti>提示<ti>\r\n\t<txt>你好<txt>\r\n"
         "<bot>OK<bot>\r\n<cil>hello<cil>\r\n {pop}\r\n",
         "IMPORT_POP@2; POPUP@3{spec=" + GREETING + "}"},
        {"comments inside are stripped from the whole text",
         program({"import pop", "{pop}", "<ti>提示<ti> ^note", "still note^ <txt>你好<txt>",
                  "<bot>OK<bot><cil>hello<cil>", "{pop}"}),
         "IMPORT_POP@2; POPUP@3{spec=" + GREETING + "}"},
        {"a joined-line mark inside does not split the block",
         program(
             {"import pop", "{pop}", "<ti>a#b<ti>", "<txt>n = 1<txt>#<txt>m = 2<txt>", "{pop}"}),
         "IMPORT_POP@2; POPUP@3{spec=" +
             record(R"(title:"a#b",lines:[{text:"n = 1",kind:"txt"},{text:"m = 2",kind:"txt"}],)"
                    R"(buttons:[])") +
             "}"},
        {"a content over two lines keeps its line feed",
         program({"import pop", "{pop}", "<txt>one", "two<txt>", "{pop}"}),
         "IMPORT_POP@2; POPUP@3{spec=" +
             record("title:\"\",lines:[{text:\"one\ntwo\",kind:\"txt\"}],buttons:[]") + "}"},
    });
}

TEST(ParsePopupMultiLine, RestOfLineCommentCutsTheClosingMarker) {
    // The comment runs to the end of the joined block text, not just to the end of its own line,
    // so it removes the closing marker too. The lines through 6 still belong to the block, which
    // is why <txt>b<txt> gives no stray-tag fault and foo is reported at 7.
    expect_programs({
        {"an arrow inside the block",
         program(
             {"import pop", "{pop}", "<ti>a<ti> \xE2\x86\x90 note", "<txt>b<txt>", "{pop}", "foo"}),
         fails({diag(3, MISSING_END), diag(7, unknown("foo"))})},
    });
}

TEST(ParsePopupMultiLine, LinesAfterABlockKeepTheirNumbers) {
    expect_programs({
        {"faults after blocks of different sizes",
         program({"import pop", "{pop}", "<ti>a<ti>", "<txt>b<txt>", "{pop}", "foo", "{pop}",
                  "{pop}", "bar", "{pop}", "/h=1", "{pop}", "<ti>x"}),
         fails({diag(7, unknown("foo")), diag(8, EMPTY), diag(10, unknown("bar")),
                diag(11, UNPAIRED_SIZE), diag(14, STRAY_TAG)})},
        {"structure faults after a block",
         program({"import pop", "{pop}", "<ti>a<ti>", "{pop}", "if a:", "print(1)"}),
         fails({diag(7, compose(ERR_INDENT, "第 7 行需要缩进 4 格（属于上面块的子语句）"))})},
    });
}

TEST(ParsePopupMultiLine, BlockInsideAButtonHandler) {
    expect_programs({
        {"the block stays in the click handler",
         program({"import pop", "/bot/b/txt/\"B\"/x=0/y=0", "    print(\"hi\")", "    {pop}",
                  "<ti>Hi<ti>", "    {pop}", "    print(\"after\")", "print(\"out\")"}),
         "IMPORT_POP@2; BUTTON@3{name=\"b\",text=\"B\",text_kind=\"lit\",x=0,y=0,color=32,"
         "image=none,hidden=false,clickable=true}[PRINT@4{text=\"hi\"}; POPUP@5{spec=" +
             HI_RECORD + "}; PRINT@8{text=\"after\"}]; PRINT@9{text=\"out\"}"},
    });
}

// --- Long lines ------------------------------------------------------------------------------

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(ParsePopupRobustness, LongBlocksParseQuickly) {
    // Inputs on which a search that rescans the rest of the line for each tag would take quadratic
    // time: openings without closers, unfinished tags, and sizes or limits without digits. The
    // last two have no {pop}, so they put the load on the stray-tag check instead.
    const std::vector<std::string> lines = {
        "{pop}" + repeated("<h><L>", 20000) + "{pop}",
        "{pop}" + repeated("<ti>a<ti>", 20000) + repeated("x", 200000) + "{pop}",
        "{pop}" + repeated("<ti>a</txt>", 20000) + "{pop}",
        "{pop}" + repeated("<ti", 50000) + "{pop}",
        "{pop}<cil>" + repeated("<txt>a", 50000) + "{pop}",
        "{pop}" + repeated("/h=1 ", 30000) + repeated("最大 ", 30000) + "{pop}",
        repeated("<h", 50000) + ">",
        repeated("<hh", 50000) + ">",
    };
    // The clock starts after the long strings are built and covers the parsing of the whole list,
    // so the limit below is for the sum and not for one line.
    const auto start = std::chrono::steady_clock::now();
    for (const auto& line : lines) {
        // The trace is cut to 40 characters, since a failure would otherwise print a line of well
        // over a hundred thousand.
        SCOPED_TRACE(line.substr(0, 40));
        const ParseResult result = parse(program({"import pop", line}));
        // Which outcome a line has is left open, but exactly one must hold: a tree with no errors,
        // or errors with no tree.
        EXPECT_NE(result.statements == nullptr, result.errors.empty());
    }
    // The editor parses on every change; a long line must not freeze it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace vok
