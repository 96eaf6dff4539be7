// Stage lines as whole programs: buttons and items, the legacy button line, hide and show,
// moves, glides and music, touch lines and highlight switches; their faults, and the checks
// across lines that they make reachable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse_dump.h"
#include "parser/forms_button.h"
#include "parser/forms_stage.h"
#include "vok/diagnostic.h"
#include "vok/parser.h"

namespace vok {
namespace {

using test::dump;
using test::errors;
using test::program;

using Lines = std::vector<std::string>;

// The dump joins statements with `; `. A body follows its statement in `[...]`, an else branch as
// ` else[...]` and a bound touch handler as ` touch[...]`. The number after `@` is the source
// line, counting the entry line as 1.
struct ProgramCase {
    std::string source;
    std::string expected;  // the dumped tree
};

void expect_trees(const std::vector<ProgramCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(dump(parse(c.source)), c.expected);
    }
}

struct FaultCase {
    std::string source;
    Lines expected;  // every diagnostic, as "line: message"
};

// A program with a fault yields no tree at all, which the null check pins down, while its
// diagnostics are still collected across lines. The full list is compared, so their order and
// number matter.
void expect_faults(const std::vector<FaultCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const ParseResult result = parse(c.source);
        EXPECT_EQ(result.statements, nullptr);
        EXPECT_EQ(errors(result), c.expected);
    }
}

// A one-line program's single diagnostic, at line 2.
std::string at2(std::string_view message) {
    return test::diag(2, message);
}

std::string s(std::string_view text) {
    return std::string(text);
}

// The fields of a button or item statement after its kind and line.
std::string object(std::string_view head, std::string_view fields, bool clickable = true) {
    // Appends the two fields that the slash form of buttons and items carries at the end. Items
    // pass false for `clickable`. The legacy button line has neither field, so its cases do not
    // use this helper.
    return s(head) + "{" + s(fields) + ",hidden=false,clickable=" + (clickable ? "true" : "false") +
           "}";
}

// --- Buttons and items ----------------------------------------------------------------------

TEST(ParseButtonLine, ButtonsAndItems) {
    // Coordinates are clamped to -240..240 for x and -180..180 for y: `x=-300` becomes -240 and
    // `y=999` becomes 180. A line without attributes gets position 0, 0, colour 32 and no image,
    // and a missing text is an empty literal.
    expect_trees({
        {program({"/bot/ok/txt//x=0/y=0"}),
         object("BUTTON@2", R"(name="ok",text="",text_kind="lit",x=0,y=0,color=32,image=none)")},
        {program({"/bot/ok/txt/'Go'/c=31/x=-300/y=50"}),
         object("BUTTON@2",
                R"(name="ok",text="Go",text_kind="lit",x=-240,y=50,color=31,image=none)")},
        {program({R"(/p/box/txt/"Box"/y=999/x=300)"}),
         object("ITEM@2",
                R"(name="box",text="Box",text_kind="lit",x=240,y=180,color=32,image=none)", false)},
        {program({"/bot/ok/txt/"}),
         object("BUTTON@2", R"(name="ok",text="",text_kind="lit",x=0,y=0,color=32,image=none)")},
        {program({"/p/_a1/txt/  "}),
         object("ITEM@2", R"(name="_a1",text="",text_kind="lit",x=0,y=0,color=32,image=none)",
                false)},
    });
}

