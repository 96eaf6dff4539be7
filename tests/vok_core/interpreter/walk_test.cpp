// The statement walk: lists, the passes of loops, a trailing `if` taken in place, the interrupt
// check before every statement, and the stack check on entering a list or a loop.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "model/messages.h"
#include "run_helpers.h"
#include "small_stack.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::errors_of;
using testing_helpers::expect_run;
using testing_helpers::lists_for;
using testing_helpers::run_on_small_stack;
using testing_helpers::shown;

struct WalkCase {
    std::string name;
    std::string program;
    std::string output;
    std::string errors;
};

TEST(Walk, BranchesAndLoopsInEveryPlaceOfAList) {
    const std::vector<WalkCase> cases = {
        {"if without else, failing, then a statement", "if 1 = 2:\n    print(\"a\")\nprint(\"b\")",
         "b", ""},
        {"if without else ending a loop's body", "for(2):\n    if 1 = 2:\n        print(\"a\")", "",
         ""},
        {"if with else inside a loop's body",
         "for(2):\n    if 1 = 1:\n        print(\"a\")\n    else:\n        print(\"b\")\n    "
         "print(\"c\")",
         "a | c | a | c", ""},
        {"trailing if whose branch changes what it tests",
         "import vok-if\na = 5\nfor(3):\n    if a > 4:\n        a = a - 1\n        print(a)", "4",
         ""},
        {"trailing if whose branch fails, at the failing line",
         "for(2):\n    print(\"x\")\n    if 1 = 1:\n        a = q", "x",
         "[第 5 行] 变量 'q' 未定义"},
        {"trailing if whose condition fails, at the if's line",
         "import vok-if\nfor(2):\n    if q > 1:\n        print(1)", "",
         "[第 4 行] 变量 'q' 未定义"},
        {"until-loop whose body changes its condition",
         "import vok-if\nb = 0\nfor b > 2:\n    b = b + 1\n    print(b)", "1 | 2 | 3", ""},
        {"until-loop whose body fails on the first pass",
         "import vok-if\nb = 0\nfor b > 2:\n    print(q)", "",
         "[第 5 行] Entity missing. 实体缺失（找不到这东西）。 变量 'q' 未定义"},
        {"until-loop whose condition cannot be read", "import vok-if\nfor q > 2:\n    print(1)", "",
         "[第 3 行] 变量 'q' 未定义"},
        {"every comparison of a name with a number",
         "import vok-if\na = 7\nif a < 7:\n    print(\"lt\")\nif a <= 7:\n    print(\"le\")\nif a "
         "> "
         "7:\n    print(\"gt\")\nif a >= 7:\n    print(\"ge\")\nif a = 7:\n    print(\"eq\")\nif a "
         "!= 7:\n    print(\"ne\")\nif a != 8:\n    print(\"ne8\")",
         "le | ge | eq | ne8", ""},
        {"a comparison with a number on other values",
         "import vok-if\na = 7.5\nif a > 7:\n    print(\"gt\")\nb = \"8\"\nif b > 7:\n    "
         "print(\"text\")\nif c = 1:\n    print(\"never\")",
         "gt | text", "[第 9 行] 变量 'c' 未定义"},
        {"recursion through a function whose body is one if",
         "import vok-if\n/def/(down)/v/k\n    if k > 0:\n        j = k - 1\n        def down "
         "/k=j\n        print(k)\ndef down /k=3",
         "1 | 2 | 3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_run(c.program, c.output, c.errors);
    }
}

// The flag set while the third line prints stops the walk before its next statement, wherever
// that statement stands.
TEST(Walk, AnInterruptStopsBeforeTheNextStatement) {
    const std::vector<WalkCase> cases = {
        {"counted loop", "for(10000):\n    print(\"t\")", "t | t | t", ""},
        {"counted loop whose body ends with an if",
         "for(10000):\n    a = 1\n    if a = 1:\n        print(\"t\")\n        a = 2", "t | t | t",
         ""},
        {"nested counted loops", "for(100):\n    for(100):\n        print(\"t\")", "t | t | t", ""},
        {"until-loop", "a = 0\nfor a = -1:\n    print(\"t\")\n    a = a + 1", "t | t | t", ""},
        {"loop in a trailing if's branch", "if 1 = 1:\n    for(10000):\n        print(\"t\")",
         "t | t | t", ""},
        {"recursion",
         "/def/(down)/v/k\n    print(\"t\")\n    j = k - 1\n    def down /k=j\ndef down /k=500",
         "t | t | t", ""},
        {"statement after the loop", "for(3):\n    print(\"t\")\nprint(\"after\")", "t | t | t",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> stop{false};
        RunControl control;
        control.interrupt = &stop;
        int printed = 0;
        control.callbacks.print = [&](const std::string&, std::optional<int>) {
            if (++printed == 3) stop = true;
        };
        const RunResults r = run_vok("/being/\n" + c.program, nullptr, control);
        EXPECT_EQ(shown(r.output), c.output);
        EXPECT_TRUE(r.interrupted);
        EXPECT_EQ(errors_of(r), "用户中断 (Ctrl+C)");
    }
}

// Each level of these programs enters a list of its own; on a small stack the run must end with
// the message, however the levels are made. The program is read on the test's own thread: only
// the walk runs on the small stack.
TEST(Walk, NestingDeeperThanTheStackEndsWithTheMessage) {
#ifdef VOK_TEST_SMALL_STACK
    const auto nested = [](const std::string& head, const std::string& tail) {
        std::string program = "/being/\nb = 0\n";
        const int levels = 4000;
        for (int level = 0; level < levels; ++level)
            program += std::string(level, ' ') + head + "\n";
        for (int level = levels; level-- > 0;)
            program += std::string(level + 1, ' ') + tail + "\n";
        return program;
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"if 1 = 1:", "a = 1"},  // an if that does not end its list
        {"for(1):", "a = 1"},
        {"for b > 0:", "b = 1"},
    };
    for (const auto& [head, tail] : cases) {
        SCOPED_TRACE(head);
        const ParseResult parsed = parse(nested(head, tail));
        ASSERT_TRUE(parsed.errors.empty());
        const RunResults start = run_vok("/being/\nimport vok-if\nb = 0");
        Output out;
        const HandlerLists lists = lists_for(out, start.buttons);
        HandlerResult h;
        run_on_small_stack(std::size_t{1} << 20,
                           [&] { h = run_handler(*parsed.statements, start.env, lists); });
        ASSERT_TRUE(h.failure.has_value());
        EXPECT_NE(h.failure->find(msg::NESTED_TOO_DEEPLY), std::string::npos) << *h.failure;
        EXPECT_TRUE(out.empty());
    }
#else
    GTEST_SKIP() << "needs a thread with a stack of a chosen size";
#endif
}

}  // namespace
}  // namespace vok
