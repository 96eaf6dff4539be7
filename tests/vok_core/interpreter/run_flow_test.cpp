// Branches, loops, pauses and joined lines as they run.
#include <gtest/gtest.h>

#include "run_helpers.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::errors_of;
using testing_helpers::expect_run;
using testing_helpers::shown;

// Runs `/being/` + `import vok-if`-free program lines; lines joined by '\n'.
RunResults run(const std::string& body, const RunControl& control = {}) {
    Dict host;
    host.set("_vokif", Value(true));  // ordering comparisons, as after `import vok-if`
    return run_vok("/being/\n" + body, &host, control);
}

// Output lines are joined by " | ", and an empty `errors` means the program must end without a
// diagnostic.
struct FlowCase {
    std::string program;
    std::string output;
    std::string errors;
};

TEST(RunFlow, BranchesAndLoops) {
    const std::vector<FlowCase> cases = {
        {"a = 1\nif a = 1:\n    print(\"yes\")\nelse:\n    print(\"no\")", "yes", ""},
        {"a = 2\nif a = 1:\n    print(\"yes\")\nelse:\n    print(\"no\")", "no", ""},
        {"if \"0\":\n    print(\"text 0 is true\")", "text 0 is true", ""},
        {"if zz:\n    print(\"x\")", "", "[第 2 行] 变量 'zz' 未定义"},
        {"if 1=1:\n    print(\"a\")\n    print(nope)", "a",
         "[第 4 行] Entity missing. 实体缺失（找不到这东西）。 变量 'nope' 未定义"},
        // An `if` ending a list, nested in a branch or a loop: the walk goes on after it.
        {"a = 3\nif a = 1:\n    print(\"one\")\nelse:\n    if a = 2:\n        print(\"two\")\n"
         "    else:\n        print(\"many\")\nprint(\"end\")",
         "many | end", ""},
        {"for(2):\n    print(\"x\")\n    if 1=1:\n        print(\"y\")\nprint(\"z\")",
         "x | y | x | y | z", ""},
        {"if 1=1:\n    if zz:\n        print(\"x\")", "", "[第 3 行] 变量 'zz' 未定义"},
        {"for(3):\n    print(\"x\")", "x | x | x", ""},
        {"for(0):\n    print(\"x\")", "", ""},
        {"for(10001):\n    print(\"x\")", "",
         "[第 2 行] Loop overflow. 循环溢出（别转了，晕了）。 for(10001) 超过 10000 次上限，请用 "
         "10000 以内的次数"},
        {"n = 2.9\nfor(n):\n    print(\"x\")", "x | x", ""},
        {"n = -3\nfor(n):\n    print(\"x\")", "", ""},
        // Beyond 64 bits or far below zero as a fraction, a negative count still runs no pass.
        {"n = -99999999999999999999\nfor(n):\n    print(\"x\")\nprint(\"after\")", "after", ""},
        {"n = -99999999999999999999.5\nfor(n):\n    print(\"x\")\nprint(\"after\")", "after", ""},
        {"n = 99999999999999999999\nfor(n):\n    print(\"x\")", "",
         "[第 3 行] Loop overflow. 循环溢出（别转了，晕了）。 for(99999999999999999999) 超过 10000 "
         "次上限，请用 10000 以内的次数"},
        {"n = \"5\"\nfor(n):\n    print(\"x\")", "", "[第 3 行] for(n) 不是数字，没法按次数循环"},
        {"for(m):\n    print(\"x\")", "", "[第 2 行] 变量 'm' 未定义"},
        {"n = 2\nfor(n):\n    n = 9\n    print(\"x\")", "x | x", ""},
        {"a = 0\nfor a>3:\n    a = a + 1\nprint(a)", "4", ""},
        {"a = 1\nfor a=1:\n    print(\"never\")\nprint(\"done\")", "done", ""},
        {"a = 1\nif a:#print(\"joined\")", "joined", ""},
        {"a = 0\nif a:#print(\"always\")", "always", ""},
        {"print(\"a\")#print(nope)#print(\"c\")", "a",
         "[第 2 行] Entity missing. 实体缺失（找不到这东西）。 变量 'nope' 未定义"},
    };
    Dict host;
    host.set("_vokif", Value(true));  // ordering comparisons, as after `import vok-if`
    for (const auto& c : cases)
        expect_run(c.program, c.output, c.errors, &host);
}

// The bound itself is allowed: 10000 passes all run, where the table above shows 10001 refused.
TEST(RunFlow, CountLoopRunsExactlyItsBound) {
    RunResults r = run("a = 0\nfor(10000):\n    a = a + 1\nprint(a)");
    EXPECT_EQ(shown(r.output), "10000");
}

TEST(RunFlow, UntilLoopStopsAfterTenThousandPasses) {
    // The variable counts up from 0 and can never equal -1, so only the pass limit ends this loop.
    // The passes already made keep their effect, which leaves a at 10000, and the diagnostic names
    // the line of the loop.
    RunResults r = run("a = 0\nfor a=-1:\n    a = a + 1");
    EXPECT_EQ(errors_of(r),
              "[第 3 行] Loop overflow. 循环溢出（别转了，晕了）。 条件循环超过 10000 "
              "次自动停止（条件可能永远不成立）");
    EXPECT_EQ(printed_form(r.env->get("a")), "10000");
}

TEST(RunFlow, InterruptEndsALoop) {
    testing_helpers::InterruptAfterPrints stopping(3);
    RunResults r =
        run_vok("/being/\nfor(10000):\n    print(\"tick\")", &stopping.host, stopping.control);
    EXPECT_EQ(r.output.size(), 3u);
    EXPECT_EQ(errors_of(r), "用户中断 (Ctrl+C)");
}

}  // namespace
}  // namespace vok