TEST(ParseButtonLine, TextForms) {
    const auto text_of = [](std::string_view text, std::string_view kind) {
        return object("BUTTON@2", R"(name="ok",text=")" + s(text) + R"(",text_kind=")" + s(kind) +
                                      R"(",x=0,y=0,color=32,image=none)");
    };
    // `str` is a marker when a name follows it; by itself it is the name of a variable. Just the
    // outermost quotes come off, so `'a' / 'b'` keeps its two inner ones.
    expect_trees({
        {program({"/bot/ok/txt/score"}), text_of("score", "var")},
        {program({"/bot/ok/txt/str score"}), text_of("score", "var")},
        {program({"/bot/ok/txt/ str \t score "}), text_of("score", "var")},
        {program({"/bot/ok/txt/str"}), text_of("str", "var")},
        {program({"/bot/ok/txt/'a/b'"}), text_of("a/b", "lit")},
        {program({R"(/bot/ok/txt/ "Hi there" /x=0)"}), text_of("Hi there", "lit")},
        // No escapes: what stands between the first and the last character.
        {program({R"(/bot/ok/txt/"say \"hi\"")"}), text_of(R"x(say \"hi\")x", "lit")},
        {program({R"(/bot/ok/txt/"it's")"}), text_of("it's", "lit")},
        // Text segments are joined again with their slashes and spaces.
        {program({"/bot/ok/txt/'a' / 'b'"}), text_of("a' / 'b", "lit")},
        // A lone quote begins and ends with a quote: nothing stands between.
        {program({R"(/bot/ok/txt/")"}), text_of("", "lit")},
        {program({"/bot/ok/txt/^c^'Go'"}), text_of("Go", "lit")},
    });
}

TEST(ParseButtonLine, Attributes) {
    // `fields` follows the fixed order x, y, color, image, whatever order the attributes have in
    // the source line.
    const auto with = [](std::string_view fields) {
        return object("BUTTON@2", R"(name="ok",text="Go",text_kind="lit",)" + s(fields));
    };
    // The clamping limits are inclusive: 240 and -180 stay, while 241 and -181 come back to them.
    // An image that is empty, with or without quotes, is `none`, and quotes protect the slash in
    // `a/b.png`.
    expect_trees({
        // Keys in any case, in any order, with spaces around the equals sign.
        {program({"/bot/ok/txt/'Go'/C=31/Y = -2/ X=1 /IMG='a.png'"}),
         with(R"(x=1,y=-2,color=31,image="a.png")")},
        {program({R"(/bot/ok/txt/'Go'/图="猫.png")"}), with(R"(x=0,y=0,color=32,image="猫.png")")},
        {program({"/bot/ok/txt/'Go'/img= a b.png "}), with(R"(x=0,y=0,color=32,image="a b.png")")},
        {program({"/bot/ok/txt/'Go'/img=''"}), with("x=0,y=0,color=32,image=none")},
        {program({"/bot/ok/txt/'Go'/img="}), with("x=0,y=0,color=32,image=none")},
        {program({"/bot/ok/txt/'Go'/img=\"a/b.png\""}),
         with(R"(x=0,y=0,color=32,image="a/b.png")")},
        // A later attribute overwrites an earlier one.
        {program({"/bot/ok/txt/'Go'/x=1/c=30/x=2/c=31"}), with("x=2,y=0,color=31,image=none")},
        // The colour is a whole number, its range is not tested here.
        {program({"/bot/ok/txt/'Go'/c=007"}), with("x=0,y=0,color=7,image=none")},
        {program({"/bot/ok/txt/'Go'/c=99"}), with("x=0,y=0,color=99,image=none")},
        // Digits of any script; coordinates too large for any machine number still clamp.
        {program({"/bot/ok/txt/'Go'/x=\xD9\xA3/y=-\xD9\xA1\xD9\xA2"}),
         with("x=3,y=-12,color=32,image=none")},
        {program({"/bot/ok/txt/'Go'/x=-99999999999999999999999/y=99999999999999999999999"}),
         with("x=-240,y=180,color=32,image=none")},
        {program({"/bot/ok/txt/'Go'/x=240/y=-180"}), with("x=240,y=-180,color=32,image=none")},
        {program({"/bot/ok/txt/'Go'/x=241/y=-181"}), with("x=240,y=-180,color=32,image=none")},
    });
}

TEST(ParseButtonLine, Faults) {
    // `named` is the key with its equals sign when the segment has one, otherwise the trimmed
    // segment itself, which is empty after a trailing slash.
    const auto attribute = [](std::string_view named) {
        return at2(compose(ERR_SYNTAX,
                           "无法识别的按钮属性: " + s(named) + "（可用 c= / x= / y= / img=）"));
    };
    const auto text = [](std::string_view t) {
        return at2(
            compose(ERR_TYPE, "按钮文字无法识别: " + s(t) + "（应为 \"文字\" / str 变量 / 变量）"));
    };
    const auto coordinate = [](std::string_view assignment) {
        return at2(compose(ERR_SYNTAX, "按钮坐标必须是整数: " + s(assignment)));
    };
    // Expected when the segment after the name is not exactly `txt`.
    const auto hint = [](std::string_view line) {
        return at2(
            compose(ERR_SYNTAX, s(line) + "（正确写法: /bot/名字/txt/内容/c=色号/x=坐标/y=坐标）"));
    };
    // A bare segment before the first attribute belongs to the text, so `a/b` is a text fault, but
    // after an attribute it is an attribute fault, as `x=5/ big ` shows. The segment directly
    // after `txt` is text even when it looks like `c=31`. Colour faults carry a plain message
    // without a title, unlike the coordinate ones.
    expect_faults({
        {program({"/bot/1ok/txt/'Go'"}),
         {at2(compose(ERR_IDENTITY,
                      "按钮名 '1ok' 不合法（名字须字母开头，只用字母和数字，禁用下划线）"))}},
        {program({"/p/9/txt/'Go'"}),
         {at2(compose(ERR_IDENTITY,
                      "物品名 '9' 不合法（名字须字母开头，只用字母和数字，禁用下划线）"))}},
        {program({"/bot/ok/text/'Go'"}), {hint("/bot/ok/text/'Go'")}},
        {program({"/p/ok/'Go'"}), {hint("/p/ok/'Go'")}},
        {program({"/bot/ok/TXT/'Go'"}), {hint("/bot/ok/TXT/'Go'")}},
        {program({"/bot/ok/txt/'Go'/c=abc"}), {at2("按钮色号必须是整数: c=abc")}},
        {program({"/bot/ok/txt/'Go'/c=-1"}), {at2("按钮色号必须是整数: c=-1")}},
        {program({"/bot/ok/txt/'Go'/c= 3 1 "}), {at2("按钮色号必须是整数: c=3 1")}},
        {program({"/bot/ok/txt/'Go'/c="}), {at2("按钮色号必须是整数: c=")}},
        {program({"/bot/ok/txt/'Go'/x=1.5"}), {coordinate("x=1.5")}},
        {program({"/bot/ok/txt/'Go'/x=--1"}), {coordinate("x=--1")}},
        // The key is named in lower case.
        {program({"/bot/ok/txt/'Go'/Y=a"}), {coordinate("y=a")}},
        {program({"/bot/ok/txt/'Go'/w=5"}), {attribute("w=")}},
        {program({"/bot/ok/txt/'Go'/ color = 5"}), {attribute("color=")}},
        {program({"/bot/ok/txt/'Go'/x=5/"}), {attribute("")}},
        {program({"/bot/ok/txt/'Go'/x=5/ big "}), {attribute("big")}},
        {program({"/bot/ok/txt/c=31"}), {text("c=31")}},
        {program({"/bot/ok/txt/Hello World"}), {text("Hello World")}},
        {program({"/bot/ok/txt/a/b"}), {text("a/b")}},
        {program({R"(/bot/ok/txt/"Go" now)"}), {text(R"("Go" now)")}},
        {program({"/bot/ok/txt/\"Go'"}), {text("\"Go'")}},
        // An unclosed quote runs to the end, slashes and all.
        {program({"/bot/ok/txt/\"Go/x=1"}), {text("\"Go/x=1")}},
        // The first value error ends the line, before the text is looked at.
        {program({"/bot/ok/txt/Hello World/c=x/x=y"}), {at2("按钮色号必须是整数: c=x")}},
    });
}

TEST(ParseButtonLine, LinesThatAreNoButtonLines) {
    // The button reader passes these lines on, so the first three end with the general
    // unrecognised-line fault. The Chinese name ends with a message of its own that has no title.
    expect_faults({
        // No slash after the name, no name, a Chinese name: left to the later forms.
        {program({"/bot/ok"}), {at2(compose(ERR_SIGNAL, "/bot/ok"))}},
        {program({"/bot//txt/'Go'"}), {at2(compose(ERR_SIGNAL, "/bot//txt/'Go'"))}},
        {program({"/BOT/ok/txt/'Go'"}), {at2(compose(ERR_SIGNAL, "/BOT/ok/txt/'Go'"))}},
        {program({"/bot/按钮/txt/'Go'"}),
         {at2("名字不能用中文（公告规则：变量名/按钮名/"
              "函数名只能字母开头，由字母、数字、下划线组成）"
              ": /bot/按钮/txt/'Go'")}},
    });
}

TEST(ParseButtonLine, ClickHandlersFromIndentedLines) {
    expect_trees({
        {program({"/bot/b/txt/'B'", "    print(\"clicked\")", "  x1 = 2", "print(\"after\")"}),
         object("BUTTON@2", R"(name="b",text="B",text_kind="lit",x=0,y=0,color=32,image=none)") +
             R"([PRINT@3{text="clicked"}; ASSIGN@4{name="x1",value="2"}]; PRINT@5{text="after"})"},
    });
}

// --- The pieces of a button line ------------------------------------------------------------

TEST(ParseButtonPieces, Segments) {
    // A slash inside quotes does not split, and a quote is closed by the same character that
    // opened it, so the apostrophe in `"it's"` changes nothing. Empty pieces are kept: `a//b/`
    // gives four, and empty text gives one. Spaces around the pieces stay.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"'a/b'/x=1", {"'a/b'", "x=1"}},
        {R"("it's"/x)", {R"("it's")", "x"}},
        {R"('say "hi"'/y)", {R"('say "hi"')", "y"}},
        {"a//b/", {"a", "", "b", ""}},
        {"\"open/x", {"\"open/x"}},
        {"", {""}},
        {" a / b ", {" a ", " b "}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto segments = _split_bot_segments(text);
        EXPECT_EQ(std::vector<std::string>(segments.begin(), segments.end()), expected);
    }
}

TEST(ParseButtonPieces, Unquote) {
    // Outer white space goes first, then one matching pair of quotes; spaces inside the quotes
    // survive. If nothing is left the result is `nullopt`. A lone `'` comes back unchanged, unlike
    // in button text, where a lone quote reads as empty.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"  'a.png' ", "a.png"}, {R"("猫.png")", "猫.png"}, {R"(" a ")", " a "},
        {"a.png", "a.png"},      {R"('a")", R"('a")"},      {"'", "'"},
        {"''", std::nullopt},    {"  ", std::nullopt},      {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(_unquote(text), expected);
    }
}

TEST(ParseButtonPieces, NeitherForALineThatIsNoButtonLine) {
    // Empty `fields` together with an empty `error` means the line is no button line at all, which
    // callers must tell apart from a button line with a fault.
    for (std::string_view text : {"/bot/ok", "/p/", "/bot/按钮/txt/x", "/bot/ok txt/x"}) {
        SCOPED_TRACE(text);
        const BotLine bot = _parse_bot_line(text);
        EXPECT_FALSE(bot.fields);
        EXPECT_FALSE(bot.error);
    }
    const BotLine item = _parse_bot_line("/p/box/txt/'B'");
    // An ASSERT and not an EXPECT, because the next check dereferences `fields`.
    ASSERT_TRUE(item.fields);
    EXPECT_EQ(test::dump_value(Value(std::make_shared<Dict>(*item.fields))),
              R"({name:"box",text:"B",text_kind:"lit",x:0,y:0,color:32,image:none,)"
              R"(hidden:false,clickable:false})");
}

// --- The legacy button line -----------------------------------------------------------------

TEST(ParseLegacyButton, Lines) {
    // This form clamps coordinates as the slash form does, `x = 300` to 240, but its colour may be
    // negative: `c=-5` is kept, where `/bot/` refuses `c=-1`. The closing colon is optional, and
    // `图=""` reads as no image.
    expect_trees({
        {program({R"(按钮 ok "开始" x=10 y=-20)"}),
         R"(BUTTON@2{name="ok",text="开始",text_kind="lit",x=10,y=-20,color=32,image=none})"},
        {program({R"(按钮  ok  "Go"  x = 300  y=-999 c=-5 图 = "a.png" :)"}),
         R"(BUTTON@2{name="ok",text="Go",text_kind="lit",x=240,y=-180,color=-5,image="a.png"})"},
        {program({R"(按钮 ok "" x=1 y=2 图="")"}),
         R"(BUTTON@2{name="ok",text="",text_kind="lit",x=1,y=2,color=32,image=none})"},
        {program({R"(按钮 ok "Go" x=1 y=2:)", R"(    print("hi"))"}),
         R"(BUTTON@2{name="ok",text="Go",text_kind="lit",x=1,y=2,color=32,image=none})"
         R"([PRINT@3{text="hi"}])"},
    });
}

TEST(ParseLegacyButton, AnythingElseIsAnUnrecognisedLine) {
    // A legacy line that does not fit still holds the Chinese word `按钮`, so it ends with the
    // message against Chinese names, which quotes the line and has no title.
    const auto chinese = [](std::string_view line) {
        return at2(
            "名字不能用中文（公告规则：变量名/按钮名/函数名只能字母开头，由字母、数字、下划线组成）"
            ": " +
            s(line));
    };
    // Unlike in the slash form, the coordinate keys must be lower case and single quotes are
    // refused. The bad name `1ok` gets no name fault of its own here.
    expect_faults({
        {program({R"(按钮 ok "Go" X=1 y=2)"}), {chinese(R"(按钮 ok "Go" X=1 y=2)")}},
        {program({R"(按钮 ok 'Go' x=1 y=2)"}), {chinese(R"(按钮 ok 'Go' x=1 y=2)")}},
        {program({R"(按钮 ok "Go" x=1 y=2 图='a')"}), {chinese(R"(按钮 ok "Go" x=1 y=2 图='a')")}},
        {program({R"(按钮 1ok "Go" x=1 y=2)"}), {chinese(R"(按钮 1ok "Go" x=1 y=2)")}},
    });
}

// --- Hide and show ----------------------------------------------------------------------------

TEST(ParseHideShow, Statements) {
    // The button comes first because hide and show need a target declared above them.
    expect_trees({
        {program({"/bot/ok/txt/'A'", "/h/ok/h/", "/L/ok/L/"}),
         object("BUTTON@2", R"(name="ok",text="A",text_kind="lit",x=0,y=0,color=32,image=none)") +
             R"(; HIDE@3{target="ok"}; SHOW@4{target="ok"})"},
    });
}

TEST(ParseHideShow, Faults) {
    // Expected when nothing stands after the name, so the closing marker is missing altogether.
    const auto bracket = [](std::string_view line) {
        return at2(compose(ERR_BRACKET, s(line) + "（正确写法: /h/名字/h/，结尾别忘了 /h/）"));
    };
    // Expected when something does follow the name but the line still does not fit: a wrong
    // closing marker, an invalid name or trailing text.
    const auto target = [](std::string_view line) {
        return at2(compose(ERR_TARGET, s(line) + "（正确写法: /h/名字/h/，名字须字母开头）"));
    };
    // The title depends on the opening marker: lower-case `/l/` gives ERR_CASE, while a malformed
    // line that opens with `/L/` gives ERR_SYNTAX.
    const auto show = [](TitlePair titles, std::string_view line) {
        return at2(compose(titles, s(line) + "（正确写法: /L/名字/L/，L 必须大写）"));
    };
    expect_faults({
        {program({"/h/ok"}), {bracket("/h/ok")}},
        {program({"/h/ok/"}), {bracket("/h/ok/")}},
        {program({"/h/"}), {bracket("/h/")}},
        {program({"/h/ok/H/"}), {target("/h/ok/H/")}},
        {program({"/h/ok/h"}), {target("/h/ok/h")}},
        {program({"/h/1ok/h/"}), {target("/h/1ok/h/")}},
        {program({"/h/ok/h/ x"}), {target("/h/ok/h/ x")}},
        {program({"/l/ok/L/"}), {show(ERR_CASE, "/l/ok/L/")}},
        {program({"/l/ok/l/"}), {show(ERR_CASE, "/l/ok/l/")}},
        {program({"/L/ok"}), {show(ERR_SYNTAX, "/L/ok")}},
        {program({"/L/1ok/L/"}), {show(ERR_SYNTAX, "/L/1ok/L/")}},
        // The hide marker is a lower-case h only.
        {program({"/H/ok/H/"}), {at2(compose(ERR_SIGNAL, "/H/ok/H/"))}},
    });
}

// --- Moves, glides and music ------------------------------------------------------------------

TEST(ParseMoves, InstantMovesAndMusic) {
    // A coordinate is a whole number or a variable name, and the name is stored as a string.
    // Unlike button positions, these numbers are not clamped: -999 and 999 stay. No program here
    // declares `ok`, yet the moves parse, so a move's target is not checked.
    expect_trees({
        {program({"/m/ok/x = a / y = -5 "}), R"(MOVE@2{name="ok",x="a",y=-5,smooth=false})"},
        {program({"/m/ok/x=-999/y=999"}), R"(MOVE@2{name="ok",x=-999,y=999,smooth=false})"},
        {program({R"(/m/"歌.mp3"/m/)"}), R"(MUSIC@2{action="play",file="歌.mp3"})"},
        {program({"/m/v=150/m/"}), R"(MUSIC@2{action="volume",value=150})"},
        {program({"/m/s=0.5/m/"}), R"(MUSIC@2{action="speed",value=0.5})"},
        {program({"/m/die/m/"}), R"(MUSIC@2{action="die"})"},
    });
}

TEST(ParseMoves, Faults) {
    // Moves and music share the prefix `/m/`, so a fault in either gets this one hint, which shows
    // both forms.
    const auto m_hint = [](std::string_view line) {
        return at2(
            compose(ERR_SYNTAX, s(line) + "（正确写法: /m/名字/x=N/y=M 或音乐 /m/\"歌.mp3\"/m/）"));
    };
    // Upper-case `X` is refused here although button attributes accept it. A glide's shape is
    // tested before the import: the malformed `sm:/m/ok` gets the syntax hint, and a well-formed
    // glide gets ERR_LIB. The advised import follows the spelling: `sm` for `sm:`, `slowmove` for
    // `/sm/`.
    expect_faults({
        {program({"/m/ok/x=1.5/y=0"}), {m_hint("/m/ok/x=1.5/y=0")}},
        {program({"/m/s=-1/m/"}), {m_hint("/m/s=-1/m/")}},
        {program({"/m/ok/X=1/y=0"}), {m_hint("/m/ok/X=1/y=0")}},
        {program({"/m/"}), {m_hint("/m/")}},
        {program({"sm:/m/ok"}),
         {at2(compose(ERR_SYNTAX, "sm:/m/ok（正确写法: sm:/m/名字/x=N/y=M）"))}},
        {program({"/sm/ok/x=1"}),
         {at2(compose(ERR_SYNTAX, "/sm/ok/x=1（正确写法: /sm/名字/x=N/y=M）"))}},
        // Without the smooth-move import a well-formed glide names its own line.
        {program({"print(1)", "sm:/m/ok/x=10/y=20"}),
         {test::diag(3, compose(ERR_LIB,
                                "sm 滑动语法需要先 import sm（在第 3 行之前加一行 "
                                "import sm）"))}},
        {program({"/sm/ok/x=1/y=2"}),
         {at2(compose(ERR_LIB,
                      "/sm/ 滑动语法需要先 import slowmove（在第 2 行之前加一行 import "
                      "slowmove）"))}},
    });
}

TEST(ParseMoves, GlidesBelowTheImport) {
    // Each import is paired with the other spelling, so either one enables both. Both imports dump
    // as IMPORT_SM, and both glides become a MOVE with `smooth=true`.
    expect_trees({
        {program({"import slowmove", "sm:/m/ok/x=10/y=20"}),
         R"(IMPORT_SM@2; MOVE@3{name="ok",x=10,y=20,smooth=true})"},
        {program({"import sm", "/sm/ok/x=n/y=-999"}),
         R"(IMPORT_SM@2; MOVE@3{name="ok",x="n",y=-999,smooth=true})"},
    });
    // A malformed glide gets its hint whether or not the import stands above it.
    expect_faults({
        {program({"import sm", "sm:/m/ok/x=1"}),
         {test::diag(3, compose(ERR_SYNTAX, "sm:/m/ok/x=1（正确写法: sm:/m/名字/x=N/y=M）"))}},
    });
}

// --- Touch lines ------------------------------------------------------------------------------

const std::string BUTTON_B =
    object("BUTTON@2", R"(name="b",text="B",text_kind="lit",x=0,y=0,color=32,image=none)");

TEST(ParseTouch, Statements) {
    expect_trees({
        {program({"/bot/b/txt/'B'", "/e/b/e/#print(\"hit\")"}),
         BUTTON_B + R"( touch[PRINT@3{text="hit"}]; TOUCH@3{target="b"}[PRINT@3{text="hit"}])"},
        // Everything after the first `#` is the statement, which may be joined itself.
        {program({"/bot/b/txt/'B'", "/e/b/e/#print(1)#n = 2"}),
         BUTTON_B +
             R"( touch[MULTI@3[PRINT@3{text="1"}; ASSIGN@3{name="n",value="2"}]]; )"
             R"(TOUCH@3{target="b"}[MULTI@3[PRINT@3{text="1"}; ASSIGN@3{name="n",value="2"}]])"},
        // No statement: an empty handler.
        {program({"/bot/b/txt/'B'", "/e/b/e/"}), BUTTON_B + R"( touch[]; TOUCH@3{target="b"})"},
        {program({"/bot/b/txt/'B'", "/e/b/e/#  "}), BUTTON_B + R"( touch[]; TOUCH@3{target="b"})"},
        {program({"/bot/b/txt/'B'", "/e/b/e/#print(1) ^note^"}),
         BUTTON_B + R"( touch[PRINT@3{text="1"}]; TOUCH@3{target="b"}[PRINT@3{text="1"}])"},
        // Inline forms: a faulty hide is no statement there, but a good one is.
        {program({"/bot/b/txt/'B'", "/e/b/e/#/h/b/h/"}),
         BUTTON_B + R"( touch[HIDE@3{target="b"}]; TOUCH@3{target="b"}[HIDE@3{target="b"}])"},
    });
}

TEST(ParseTouch, Faults) {
    const std::string hint = compose(
        ERR_SYNTAX, "触碰事件写法: /e/按钮名或物品名/e/#print(\"...\")（# 后是触碰时执行的语句）");
    // The statement is quoted trimmed but complete: when one half of `print(1)#bad` fails, both
    // halves are shown.
    const auto unreadable = [](std::string_view statement) {
        return at2(compose(ERR_SIGNAL, "触碰事件语句无法识别: " + s(statement)));
    };
    // `ok` is declared in none of these programs, yet the line's own fault is the one diagnostic.
    // A button cannot be declared inside a touch statement. In `##` the first `#` ends the head
    // and the second is left as the statement.
    expect_faults({
        {program({"/e/ok/e/ #x=1"}), {at2(hint)}},
        {program({"/e/ok"}), {at2(hint)}},
        {program({"/e/1ok/e/#print(1)"}), {at2(hint)}},
        {program({"/e/ok/E/#print(1)"}), {at2(hint)}},
        {program({"/e/ok/e/#bad stuff"}), {unreadable("bad stuff")}},
        {program({"/e/ok/e/#  bad  "}), {unreadable("bad")}},
        {program({"/e/ok/e/#print(1)#bad"}), {unreadable("print(1)#bad")}},
        // The inline parser's own message is not shown.
        {program({"/e/ok/e/#sm:/m/ok/x=1/y=2"}), {unreadable("sm:/m/ok/x=1/y=2")}},
        {program({"/e/ok/e/#if a"}), {unreadable("if a")}},
        {program({"/e/ok/e/#/bot/b/txt/'B'"}), {unreadable("/bot/b/txt/'B'")}},
        {program({"/e/ok/e/##"}), {unreadable("#")}},
    });
}

TEST(ParseTouch, TheSmoothMoveImportReachesTheStatement) {
    expect_trees({
        {program({"import sm", "/bot/b/txt/'B'", "/e/b/e/#sm:/m/b/x=1/y=2"}),
         "IMPORT_SM@2; " +
             object("BUTTON@3",
                    R"(name="b",text="B",text_kind="lit",x=0,y=0,color=32,image=none)") +
             R"( touch[MOVE@4{name="b",x=1,y=2,smooth=true}]; )"
             R"(TOUCH@4{target="b"}[MOVE@4{name="b",x=1,y=2,smooth=true}])"},
    });
}

// --- Highlight switches ---------------------------------------------------------------------

TEST(ParseBotlight, Switches) {
    // The switch is stored as the number 0 or 1, and the comment between carets is dropped before
    // the line is matched.
    expect_trees({
        {program({"import botlight", "botlight_0", "botlight_1 ^on^"}),
         "IMPORT_BOTLIGHT@2; BOTLIGHT@3{value=0}; BOTLIGHT@4{value=1}"},
    });
}

TEST(ParseBotlight, Faults) {
    const auto hint = [](int line, std::string_view text) {
        return test::diag(line, compose(ERR_SYNTAX, s(text) + "（正确写法: botlight_0 关闭高亮 / "
                                                              "botlight_1 开启高亮）"));
    };
    // The shape is tested before the import, so `botlight_2` gets the hint even without one. The
    // prefix `botlight_` claims the line, which is why `botlight_x = 1` is not read as an
    // assignment.
    expect_faults({
        {program({"print(1)", "botlight_1"}),
         {test::diag(3, compose(ERR_LIB,
                                "botlight 需要先 import botlight（在第 3 行之前加一行 "
                                "import botlight）"))}},
        // The import counts only below its own line.
        {program({"botlight_0", "import botlight"}),
         {test::diag(2, compose(ERR_LIB,
                                "botlight 需要先 import botlight（在第 2 行之前加一行 "
                                "import botlight）"))}},
        {program({"botlight_2"}), {hint(2, "botlight_2")}},
        {program({"botlight_x = 1"}), {hint(2, "botlight_x = 1")}},
        {program({"import botlight", "botlight_01", "botlight_"}),
         {hint(3, "botlight_01"), hint(4, "botlight_")}},
    });
}

// --- Checks across lines ----------------------------------------------------------------------

TEST(ParseStagePrograms, NamesOfButtonsItemsAndVariables) {
    const auto twice = [](std::string_view name, int line, int first) {
        return test::diag(
            line, compose(ERR_DOPPELGANGER, "按钮名 '" + s(name) + "' 重复（已在第 " +
                                                std::to_string(first) + " 行声明），请换一个名字"));
    };
    expect_faults({
        // One diagnostic per name, at its first clash.
        {program({"/bot/b/txt/'A'", "/p/b/txt/'B'", "b = 1"}), {twice("b", 3, 2)}},
        {program({R"(按钮 b "A" x=0 y=0)", "/bot/b/txt/'B'"}), {twice("b", 3, 2)}},
        {program({"a = 1", "/p/a/txt/'A'"}),
         {test::diag(3,
                     compose(ERR_DOPPELGANGER,
                             "按钮名 'a' 和变量名冲突（变量 a 已在第 2 行定义），请换一个名字"))}},
        {program({"/bot/a/txt/'A'", "a = 1"}),
         {test::diag(3,
                     compose(ERR_DOPPELGANGER,
                             "变量名 'a' 和按钮名冲突（按钮 a 已在第 2 行声明），请换一个名字"))}},
        // Faulty lines and name clashes come together, in line order.
        {program({"/bot/b/txt/'A'", "/bot/c/txt/'B'/x=?", "/bot/b/txt/'C'"}),
         {test::diag(3, compose(ERR_SYNTAX, "按钮坐标必须是整数: x=?")), twice("b", 4, 2)}},
    });
}

TEST(ParseStagePrograms, HideAndShowTargets) {
    expect_faults({
        {program({"/h/ghost/h/", "/L/ghost/L/"}),
         {test::diag(2, compose(ERR_ENTITY,
                                "找不到名为 'ghost' 的东西，无法隐藏（/h/ "
                                "只能隐藏已声明的按钮）")),
          test::diag(3, compose(ERR_GHOST,
                                "找不到名为 'ghost' 的东西，无法显示（/L/ "
                                "只能显示已声明的按钮）"))}},
        {program({"/h/b/h/", "/bot/b/txt/'B'", "/L/b/L/", "/L/c/L/", "/p/c/txt/'C'"}),
         {test::diag(2, compose(ERR_ENTITY,
                                "不能提前隐藏 'b'（按钮 b 在第 3 行才声明，请把 /h/b/h/ "
                                "写到它后面）")),
          test::diag(5, compose(ERR_GHOST,
                                "不能提前显示 'c'（按钮 c 在第 6 行才声明，请把 /L/c/L/ "
                                "写到它后面）"))}},
    });
    expect_trees({
        // Inside another button's handler the order is not tested.
        {program({"/bot/a/txt/'A'", "    /h/b/h/", "/bot/b/txt/'B'"}),
         object("BUTTON@2", R"(name="a",text="A",text_kind="lit",x=0,y=0,color=32,image=none)") +
             R"([HIDE@3{target="b"}]; )" +
             object("BUTTON@4",
                    R"(name="b",text="B",text_kind="lit",x=0,y=0,color=32,image=none)")},
        // A declaration inside an if body counts after the if too.
        {program({"if a:", "    /p/b/txt/'B'", "/L/b/L/"}),
         R"(IF@2{condition="a"}[)" +
             object("ITEM@3", R"(name="b",text="B",text_kind="lit",x=0,y=0,color=32,image=none)",
                    false) +
             R"(]; SHOW@4{target="b"})"},
    });
}

TEST(ParseStagePrograms, TouchBinding) {
    expect_trees({
        // Before the declaration, and to an item inside an if body.
        {program({"/e/b/e/#print(\"x\")", "if a:", "    /p/b/txt/'B'"}),
         R"(TOUCH@2{target="b"}[PRINT@2{text="x"}]; IF@3{condition="a"}[)" +
             object("ITEM@4", R"(name="b",text="B",text_kind="lit",x=0,y=0,color=32,image=none)",
                    false) +
             R"( touch[PRINT@2{text="x"}]])"},
        // A later touch line replaces the handler.
        {program({"/bot/b/txt/'B'", "/e/b/e/#print(1)", "/e/b/e/#print(2)"}),
         BUTTON_B + R"( touch[PRINT@4{text="2"}]; TOUCH@3{target="b"}[PRINT@3{text="1"}]; )"
                    R"(TOUCH@4{target="b"}[PRINT@4{text="2"}])"},
    });
    expect_faults({
        {program({"/e/ghost/e/#print(1)"}),
         {test::diag(2, compose(ERR_ENTITY,
                                "找不到名为 'ghost' 的东西，无法绑定触碰事件（/e/ "
                                "要写在按钮/物品声明之后）"))}},
    });
}

TEST(ParseStagePrograms, WorkedExample) {
    expect_trees({
        {program({"a = 1", "if a = 1:", "    print(\"yes\")",
                  "    for(2):", "        print(\"loop\")", "else:", "    print(\"no\")",
                  "/bot/b/txt/\"B\"/x=0/y=0", "    print(\"clicked\")",
                  "/e/b/e/#print(\"touch\")"}),
         R"(ASSIGN@2{name="a",value="1"}; )"
         R"(IF@3{condition="a = 1"}[PRINT@4{text="yes"}; FOR_N@5{count=2,count_ref=none})"
         R"([PRINT@6{text="loop"}]] else[PRINT@8{text="no"}]; )" +
             object("BUTTON@9",
                    R"(name="b",text="B",text_kind="lit",x=0,y=0,color=32,image=none)") +
             R"([PRINT@10{text="clicked"}] touch[PRINT@11{text="touch"}]; )"
             R"(TOUCH@11{target="b"}[PRINT@11{text="touch"}])"},
    });
}

// --- The rows on their own, with the import flags set ----------------------------------------

RowResult run_row(RowResult (*row)(const LineInput&, ParseState&), std::string_view text,
                  ImportFlags flags) {
    ParseState state;
    state.flags = flags;
    // The 5 is the line number: it returns as `@5` in the dumps and as 第 5 行 in the import fault.
    // The state is new for each call, so nothing carries over between rows.
    return row({text, 0, 5, 0}, state);
}

TEST(ParseStageRows, ImportFlags) {
    // The rows are called directly, with no program around them, so the flags that an import line
    // would turn on are set by hand.
    ImportFlags on;
    on.sm = true;
    on.botlight = true;
    const RowResult glide = run_row(parse_sm_glide_line, "sm:/m/b/x=1/y=2", on);
    ASSERT_TRUE(glide.node);
    EXPECT_EQ(test::dump_node(*glide.node), R"(MOVE@5{name="b",x=1,y=2,smooth=true})");
    const RowResult glide2 = run_row(parse_slash_sm_glide_line, "/sm/b/x=a/y=-3", on);
    ASSERT_TRUE(glide2.node);
    EXPECT_EQ(test::dump_node(*glide2.node), R"(MOVE@5{name="b",x="a",y=-3,smooth=true})");
    const RowResult light = run_row(parse_botlight_line, "botlight_1", on);
    ASSERT_TRUE(light.node);
    EXPECT_EQ(test::dump_node(*light.node), "BOTLIGHT@5{value=1}");

    // Default flags stand for a program without imports. The row returns its message without a
    // line prefix, so it is compared with `compose` alone and not with `test::diag`.
    const RowResult refused = run_row(parse_botlight_line, "botlight_1", {});
    EXPECT_EQ(refused.kind, RowResult::Kind::fault);
    EXPECT_EQ(
        refused.messages,
        Lines{compose(ERR_LIB,
                      "botlight 需要先 import botlight（在第 5 行之前加一行 import botlight）")});
}

TEST(ParseStageRows, EachRowPassesLinesOfOtherPrefixes) {
    using Row = RowResult (*)(const LineInput&, ParseState&);
    // The nine rows share one signature and can be listed as function pointers. A row must give a
    // result whose `applies()` is false for a line that is not its own, which leaves the line to
    // other forms.
    const std::vector<Row> rows = {
        parse_legacy_button_line,  parse_touch_line,   parse_button_line,
        parse_hide_line,           parse_show_line,    parse_sm_glide_line,
        parse_slash_sm_glide_line, parse_slash_m_line, parse_botlight_line};
    // Some of these are near misses: `按钮` has nothing after it, `/e` lacks its second slash and
    // `botlight` lacks the underscore. A row that claimed one of them would keep the line from the
    // forms that follow.
    for (std::string_view text : {"print(1)", "a = 1", "/x/", "按钮", "/e", "botlight"}) {
        SCOPED_TRACE(text);
        for (Row row : rows)
            EXPECT_FALSE(run_row(row, text, {}).applies());
    }
}

}  // namespace
}  // namespace vok
