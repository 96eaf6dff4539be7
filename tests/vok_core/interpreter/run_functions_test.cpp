// Function definitions and calls as they run; pauses.
#include <gtest/gtest.h>

#include <thread>

#include "run_helpers.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::errors_of;
using testing_helpers::expect_run;
using testing_helpers::lists_for;
using testing_helpers::shown;

struct FlowCase {
    std::string program;
    std::string output;
    std::string errors;
};

TEST(RunFunctions, CallsBindAndRestoreParameters) {
    const std::vector<FlowCase> cases = {
        {"def f\n/def/(f)#print(\"hi\")", "",
         "[第 2 行] Entity missing. 实体缺失（找不到这东西）。 找不到自定义函数 'f'（请先 /def/ "
         "定义它）"},
        {"/def/(f)#print(\"hi\")\ndef f", "hi", ""},
        {"/def/(f)/v/a#print(str a)\na = 5\ndef f /a=1\nprint(a)", "1 | 5", ""},
        {"/def/(f)/v/a#print(str a)\ndef f /a=1\nprint(a)", "1",
         "[第 4 行] Entity missing. 实体缺失（找不到这东西）。 变量 'a' 未定义"},
        {"/def/(f)/v/a#b = 7#a = 9\ndef f /a=1\nprint(b)", "7", ""},
        {"/def/(f)/v/a/v/b#print(b)\na = 3\ndef f /a=1/b=a", "1", ""},
        // An argument that needs evaluating between plain ones: each sees those bound before.
        {"/def/(f)/v/a/v/b/v/c#print(str a)#print(str b)#print(str c)\na = 5\nc = \"外\"\n"
         "def f /a=1/b=a = 1/c=a\nprint(str a)\nprint(c)",
         "1 | True | 1 | 5 | 外", ""},
        {"/def/(f)/v/a/v/b#print(a)\ndef f /z=1", "",
         "[第 3 行] Argument error. 参数错误（给多了或给少了）。 函数 'f' 没有参数 'z'（可用参数: "
         "['a', 'b']）"},
        {"/def/(f)#print(\"x\")\ndef f /z=1", "",
         "[第 3 行] Argument error. 参数错误（给多了或给少了）。 函数 'f' 没有参数 'z'（可用参数: "
         "无）"},
        {"/def/(f)/v/a#print(a)\ndef f /a=nope", "",
         "[第 3 行] Argument error. 参数错误（给多了或给少了）。 函数 'f' 参数 a 求值失败: 变量 "
         "'nope' 未定义"},
        {"/def/(f)/v/a/v/b#print(a)\na = 5\ndef f /a=1/b=nope\nprint(a)", "",
         "[第 4 行] Argument error. 参数错误（给多了或给少了）。 函数 'f' 参数 b 求值失败: 变量 "
         "'nope' 未定义"},
        {"/def/(f):\n    print(\"one\")\n    print(\"two\")\n    print(nope)\ndef f", "one | two",
         "[第 2 行] Entity missing. 实体缺失（找不到这东西）。 变量 'nope' 未定义"},
        {"/def/(f)/v/n#if n=1:#print(\"one\")#else#print(\"other\")\ndef f /n=1\ndef f /n=2",
         "one | other", ""},
        {"/def/(f)#print(\"old\")\n/def/(f)#print(\"new\")\ndef f", "new", ""},
    };
    for (const auto& c : cases)
        expect_run(c.program, c.output, c.errors);
}

TEST(RunFunctions, ParametersComeBackAfterAFailingBody) {
    // The call binds a to 1 and its body then fails, so the 5 can only come back if parameters are
    // restored on the failing path too.
    RunResults r = run_vok("/being/\n/def/(f)/v/a#print(nope)\na = 5\ndef f /a=1");
    EXPECT_EQ(printed_form(r.env->get("a")), "5");
}

