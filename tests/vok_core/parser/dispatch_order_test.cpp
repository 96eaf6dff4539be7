// The order of the top-level line forms: lines that two forms could read, each decided by the
// earlier one. Rows whose lines never overlap may stand in any order; these may not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse_dump.h"
#include "vok/diagnostic.h"
#include "vok/vok.h"

namespace vok {
namespace {

using test::dump;
using test::program;

struct OrderCase {
    std::string why;  // which form wins over which
    std::string source;
    std::string expected;  // the dumped tree, or "ERRORS" and the diagnostics
};

std::string errors_at_2(TitlePair titles, std::string_view detail) {
    return "ERRORS\n" + test::diag(2, compose(titles, detail));
}

const std::string STRAY_TAG =
    errors_at_2(ERR_SYNTAX, "弹窗标签必须写在 {pop}...{pop} 块内（例: {pop}<ti>标题<ti>{pop}）");

TEST(ParseDispatchOrder, TheEarlierFormDecides) {
    const std::vector<OrderCase> cases = {
        {"a plain print before joined parts, which would split the name at its `and`",
         program({"print(sandy)"}), R"(PRINT@2{ref="sandy",str_mode=false})"},
        {"joined parts before the guard against a move inside print",
         program({R"(print("/m/" and a))"}), R"(PRINT@2{concat=[{lit:"/m/"},{ref:"a"}]})"},
        {"a string read inside print before the same guard", program({"print(/str/a/about/sm:)"}),
         R"(STR_ABOUT@2{ref="a",sub="sm:"})"},
        {"a counted loop before an until-loop", program({"for (3):", "    print(1)"}),
         R"(FOR_N@2{count=3,count_ref=none}[PRINT@3{text="1"}])"},
        {"print before a stray popup tag", program({R"(print("<txt>"))"}),
         R"(PRINT@2{text="<txt>"})"},
        {"a popup block before the stray tags it holds", program({"{pop}<ti>T<ti>{pop}"}),
         errors_at_2(ERR_LIB, "弹窗语法需要先 import pop（在上一行加 import pop）")},
        {"a stray popup tag before the assignment", program({R"(a = "<txt>hi")"}), STRAY_TAG},
        {"a stray popup tag before input", program({R"(a = input("<txt>"))"}), STRAY_TAG},
        {"a stray popup tag before a string command", program({"/str/a/about/<txt>"}), STRAY_TAG},
        {"a random number before the assignment", program({"a = bm/1/6"}),
         errors_at_2(ERR_LIB, "随机数语法需要先 import bm（在上一行加 import bm）")},
        {"input before the assignment", program({R"(a = input("name?"))"}),
         R"(INPUT@2{name="a",prompt="name?"})"},
        {"a key read before the assignment", program({"k = <key>"}),
         errors_at_2(ERR_LIB, "键盘检测需要先 import vok-key（在上一行加 import vok-key）")},
        {"a faulty import before the assignment", program({"importer = 3"}),
         errors_at_2(ERR_LIB,
                     "importer = 3（当前只支持 import sm / import slowmove / import botlight / "
                     "import pop / import bm / import xym / import vok-if / import vok-key）")},
        {"a highlight switch before the assignment", program({"botlight_1 = 2"}),
         errors_at_2(ERR_SYNTAX,
                     "botlight_1 = 2（正确写法: botlight_0 关闭高亮 / botlight_1 "
                     "开启高亮）")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(dump(parse(c.source)), c.expected);
    }
}

// A library that claims every line sees only what no built-in form read before it: of the
// built-in forms only the string commands come after the libraries.
TEST(ParseDispatchOrder, LibrariesComeAfterTheBuiltInFormsButTheStringCommands) {
    register_lib("claims_all", [](std::string_view, int, bool) -> LibParse {
        Dict d;
        d.set("type", Value("CLAIMED"));
        return {std::move(d), std::nullopt};
    });
    const ParseResult r = parse(program({"import claims_all", "print(1)", "a = 1", "wait(1)",
                                         "hello world", "/str/a/b/", "/len/a"}));
    ASSERT_TRUE(r.ok()) << dump(r);
    std::vector<std::string> kinds;
    for (const NodePtr& node : *r.statements)
        kinds.push_back(node->type());
    EXPECT_EQ(kinds, (std::vector<std::string>{"IMPORT_LIB", "PRINT", "ASSIGN", "WAIT", "CLAIMED",
                                               "CLAIMED", "CLAIMED"}));
}

}  // namespace
}  // namespace vok
