// Import lines, input, keys and random numbers as the parser reads them.
#include <gtest/gtest.h>

#include "parse_dump.h"
#include "vok/vok.h"

namespace vok {
namespace {

// Joins the diagnostics with line breaks between them and none at the end, so a parse without
// errors gives an empty string.
std::string errors_of(const ParseResult& r) {
    std::string out;
    for (const auto& d : r.errors) {
        if (!out.empty()) out += '\n';
        out += display_form(d);
    }
    return out;
}

// The kinds of the top-level statements, space separated.
std::string kinds_of(const ParseResult& r) {
    std::string out;
    // A failed parse has no statements to walk. The `!` and the messages match no expected list of
    // kinds, so a failing comparison shows why the parse failed.
    if (!r.ok()) return out.append("!").append(errors_of(r));
    for (const auto& n : *r.statements) {
        if (!out.empty()) out += ' ';
        out += n->type();
    }
    return out;
}

TEST(ParseImports, BuiltInNamesInAnyCase) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"IMPORT SM", "IMPORT_SM"},
        {"Import Slowmove", "IMPORT_SM"},
        {"import VOK-KEY", "IMPORT_VOKKEY"},
        {"import vok-if", "IMPORT_VOKIF"},
        {"import botlight", "IMPORT_BOTLIGHT"},
        {"import pop", "IMPORT_POP"},
        {"import bm", "IMPORT_BM"},
        {"import Xym", "IMPORT_LIB"},
        {"import sm ^glide^", "IMPORT_SM"},
    };
    for (const auto& [line, kind] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(kinds_of(parse("/being/\n" + line)), kind);
    }
    ParseResult xym = parse("/being/\nimport Xym");
    EXPECT_EQ(xym.statements->front()->get("lib_name").text(), "xym");
}

TEST(ParseImports, FaultyImportLines) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"import sm // glide",
         "Deprecated syntax. 语法已弃用（老古董了）。 import 行不能带 // 注释了（请写成 "
         "^注释^）：import sm // glide"},
        {"important = 1",
         "Library missing. 库缺失（没导入模块）。 important = 1（当前只支持 import sm / import "
         "slowmove / import "
         "botlight / import pop / import bm / import xym / import vok-if / import vok-key）"},
        {"import",
         "Library missing. 库缺失（没导入模块）。 import（当前只支持 import sm / import slowmove / "
         "import "
         "botlight / import pop / import bm / import xym / import vok-if / import vok-key）"},
        {"import foo",
         "Library missing. 库缺失（没导入模块）。 import foo（找不到语法库 \"foo\"，请检查 lib/ "
         "目录下是否有 foo.py）"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(errors_of(parse("/being/\n" + line)), "[第 2 行] " + message);
    }
    // Searched for once, reported at every line that imports it.
    const std::string missing =
        "Library missing. 库缺失（没导入模块）。 import foo（找不到语法库 "
        "\"foo\"，请检查 lib/ 目录下是否有 foo.py）";
    EXPECT_EQ(errors_of(parse("/being/\nimport foo\nimport foo")),
              "[第 2 行] " + missing + "\n[第 3 行] " + missing);
}

TEST(ParseImports, KeysInputAndRandomNumbers) {
    const std::string keys_message =
        "Library missing. 库缺失（没导入模块）。 键盘检测需要先 import vok-key（在上一行加 import "
        "vok-key）";
    EXPECT_EQ(errors_of(parse("/being/\nopen key\nimport vok-key")), "[第 2 行] " + keys_message);
    EXPECT_EQ(errors_of(parse("/being/\nk = <key>")), "[第 2 行] " + keys_message);
    EXPECT_EQ(kinds_of(parse("/being/\nimport vok-key\nopen key\nk = <key>\ndie key")),
              "IMPORT_VOKKEY OPEN_KEY KEY_READ DIE_KEY");
    // Inside a joined line the key statements need no import.
    EXPECT_EQ(kinds_of(parse("/being/\nopen key#die key")), "MULTI");

    // An empty prompt in quotes still makes an INPUT node. Without quotes the input form does not
    // match, and `input()` is left to the assignment as its value.
    ParseResult input = parse("/being/\ns = input(\"\")\nt = input()");
    ASSERT_TRUE(input.ok()) << errors_of(input);
    EXPECT_EQ(input.statements->at(0)->type(), "INPUT");
    EXPECT_EQ(input.statements->at(0)->get("prompt").text(), "");
    EXPECT_EQ(input.statements->at(1)->type(), "ASSIGN");

    // The bounds are kept as trimmed texts, so a name such as `max` can stand for one. A negative
    // bound does not fit the form: `bm/-5/5` falls through to a plain assignment even with bm
    // imported.
    ParseResult random = parse("/being/\nimport bm\nn = bm/ 1 / max\nx = bm/1/10\nz = bm/-5/5");
    ASSERT_TRUE(random.ok()) << errors_of(random);
    EXPECT_EQ(random.statements->at(1)->get("lo").text(), "1");
    EXPECT_EQ(random.statements->at(1)->get("hi").text(), "max");
    EXPECT_EQ(random.statements->at(2)->get("name").text(), "x");
    EXPECT_EQ(random.statements->at(3)->type(), "ASSIGN");
    EXPECT_EQ(errors_of(parse("/being/\nx = bm/1/10")),
              "[第 2 行] Library missing. 库缺失（没导入模块）。 随机数语法需要先 import "
              "bm（在上一行加 import bm）");
    // bm is not imported here either, yet the message is about the missing variable: the shape of
    // the line is judged before the import.
    EXPECT_EQ(errors_of(parse("/being/\nbm/1/10")),
              "[第 2 行] Syntax noise detected. 检测到语法噪音（多余的符号）。 随机数写法是: "
              "变量名 = bm/最小/最大（例: x = "
              "bm/1/10）");
}