// A parameter that names no variable before its call names none after it, whatever its
// argument is, also when the same call comes again and finds the place its name had.
TEST(RunFunctions, AnAbsentParameterStaysAbsentAfterEveryCall) {
    for (const std::string argument : {"1", "src", "src = 2", "\"外\""}) {
        SCOPED_TRACE(argument);
        const RunResults r = run_vok(
            "/being/\nsrc = 2\n/def/(f)/v/b\n    seen = b\nfor(3):\n"
            "    def f /b=" +
            argument);
        ASSERT_EQ(errors_of(r), "");
        EXPECT_EQ(r.env->find("b"), nullptr);
        EXPECT_NE(r.env->find("seen"), nullptr);
    }
}

// A parameter name set again after its call goes after the variables made since, as the
// environment's order (shown in JSON dumps and to libraries) has always been insertion order.
TEST(RunFunctions, AParameterSetAfterItsCallComesLastInTheEnvironment) {
    // The parameter is bound and removed on each of three passes, while q, made in the first call,
    // stays. After z is added, p is a new name and must go to the end, not back to a place it held
    // during a call.
    RunResults r =
        run_vok("/being/\n/def/(f)/v/p\n    q = 1\nfor(3):\n    def f /p=1\nz = 2\np = 3");
    ASSERT_EQ(errors_of(r), "");
    const std::vector<std::string> keys = r.env->keys();
    // Only the last three names are compared, so any names the run itself puts first do not
    // matter.
    const std::vector<std::string> last(keys.end() - 3, keys.end());
    EXPECT_EQ(last, (std::vector<std::string>{"q", "z", "p"}));
}

// A call's end puts its parameters back where they were bound; when the body made the
// environment drop the places its inner calls left (a new variable after a call of many
// parameters), they are found again by name, hidden values and order as before.
TEST(RunFunctions, ParametersComeBackAfterTheBodyMovedTheEnvironment) {
    std::string params, args;
    for (int i = 0; i < 20; ++i) {
        params += "/v/p" + std::to_string(i);
        args += "/p" + std::to_string(i) + "=" + std::to_string(i);
    }
    RunResults r = run_vok("/being/\na = 1\nb = \"外\"\n/def/(g)" + params +
                           "\n    t = p19\n/def/(f)/v/a/v/b/v/c\n    def g " + args +
                           "\n    fresh = a\n    print(a)\n    print(c)\ndef f /a=10/b=a/c=b\n"
                           "print(a)\nprint(b)\nprint(fresh)\nprint(t)\nc = 0");
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "10 | 10 | 1 | 外 | 10 | 19");
    const std::vector<std::string> keys = r.env->keys();
    EXPECT_EQ(std::vector<std::string>(keys.end() - 6, keys.end()),
              (std::vector<std::string>{"a", "b", "__funcs__", "t", "fresh", "c"}));
}

// However a run ends fifty calls deep (a failing statement; the memory budget running out,
// which unwinds the run), every level's parameter is put back: the environment a host or a
// later handler sees holds the values from before the first call.
TEST(RunFunctions, ParametersComeBackFromDeepInsideOnEveryWayOut) {
    const std::vector<std::pair<std::string, std::string>> endings = {
        {"print(nope)", "[第 5 行] Entity missing. 实体缺失（找不到这东西）。 变量 'nope' 未定义"},
        {"for(10000):\n        for(10000):\n            /str/L/and/7", "内存不足：列表太大"},
    };
    for (const auto& [ending, error] : endings) {
        SCOPED_TRACE(ending);
        RunControl control;
        control.memory_budget = std::size_t{16} << 20;
        const RunResults r = run_vok(
            "/being/\nimport vok-if\nk = \"外\"\nL = []\n"
            "/def/(f)/v/k\n    if k > 0:\n        j = k - 1\n"
            "        def f /k=j\n    " +
                ending + "\ndef f /k=50\nprint(\"not reached\")",
            nullptr, control);
        EXPECT_EQ(errors_of(r).substr(0, error.size()), error);
        EXPECT_EQ(printed_form(r.env->get("k")), "外");
        EXPECT_EQ(printed_form(r.env->get("j")), "0");
        EXPECT_EQ(shown(r.output), "");
    }
}

