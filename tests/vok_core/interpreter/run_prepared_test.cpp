// Statements keep a prepared form between runs; these programs change what the prepared forms
// read between passes, and must behave as if every pass read the text afresh.
#include <gtest/gtest.h>

#include "run_helpers.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::errors_of;
using testing_helpers::expect_run;
using testing_helpers::shown;

// `name` only labels a failure; the other fields are the program without its header line and what
// it must print and report.
struct PassCase {
    std::string name;
    std::string program;
    std::string output;
    std::string errors;
};

TEST(RunPrepared, ValuesThatChangeKindBetweenPasses) {
    const std::vector<PassCase> cases = {
        {"number, text, list in one variable",
         "L = [1]\nv = 1\nk = 0\nfor(3):\n    k = k + 1\n    if v = 1:\n        print(\"one\")\n   "
         " print(str v)\n"
         "    if k = 1:\n        v = \"1\"\n    else:\n        v = L",
         "one | 1 | one | 1 | 1", ""},
        {"sum of a variable that turns into text",
         "v = 1\nfor(2):\n    w = v + 1\n    print(w)\n    v = \"x\"", "2",
         "[第 4 行] 加减运算仅支持数字类型"},
        {"copy that becomes a string read when the variable goes",
         "/def/(f)/v/s#t = s#print(t)\ndef f /s=\"ab\"\nt = /len/s", "ab",
         "[第 4 行] 变量 's' 未定义"},
        {"condition whose operators switch on after import vok-if",
         "a = 5\n/def/(f)#if a > 3:#print(\"big\")\nf = 0\nimport vok-if\ndef f", "big", ""},
        {"function redefined between calls",
         "/def/(g)#print(\"old\")\nfor(2):\n    def g\n    /def/(g)#print(\"new\")", "old | new",
         ""},
        {"function redefined with other parameters between passes of one call",
         "/def/(g)/v/a#print(a)\nfor(2):\n    def g /a=1\n    /def/(g)/v/b#print(b)", "1",
         "[第 4 行] Argument error. 参数错误（给多了或给少了）。 函数 'g' 没有参数 'a'（可用参数: "
         "['b']）"},
        {"parameter that hides a variable, read on both sides of the call",
         "v = 1\n/def/(f)/v/v#print(v)\nfor(2):\n    def f /v=7\n    print(v)", "7 | 1 | 7 | 1",
         ""},
        {"parameter passed its own name", "v = 2\n/def/(f)/v/v#print(v)\nfor(2):\n    def f /v=v",
         "2 | 2", ""},
        {"five parameters bound and dropped on every pass",
         "/def/(f)/v/a/v/b/v/c/v/d/v/e#t = a + e\nk = 0\nfor(30):\n    def f /a=k/b=1/c=2/d=3/e=k\n"
         "    z = k\n    k = t + 1\nprint(k)\nprint(z)",
         "1073741823 | 536870911", ""},
        {"list shared by two names", "a = [1]\nb = a\nfor(2):\n    /str/b/and/2\n    print(str a)",
         "1,2 | 1,2,2", ""},
        // A text grown where it stands must never change what other holders see.
        {"text grown in a loop while a copy and a list keep earlier texts",
         "n = 1\ns = \"a\"\nfor(3):\n    s = s and \"b\" and n\n    t = s\n    L = [s]\n"
         "    s = s and \"!\"\nprint(t)\nprint(str L)\nprint(s)",
         "ab1!b1!b1 | ab1!b1!b1 | ab1!b1!b1!", ""},
        {"text joined with itself", "s = \"ab\"\nfor(2):\n    s = s and \"-\" and s\nprint(s)",
         "ab-ab-ab-ab", ""},
        {"text grown from a number, then a part that is missing",
         "s = 5\nfor(2):\n    s = s and \"x\"\nprint(s)\ns = s and nope\nprint(s)", "5xx",
         "[第 6 行] 变量 'nope' 未定义"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_run(c.program, c.output, c.errors);
    }
}

TEST(RunPrepared, OneHandlerRunAgainstTwoEnvironments) {
    // Both programs define n, but the second makes m first, so n has another place in its
    // environment. A place remembered from one environment would be wrong in the other.
    RunResults first = run_vok("/being/\nn = 1\n/bot/b/txt/\"B\"\n    print(n)");
    RunResults second = run_vok("/being/\nm = 0\nn = 2\n/bot/b/txt/\"B\"");
    ASSERT_EQ(errors_of(first), "");
    // The pointer leads into the first run's button list, so that list must not change while it is
    // used. The check for an empty list comes first because `front()` needs an element.
    const Value* records = first.buttons->empty() ? nullptr : &first.buttons->front();
    ASSERT_TRUE(records && records->is_dict());
    const Value handler = records->dict().get("body");
    ASSERT_TRUE(handler.is_node_list());
    // The environments alternate, so the handler has to switch over and back again; running it
    // twice in a row against one would not show a stale lookup.
    for (const DictPtr& env : {first.env, second.env, first.env, second.env}) {
        Output out;
        // The button list is the first run's on every turn, even with the second environment, so
        // only the environment can account for a different number being printed.
        HandlerResult h = run_handler(*handler.node_list(), env, {&out, first.buttons, {}, {}, {}});
        ASSERT_TRUE(h.ok());
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].text, env == first.env ? "1" : "2");
    }
}

TEST(RunPrepared, HandlersRunAgainSeeTheCurrentEnvironment) {
    RunResults r = run_vok("/being/\nn = 1\n/bot/b/txt/\"B\"\n    n = n + 1\n    print(n)");
    ASSERT_EQ(errors_of(r), "");
    for (int i = 0; i < 3; ++i)
        run_button_event("b", EventKind::click, r.buttons, r.env);
    r.env->set("n", Value("text now"));
    EventResults e = run_button_event("b", EventKind::click, r.buttons, r.env);
    ASSERT_TRUE(e.result.diagnostic);
    EXPECT_EQ(e.result.diagnostic->message, "加减运算仅支持数字类型");
    EXPECT_EQ(printed_form(r.env->get("n")), "text now");
}

}  // namespace
}  // namespace vok