TEST(ParseImports, RelativeMovesThroughTheXymLibrary) {
    // Sign and number together make the delta, with or without blanks: `y + 30` gives 30 and `x-5`
    // gives -5.
    ParseResult ok = parse("/being/\nimport xym\n/xym/ball/y + 30\n/xym/ball/x-5");
    ASSERT_TRUE(ok.ok()) << errors_of(ok);
    const Node& down = *ok.statements->at(1);
    EXPECT_EQ(down.type(), "XY_MOVE");
    // The comparison includes the order of the fields, with `lib` after the form's own ones.
    EXPECT_EQ(down.fields().keys(), (std::vector<std::string>{"name", "axis", "delta", "lib"}));
    EXPECT_EQ(down.get("delta").as_small(), 30);
    EXPECT_EQ(down.get("lib").text(), "xym");
    EXPECT_EQ(ok.statements->at(2)->get("delta").as_small(), -5);

    EXPECT_EQ(errors_of(parse("/being/\n/xym/ball/x+1")),
              "[第 2 行] Library missing. 库缺失（没导入模块）。 坐标移动需要先 import "
              "xym（在上一行加 import xym）");
    EXPECT_EQ(errors_of(parse("/being/\nimport xym\n/xym/ball/z+1")),
              "[第 3 行] Syntax noise detected. 检测到语法噪音（多余的符号）。 坐标移动写法: "
              "/xym/名字/x+100 或 "
              "/xym/名字/y-50（x/y 后跟 +/-数字）");
}

TEST(ParseLibraries, ImportedLibrariesClaimLinesInImportOrder) {
    // Shows the three answers a library can give: a Dict claims the line, a message claims it as
    // faulty, and an empty result declines it.
    register_lib("shout", [](std::string_view text, int, bool) -> LibParse {
        if (text.starts_with("shout ")) {
            Dict d;
            d.set("type", Value("PRINT"));
            d.set("text", Value(text.substr(6)));
            return {std::move(d), std::nullopt};
        }
        if (text.starts_with("both ")) {
            Dict d;
            d.set("who", Value("shout"));
            return {std::move(d), std::nullopt};
        }
        // Has to come after the test for `shout `, which also starts with `sh`; tested first, it
        // would turn `shout hi` into a fault.
        if (text.starts_with("sh")) return {std::nullopt, std::string("shout 要写成 shout 文字")};
        return {};
    });
    register_lib("echo", [](std::string_view text, int, bool) -> LibParse {
        if (text.starts_with("both ")) {
            Dict d;
            d.set("who", Value("echo"));
            return {std::move(d), std::nullopt};
        }
        throw std::runtime_error("a parser that fails declines the line");
    });
    // Statements 0 and 1 are the imports, so `shout hi` is at 2, `both x` at 3 and `a = 1` at 4.
    // The comment line `#x` must not be offered to a library or leave a node.
    ParseResult r =
        parse("/being/\nimport shout\nimport echo\nshout hi\nboth x\na = 1\n#x\nprint(\"x\")");
    ASSERT_TRUE(r.ok()) << errors_of(r);
    const Node& shout = *r.statements->at(2);
    EXPECT_EQ(shout.type(), "PRINT");
    EXPECT_EQ(shout.get("lib").text(), "shout");
    const Node& both = *r.statements->at(3);
    // Both libraries would claim `both x`; the one imported first wins. Its Dict sets no `type`,
    // so the node gets LIB_NODE.
    EXPECT_EQ(both.type(), "LIB_NODE");
    EXPECT_EQ(both.get("who").text(), "shout");
    EXPECT_EQ(r.statements->at(4)->type(), "ASSIGN");

    EXPECT_EQ(errors_of(parse("/being/\nimport shout\nshx")),
              "[第 3 行] Signal unknown. 未知信号（这是啥？）。 shx（shout 要写成 shout 文字）");
    // A later program that does not import the library does not see it.
    EXPECT_EQ(errors_of(parse("/being/\nshout hi")),
              "[第 2 行] Signal unknown. 未知信号（这是啥？）。 shout hi");
}

}  // namespace
}  // namespace vok