// A call that ends its caller's body (last in it, or in the branch of an `if` that ends it)
// binds over what the caller saved; every name still comes back as it was before the first
// call, on every way out, and each level sees its own arguments.
TEST(RunFunctions, CallsThatEndTheirCallersBodyPutEveryParameterBack) {
    struct TailCase {
        std::string program;
        std::string output;
        std::string errors;
        std::vector<std::string> absent;                // names no variable has after the run
        std::pair<std::string, std::string> kept = {};  // a name and its printed value after it
    };
    const std::string down =
        "/def/(down)/v/k\n    if k > 0:\n        print(k)\n        j = k - 1\n"
        "        def down /k=j\n";
    const std::vector<TailCase> cases = {
        {"import vok-if\nk = \"外\"\n" + down + "def down /k=3\nprint(k)",
         "3 | 2 | 1 | 外",
         "",
         {},
         {"k", "外"}},
        {"import vok-if\n" + down + "def down /k=2\nprint(str j)", "2 | 1 | 0", "", {"k"}},
        // A call before the end of its list, inside such a chain, puts its parameters back
        // for the statements after it.
        {"import vok-if\n/def/(f)/v/k\n    if k > 0:\n        j = k - 1\n        def f /k=j\n"
         "        print(k)\n        def f /k=0\nfor(2):\n    def f /k=3",
         "1 | 2 | 3 | 1 | 2 | 3",
         "",
         {"k"}},
        // Into another function: one parameter bound over the caller's, one hiding a variable
        // the caller's do not, one new, one over a text.
        {"a = 1\nb = \"外\"\nu = 3\n/def/(g)/v/a/v/u/v/w/v/b#print(str a)#print(str u)#print(w)"
         "#print(str b)\n/def/(f)/v/a/v/b#def g /a=7/u=a/w=b/b=2\nfor(2):\n"
         "    def f /a=5/b=\"里\"\nprint(str a)\nprint(b)\nprint(str u)",
         "7 | 7 | 里 | 2 | 7 | 7 | 里 | 2 | 1 | 外 | 3",
         "",
         {"w"}},
        // Binding fails after a parameter was bound over the caller's (the second time: the
        // first leaves `q` absent again).
        {"a = 1\n/def/(g)/v/a/v/u#print(str a)\n/def/(f)/v/a/v/q#def g /a=9/u=q\n"
         "def f /a=5/q=1\ndef f /a=5",
         "9",
         "[第 4 行] Argument error. 参数错误（给多了或给少了）。 函数 'g' 参数 u 求值失败: 变量 "
         "'q' 未定义",
         {"u", "q"},
         {"a", "1"}},
        // The body fails deep inside the chain.
        {"import vok-if\nk = 4\n/def/(f)/v/k\n    if k > 0:\n        j = k - 1\n"
         "        def f /k=j\n    else:\n        print(nope)\ndef f /k=30",
         "",
         "[第 4 行] Entity missing. 实体缺失（找不到这东西）。 变量 'nope' 未定义",
         {},
         {"k", "4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const RunResults r = run_vok("/being/\n" + c.program);
        EXPECT_EQ(shown(r.output), c.output);
        EXPECT_EQ(errors_of(r), c.errors);
        for (const std::string& name : c.absent)
            EXPECT_EQ(r.env->find(name), nullptr) << name;
        if (!c.kept.first.empty()) EXPECT_EQ(printed_form(r.env->get(c.kept.first)), c.kept.second);
    }
}

// A count loop whose body calls runs every pass, each from the body's first statement, also
// after a pass that ended in an `if`'s branch, and stops at a pass that fails or is interrupted.
TEST(RunFunctions, LoopsOfCallsRunEveryPass) {
    const std::string f = "n = 0\n/def/(f)/v/k#n = n + k\n";
    const std::vector<FlowCase> cases = {
        {f + "for(4):\n    def f /k=2\nprint(str n)", "8", ""},
        {f + "for(3):\n    def f /k=1\n    if n > 0:\n        n = n + 10\n    print(str n)\n"
             "print(str n)",
         "11 | 22 | 33 | 33", ""},
        {f + "for(3):\n    def f /k=1\n    if n > 0:\n        n = n + 10\nprint(str n)", "33", ""},
        {f + "for(5):\n    def f /k=1\n    if n = 3:\n        print(nope)\nprint(str n)", "",
         "[第 8 行] Entity missing. 实体缺失（找不到这东西）。 变量 'nope' 未定义"},
        {f + "for(2):\n    for(3):\n        def f /k=1\n    n = n + 100\nprint(str n)", "206", ""},
    };
    for (const auto& c : cases)
        expect_run("import vok-if\n" + c.program, c.output, c.errors);

    // Interrupted in the third pass, the loop stops before its next statement.
    testing_helpers::InterruptAfterPrints stopping(3);
    const RunResults r = run_vok("/being/\n/def/(f)#print(\"tick\")\nfor(10):\n    def f",
                                 &stopping.host, stopping.control);
    EXPECT_EQ(r.output.size(), 3u);
    EXPECT_EQ(errors_of(r), "用户中断 (Ctrl+C)");
}

// A body that is one `if` without `else` comparing a name with a number is decided before the
// call binds its arguments: every call runs as its body would, whatever the guard reads and
// however it turns out. Each call runs more than once, so that its prepared form is used.
TEST(RunFunctions, CallsOfAGuardedBodyRunAsTheBodyWould) {
    const std::string f = "/def/(f)/v/n\n    if n > 0:\n        print(n)\n";
    const std::vector<FlowCase> cases = {
        // A guard that fails leaves everything as it was; one that holds runs its branch.
        {"n = 7\n" + f + "for(3):\n    def f /n=0\n    def f /n=2\nprint(n)", "2 | 2 | 2 | 7", ""},
        // The guard reads a parameter bound from one bound before it, or not bound at all.
        {"a = 0\n/def/(f)/v/a/v/n\n    if n > 0:\n        print(n)\nfor(2):\n"
         "    def f /a=5/n=a\nprint(a)",
         "5 | 5 | 0", ""},
        {"n = 0\n/def/(f)/v/n/v/k\n    if n > 0:\n        print(k)\nfor(2):\n    def f /k=1\n"
         "    n = 1",
         "1", ""},
        // A guard that fails still leaves an argument that cannot be read to fail.
        {"/def/(f)/v/n/v/k\n    if n > 0:\n        print(k)\nfor(2):\n    def f /n=0/k=1\n"
         "def f /n=0/k=missing",
         "",
         "[第 8 行] Argument error. 参数错误（给多了或给少了）。 函数 'f' 参数 k 求值失败: 变量 "
         "'missing' 未定义"},
        // An `else` is no guard; nor is a comparison of two names, which still works.
        {"/def/(f)/v/n\n    if n > 0:\n        print(\"yes\")\n    else:\n        print(\"no\")\n"
         "for(2):\n    def f /n=0",
         "no | no", ""},
        {"k = 1\n/def/(f)/v/n/v/k\n    if n < k:\n        print(\"below\")\nfor(2):\n"
         "    def f /n=0/k=0\n    def f /n=0",
         "below | below", ""},
        // Other comparisons, a fraction, a text.
        {"/def/(f)/v/n\n    if n = 0:\n        print(\"zero\")\nfor(2):\n    def f /n=0\n"
         "    def f /n=1",
         "zero | zero", ""},
        {"/def/(f)/v/n\n    if n > 2.5:\n        print(\"big\")\nfor(2):\n    def f /n=3\n"
         "    def f /n=2",
         "big | big", ""},
        {f + "for(2):\n    def f /n=1\n    def f /n=\"x\"", "1",
         "[第 3 行] 比较 n > 0 需要数字（当前 n='x', 右=0）"},
        // Calls that end and begin their callers' bodies, their parameters put back.
        {"moves = 0\n/def/(hanoi)/v/n/v/a/v/b/v/c\n    if n > 0:\n        m = n - 1\n"
         "        def hanoi /n=m/a=a/b=c/c=b\n        moves = moves + 1\n        m = n - 1\n"
         "        def hanoi /n=m/a=c/b=b/c=a\ndef hanoi /n=5/a=1/b=2/c=3\nprint(moves)\n"
         "print(str m)\nprint(str n)",
         "31 | 0", "[第 14 行] Entity missing. 实体缺失（找不到这东西）。 变量 'n' 未定义"},
        // The bound on nesting holds for a call whose guard fails.
        {"/def/(down)/v/k\n    if k > 0:\n        j = k - 1\n        def down /k=j\n"
         "def down /k=999\nprint(\"ok\")\ndef down /k=1000",
         "ok",
         "Signal unknown. 未知信号（这是啥？）。 运行时错误: 函数调用嵌套太深（超过 1000 "
         "层）。是不是"
         "函数在不停地调用自己？请给它一个停下来的条件"},
        // One call meets two definitions with guards on different names.
        {"/def/(f)/v/a/v/b\n    if a > 0:\n        print(\"a\")\nfor(3):\n    def f /a=1/b=0\n"
         "    /def/(f)/v/a/v/b\n        if b > 0:\n            print(\"b\")",
         "a", ""},
    };
    for (const auto& c : cases)
        expect_run("import vok-if\n" + c.program, c.output, c.errors);
    // The flag of `import vok-if` as a parameter changes how the guard reads.
    expect_run(
        "import vok-if\n/def/(f)/v/_vokif/v/n\n    if n > 0:\n        print(\"big\")\n"
        "for(2):\n    def f /_vokif=1/n=5\n    def f /_vokif=0/n=5",
        "big", "[第 3 行] 无法求值: n > 0");
}

TEST(RunFunctions, RecursionWorksToHundredsOfLevelsAndStopsAtTheBound) {
    Dict host;
    host.set("_vokif", Value(true));
    // Each level adds 1 to the shared n and passes on a smaller k, so k = 500 gives n = 500. The
    // last call, with k = 0, does nothing, which makes 501 nested calls, within the bound of 1000.
    RunResults ok = run_vok(
        "/being/\nn = 0\n/def/(down)/v/k#if k>0:#n = n + 1#k = k - 1#def down /k=k\ndef down "
        "/k=500\nprint(n)",
        &host);
    EXPECT_EQ(errors_of(ok), "");
    EXPECT_EQ(shown(ok.output), "500");

    // This function calls itself with no condition to stop it, and must end in an ordinary
    // diagnostic, not by using up the native stack.
    RunResults endless = run_vok("/being/\n/def/(f)#def f\ndef f");
    EXPECT_EQ(errors_of(endless),
              "Signal unknown. 未知信号（这是啥？）。 运行时错误: 函数调用嵌套太深（超过 1000 "
              "层）。是不是函数在不停地调用自己？请给它一个停下来的条件");
}

// Calls that each end their caller's body, through more distinct functions than a run holds
// without keeping them beside the calls: the chain ends as one, at the depth it began at, so
// running it again and again never nears the bound.
TEST(RunFunctions, ChainsOfCallsInTailPositionEndAtTheDepthTheyBeganAt) {
    const int functions = 600;
    std::string program = "/being/\nimport vok-if\n";
    for (int n = 0; n + 1 < functions; ++n)
        program += "/def/(f" + std::to_string(n) + ")/v/k\n    if k > 0:\n        def f" +
                   std::to_string(n + 1) + " /k=k\n";
    program += "/def/(f" + std::to_string(functions - 1) + ")/v/k#print(str k)\n";
    program += "k = \"外\"\nfor(3):\n    def f0 /k=1\nprint(k)";
    const RunResults r = run_vok(program);
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "1 | 1 | 1 | 外");
}

TEST(RunFunctions, FunctionsOutliveTheRunForHandlers) {
    RunResults r = run_vok("/being/\n/def/(greet)#print(\"hello\")");
    Output out;
    HandlerResult h =
        run_handler(*parse("/being/\ndef greet").statements, r.env, lists_for(out, r.buttons));
    EXPECT_TRUE(h.ok());
    EXPECT_EQ(shown(out), "hello");
}

// A call that found its definition declaring every argument checks it again once a field of
// the definition changed (a library may set any statement's fields): the same call is then
// refused, and accepted again when the parameter comes back.
TEST(RunFunctions, ACallChecksItsDefinitionAgainOnceTheParametersChange) {
    RunResults r = run_vok("/being/\n/def/(greet)/v/who#print(who)");
    const NodeList call = *parse("/being/\ndef greet /who=1").statements;
    const auto call_once = [&] {
        Output out;
        const HandlerResult h = run_handler(call, r.env, lists_for(out, r.buttons));
        return shown(out) + (h.diagnostic ? " ! " + display_form(*h.diagnostic) : "");
    };
    const NodePtr& definition = r.env->get("__funcs__").dict().find("greet")->node();
    EXPECT_EQ(call_once(), "1");
    definition->set("params", Value::new_list({Value("whom")}));
    EXPECT_EQ(call_once(),
              " ! [第 2 行] Argument error. 参数错误（给多了或给少了）。 函数 'greet' 没有参数 "
              "'who'（可用参数: ['whom']）");
    definition->set("params", Value::new_list({Value("who")}));
    EXPECT_EQ(call_once(), "1");
}

// A library may put any statement in the function table: calling it runs that statement's own
// list, also when the statement is a prepared `if` whose list is one guard.
TEST(RunFunctions, AStatementOfAnotherKindInTheFunctionTableRunsItsList) {
    RunResults r = run_vok("/being/\nimport vok-if\nk = 1");
    Output out;
    const HandlerLists lists = lists_for(out, r.buttons);
    const NodeList statements =
        *parse("/being/\nif k > 0:\n    if k > 0:\n        print(\"in\")").statements;
    ASSERT_TRUE(run_handler(statements, r.env, lists).ok());  // prepares both conditions
    Value table = Value::new_dict();
    table.dict().set("g", Value(statements.back()));
    r.env->set("__funcs__", table);
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_TRUE(run_handler(*parse("/being/\ndef g").statements, r.env, lists).ok());
    EXPECT_EQ(shown(out), "in | in | in | in");
}

TEST(RunWait, PausesSleepThroughTheHostsSleeperWithinTheBound) {
    std::vector<double> slept;
    RunControl control;
    // The sleeper notes the seconds and returns at once, so an hour's pause costs the test no
    // time. Returning true lets the run go on.
    control.sleep = [&](double seconds) {
        slept.push_back(seconds);
        return true;
    };
    RunResults r =
        run_vok("/being/\nwait(0.5)\nWAIT(3600)\nwait(0)\nwait(3600.5)\nprint(\"never\")", nullptr,
                control);
    // Zero and exactly 3600 seconds are both accepted. The pause of 3600.5 is refused before the
    // sleeper is asked, so it is missing from the list.
    EXPECT_EQ(slept, (std::vector<double>{0.5, 3600.0, 0.0}));
    EXPECT_EQ(errors_of(r),
              "[第 5 行] Loop overflow. 循环溢出（别转了，晕了）。 wait(3600.5) 超过 3600 "
              "秒上限，请用 3600 以内的秒数");
    // A whole number of seconds appears as 5000.0 in the message, since the length of a pause is
    // handled as a fraction.
    RunResults big = run_vok("/being/\nwait(5000)", nullptr, control);
    EXPECT_EQ(big.errors.at(0).message,
              "Loop overflow. 循环溢出（别转了，晕了）。 wait(5000.0) 超过 3600 秒上限，请用 3600 "
              "以内的秒数");
}

TEST(RunWait, InterruptCutsARealPauseShort) {
    std::atomic<bool> stop{false};
    // No sleeper is set here, so the run really pauses, and the flag has to be noticed while it
    // waits.
    RunControl control;
    control.interrupt = &stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    const auto start = std::chrono::steady_clock::now();
    RunResults r = run_vok("/being/\nwait(30)", nullptr, control);
    // The thread is joined before any check, because destroying a `std::thread` that is still
    // joinable ends the process.
    stopper.join();
    // Five seconds leaves ample room for a slow machine after the 50 ms delay, yet is far below
    // the 30 seconds of a pause that was not cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(errors_of(r), "用户中断 (Ctrl+C)");
}

}  // namespace
}  // namespace vok
