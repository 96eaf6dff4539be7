// Programs at the sizes a beginner's file can reach by accident or on purpose: each ends in a
// result or a clear diagnostic, never a crash, and the memory they used is given back.
#include <gtest/gtest.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "model/messages.h"
#include "run_helpers.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::errors_of;
using testing_helpers::shown;

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

RunResults run(const std::string& body) {
    return run_vok("/being/\n" + body);
}

TEST(Limits, AMillionLines) {
    RunResults r = run("a = 0\n" + repeated("a = a + 1\n", 1'000'000) + "print(a)");
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "1000000");
}

// Each touch line finds its target among twenty thousand items without walking them all again.
TEST(Limits, TwentyThousandTouchLinesAndItems) {
    std::string program = "/being/\n";
    for (int i = 0; i < 20'000; ++i)
        program += "/p/b" + std::to_string(i) + "/txt/\"B\"/x=0/y=0/c=33\n";
    program += repeated("/e/b19999/e/#print(\"t\")\n", 10'000);
    program += repeated("/e/gone/e/\n", 10'000);
    ParseResult r = parse(program);
    ASSERT_EQ(r.errors.size(), 10'000u);
    EXPECT_EQ(r.errors.front().line, 20'000 + 10'000 + 2);
    EXPECT_NE(r.errors.back().message.find("'gone'"), std::string::npos);
}

// Each `else` finds the `if` it continues without looking back over the statements before it.
TEST(Limits, TwentyThousandElsesAfterTwentyThousandStatements) {
    const std::string program =
        "/being/\n" + repeated("a = 1\n", 20'000) + repeated("else:\n    b = 2\n", 20'000);
    ParseResult r = parse(program);
    ASSERT_EQ(r.errors.size(), 20'000u);
    EXPECT_EQ(r.errors.front().line, 20'002);
    EXPECT_NE(r.errors.back().message.find(msg::ELSE_WITHOUT_IF), std::string::npos);
}

TEST(Limits, ALineOfTenMillionCharacters) {
    const std::string text(10'000'000, 'x');
    RunResults printed = run("print(\"" + text + "\")");
    EXPECT_EQ(errors_of(printed), "");
    ASSERT_EQ(printed.output.size(), 1u);
    EXPECT_EQ(printed.output[0].text.size(), text.size());

    RunResults unknown = run(text);
    ASSERT_EQ(unknown.errors.size(), 1u);
    EXPECT_EQ(unknown.errors[0].line, 2);
}

// A thread's stack decides how deep the run can go: it either runs or says it is too deep.
TEST(Limits, IndentationTenThousandLevelsDeep) {
    std::string program;
    for (int level = 0; level < 10'000; ++level)
        program += std::string(level, ' ') + "if 1 = 1:\n";
    program += std::string(10'000, ' ') + "print(\"deep\")";
    RunResults r = run(program);
    if (r.errors.empty()) {
        EXPECT_EQ(shown(r.output), "deep");
    } else {
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_NE(r.errors[0].message.find(msg::NESTED_TOO_DEEPLY), std::string::npos)
            << r.errors[0].message;
    }
}

TEST(Limits, AnOrChainOfAHundredThousandTerms) {
    const std::string chain = repeated("a = 1 or ", 99'999) + "a = 2";
    RunResults r = run("import vok-if\na = 2\nif " + chain + ":\n    print(\"found\")");
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "found");
}

TEST(Limits, AListOfAMillionItems) {
    RunResults r =
        run("L = []\nfor(100):\n    for(10000):\n        /str/L/and/1\nn = /len/L\nprint(n)");
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "1000000");
}

TEST(Limits, ListsNestedAHundredThousandDeep) {
    RunResults r =
        run("a = [1]\nb = [1]\nfor(10):\n    for(10000):\n        c = [a]\n        a = c\n"
            "        c = [b]\n        b = c\nif a = b:\n    print(\"same\")");
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "same");
    r = RunResults();  // freeing a hundred thousand levels must not recurse either
}

// A list that holds itself prints its repeat as [...], compares without end, and is freed with
// the environment that held it.
TEST(Limits, ListsThatHoldThemselves) {
    RunResults r = run(
        "a = [1]\n/str/a/and/a\nb = [1]\n/str/b/and/b\nprint(str a)\n"
        "if a = b:\n    print(\"equal\")\nc = [2]\n/str/c/and/c\nif a != c:\n    print(\"not\")");
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "1,[1, [...]] | equal | not");
    std::weak_ptr<List> a = r.env->get("a").list_ptr();
    std::weak_ptr<List> c = r.env->get("c").list_ptr();
    Value kept = r.env->get("b");  // still held by the host: must stay whole
    r = RunResults();
    EXPECT_TRUE(a.expired());
    EXPECT_TRUE(c.expired());
    ASSERT_EQ(kept.list().size(), 2u);
    EXPECT_TRUE(kept.list()[1].same_object(kept));
    kept.list().clear();
}

TEST(Limits, OddBytesInTheSource) {
    using namespace std::string_literals;
    const struct {
        std::string name, program, output, errors;
    } cases[] = {
        {"NUL bytes", "/being/\nprint(\"a\0b\")\nprint(\"c\")"s, "a\0b | c"s, ""},
        {"byte-order mark", "\xEF\xBB\xBF/being/\nprint(\"a\")", "a", ""},
        {"invalid UTF-8", "/being/\nprint(\"\xC3\x28\xFF\")", "\xEF\xBF\xBD(\xEF\xBF\xBD", ""},
        // The core splits at line feeds only (hosts turn a file's lone CRs into line feeds):
        // a text with CRs alone is one line, and not the entry line.
        {"CR-only line ends", "/being/\rprint(\"a\")", "",
         "[第 1 行] Genesis not found. 找不到创世纪（起源）。 第 1 行必须写 /being/ 作为程序入口"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResults r = run_vok(c.program);
        EXPECT_EQ(errors_of(r), c.errors);
        EXPECT_EQ(shown(r.output), c.output);
    }
}

// The workbench runs programs again and again in one process.
TEST(Limits, RepeatedRunsKeepMemoryFlat) {
    const std::string program =
        "/being/\nimport vok-if\na = [1]\n/str/a/and/a\n/def/(f)/v/n#m = n + 1\n"
        "for(20):\n    def f /n=3\n    /str/a/and/m\n/bot/b/txt/\"B\"\n    print(\"hi\")\n"
        "s = \"text\" and m\nprint(s)";
    const auto in_use = [] { return mallinfo2().uordblks; };
    for (int i = 0; i < 50; ++i)
        run_vok(program);
    const std::size_t before = in_use();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(errors_of(run_vok(program)), "");
    const std::size_t after = in_use();
    EXPECT_LT(after, before + 64 * 1024) << "heap grew from " << before << " to " << after;
}

}  // namespace
}  // namespace vok
