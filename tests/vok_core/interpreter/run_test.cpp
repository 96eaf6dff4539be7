// Whole runs: the six results, assignment and print at run time, callbacks, interrupts.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "run_helpers.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::lists_for;

std::string program(const std::string& body) {
    return "/being/\n" + body;
}

// Output entries as "text" or "text@color", joined by " | ".
std::string shown(const Output& output) {
    std::string out;
    for (const auto& e : output) {
        // The separator depends on the text so far, not on the entry count, so an entry with empty
        // text at the start leaves no trace. That is why print(e) of an empty list is expected as
        // "".
        if (!out.empty()) out += " | ";
        out += e.text;
        if (e.color) out += "@" + std::to_string(*e.color);
    }
    return out;
}

// Messages are joined without a separator; an empty result means the run had no errors.
std::string errors_of(const RunResults& r) {
    std::string out;
    for (const auto& d : r.errors)
        out += display_form(d);
    return out;
}

std::string printed(const RunResults& r, const std::string& name) {
    const Value* v = r.env->find(name);
    // A name that was never set gives "<unset>", so a failed expectation shows the missing
    // variable instead of dereferencing null.
    return v ? printed_form(*v) : "<unset>";
}

struct AssignCase {
    std::string value;     // right-hand text of `a = ...`
    std::string expected;  // printed form of a, or the error message
};

TEST(RunAssign, RightHandSides) {
    // Sums past the 64-bit range stay exact, and true counts as 1. A sum is split at its first
    // operator, so "1 + 2 + 3" looks up '2 + 3' as a name, and "/str/s/about/x-y" is read as a
    // subtraction. List items are split at commas outside quotes, but inner brackets do not
    // protect a comma: "[1,[2,3]]" fails on '[2'.
    const std::vector<AssignCase> cases = {
        {"2 + 3", "5"},
        {"2.5 + 1", "3.5"},
        {"1.5 + 1.5", "3.0"},
        {"0.1 + 0.2", "0.30000000000000004"},
        {"-3 + 2", "-1"},
        {"3 - -2", "5"},
        {"9223372036854775807 + 1", "9223372036854775808"},
        {"-9223372036854775807 - 10", "-9223372036854775817"},
        {"99999999999999999999 - 99999999999999999990", "9"},
        {"n + 1", "8"},
        {"n - 0.25", "6.75"},
        {"0.5 - n", "-6.5"},
        {"t + 1", "2"},
        {"\"hi\"", "hi"},
        {"'it's'", "it's"},
        {"007", "7"},
        {"1.50", "1.5"},
        {"[]", "[]"},
        {"[1, \"x\", 2.5]", "[1, 'x', 2.5]"},
        {"[1, \"a,b\"]", "[1, 'a,b']"},
        {"[n, L]", "[7, [1, 2]]"},
        {"L", "[1, 2]"},
        {"s", "hello"},
        {"/len/s", "5"},
        {"/str/s/1", "e"},
        {"/str/s/about/ell", "True"},
        {"- 5", "[第 1 行] 变量 '- 5' 未定义"},
        {"\"5\" + 1", "[第 1 行] 加减运算仅支持数字类型"},
        {"L - 1", "[第 1 行] 加减运算仅支持数字类型"},
        {"4/2", "[第 1 行] 变量 '4/2' 未定义"},
        {"1 + 2 + 3", "[第 1 行] 变量 '2 + 3' 未定义"},
        {"zz + 1", "[第 1 行] 变量 'zz' 未定义"},
        {"[1,,2]", "[第 1 行] 列表 'a' 里有空元素，请检查逗号"},
        {"[1,[2,3]]", "[第 1 行] 列表元素 '[2' 不是数字也不是已定义的变量"},
        {"/str/s/about/x-y", "[第 1 行] 变量 '/str/s/about/x' 未定义"},
        {"/str/s/9", "[第 1 行] 字符串 's' 没有第 9 个字符（下标从 0 起，范围 0~4）"},
        {"nothing", "[第 1 行] 变量 'nothing' 未定义"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case gets a fresh host environment, so no case can see a variable or a changed list
        // left by another. With n as 7, "0.5 - n" gives -6.5.
        Dict host;
        host.set("n", Value(7));
        host.set("t", Value(true));
        host.set("s", Value("hello"));
        host.set("L", Value::new_list({Value(1), Value(2)}));
        // The statement is on source line 2; errors are shown as line 1 after dropping the
        // entry line, so compare against a run whose assignment is the first statement.
        RunResults r = run_vok("/being/\na = " + c.value, &host);
        std::string got = r.errors.empty() ? printed(r, "a") : errors_of(r);
        // The message begins with its line number, so the first "2" found is that number. A later
        // 2, as in '2 + 3', stays untouched.
        if (!r.errors.empty()) got.replace(got.find("2"), 1, "1");
        EXPECT_EQ(got, c.expected);
    }
}

// Sums run again and again, so that the steps read flat from the second pass on, at the edges
// where those steps leave the work to the full rule; each with and without a host lock.
TEST(RunAssign, CountingStepsAtTheirEdges) {
    const struct {
        std::string name, program, output, errors;
    } cases[] = {
        // The first pass prepares the step; the second one overflows.
        {"into itself, past 64 bits", "a = 9223372036854775806\nfor(3):\n    a = a + 1\nprint(a)",
         "9223372036854775809", ""},
        {"the one number with no negation subtracted",
         "a = -1\nfor(2):\n    b = a - -9223372036854775808\n    a = a + 1\nprint(b)",
         "9223372036854775808", ""},
        {"into a name that holds a text", "a = 1\nb = \"x\"\nfor(2):\n    b = a + 1\nprint(b)", "2",
         ""},
        {"into a name made by the first pass",
         "a = 1\nfor(3):\n    b = a - 1\n    a = b + 2\nprint(a)", "4", ""},
        {"names on both sides", "a = 3\nfor(2):\n    a = a + a\nprint(a)", "12", ""},
        {"a number first", "a = 3\nfor(2):\n    a = 1 - a\nprint(a)", "3", ""},
        {"a fraction into itself", "v = 0.5\nfor(2):\n    v = v + 1\nprint(v)", "2.5", ""},
        {"a fraction into another name", "v = 2\nfor(2):\n    w = v - 0.5\n    v = w\nprint(v)",
         "1.0", ""},
        {"a name that turns into a fraction",
         "n = 1\nfor(3):\n    m = n - 1\n    n = 2.5\nprint(m)", "1.5", ""},
        {"a name that turns into a text", "n = 1\nfor(2):\n    m = n - 1\n    n = \"x\"", "",
         "[第 4 行] 加减运算仅支持数字类型"},
        {"a name that goes", "/def/(f)/v/k#j = k + 1\nfor(2):\n    def f /k=1\nprint(j)\nj = k + 1",
         "2", "[第 6 行] 变量 'k' 未定义"},
    };
    // The same steps in the walk that runs calls: each loop's pass begins with a call, to a
    // definition put first. Every failing case fails after one loop, so two lines further down.
    const auto after_a_call = [](std::string text) {
        for (std::size_t at = 0; (at = text.find(":\n    ", at)) != std::string::npos; at += 6)
            text.insert(at + 6, "def nothing\n    ");
        return "/def/(nothing)#w9 = 0\n" + text;
    };
    const auto two_lines_down = [](std::string errors) {
        const std::string mark = "[第 ";
        if (errors.rfind(mark, 0) != 0) return errors;
        const std::size_t end = errors.find(' ', mark.size());
        const int line = std::stoi(errors.substr(mark.size(), end - mark.size()));
        return mark + std::to_string(line + 2) + errors.substr(end);
    };
    for (const auto& c : cases) {
        for (const bool locked : {false, true}) {
            for (const bool in_calls : {false, true}) {
                SCOPED_TRACE(c.name + (locked ? ", with a lock" : "") +
                             (in_calls ? ", after a call" : ""));
                RunControl control;
                if (locked) control.lock = std::make_shared<RunMutex>();
                const std::string program = in_calls ? after_a_call(c.program) : c.program;
                const RunResults r = run_vok("/being/\n" + program, nullptr, control);
                EXPECT_EQ(shown(r.output), c.output);
                EXPECT_EQ(errors_of(r), in_calls ? two_lines_down(c.errors) : c.errors);
            }
        }
    }
}

TEST(RunAssign, ListsAreShared) {
    // Assigning b = a shares one list, so the 3 appended through b appears when a is printed.
    // Joining text and a list in an assignment uses the bracketed form, unlike print("list:" and
    // a), which runs the elements together.
    RunResults r = run_vok(
        program("a = [1, 2]\nb = a\n/str/b/and/3\nprint(str a)\nc = \"list:\" and a\nprint(c)"));
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "1,2,3 | list:[1, 2, 3]");
}

TEST(RunPrint, FormsAndColours) {
    // A bare list prints its elements with nothing between them, "str" puts commas between them,
    // and "int n" picks one element counted from 0. Number literals keep their spelling, so 007
    // stays "007" here although assigning it gives 7.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"print(\"Hi\")", "Hi"},
        {"print(\"Hi\") c = 31", "Hi@31"},
        {"print(-1.50)", "-1.50"},
        {"print(007) c=37", "007@37"},
        {"print(a)", "1x2.5"},
        {"print(str a)", "1,x,2.5"},
        {"print(str a) c=34", "1,x,2.5@34"},
        {"print(int 1 a)", "x"},
        {"print(int 2 a) c=35", "2.5@35"},
        {"print(\"list:\" and a)", "list:1x2.5"},
        {"print(\"v\" and v and \"!\") c=33", "v1.1!@33"},
        {"print(e)", ""},
        {"print(str e)", ""},
        {"print(f)", "0.5"},
        {"print(ok)", "True"},
        {"print(/len/a)", "3"},
        {"print(/str/w/0)", "h"},
        {"print(/str/w/about/\"h\")", "False"},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        // The setup lines come first so that every case can use the same names; v holds the
        // version text "1.1", and ok holds True because "hi" contains h.
        RunResults r = run_vok(program(
            "a = [1, \"x\", 2.5]\ne = []\nf = 0.5\nw = \"hi\"\nok = /str/w/about/h\nv = ver\n" +
            line));
        EXPECT_EQ(errors_of(r), "");
        EXPECT_EQ(shown(r.output), expected);
    }
}

TEST(RunPrint, Errors) {
    // The colour is checked before the name: print(nope) c=29 reports the colour, not the
    // undefined variable. The upper end of a range is the size minus one, which gives 0~-1 for an
    // empty list.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"print(nope)", "Entity missing. 实体缺失（找不到这东西）。 变量 'nope' 未定义"},
        {"print(\"x\" and nope)", "Entity missing. 实体缺失（找不到这东西）。 变量 'nope' 未定义"},
        {"print(int 5 a)",
         "Entity missing. 实体缺失（找不到这东西）。 列表 'a' 没有第 5 个元素（范围 0~2）"},
        {"print(int 0 e)",
         "Entity missing. 实体缺失（找不到这东西）。 列表 'e' 没有第 0 个元素（范围 0~-1）"},
        {"print(int 0 s)",
         "Type mismatch. 类型不匹配（不能直接打印数字）。 's' 不是列表，不能用 print(int 0 s)"},
        {"print(\"hi\") c=38",
         "Type mismatch. 类型不匹配（不能直接打印数字）。 色号 38 超出范围（可用 30-37）"},
        {"print(nope) c=29",
         "Type mismatch. 类型不匹配（不能直接打印数字）。 色号 29 超出范围（可用 30-37）"},
        {"/str/s/b/\n/str/s/and/x", "变量 's' 不是列表，不能用 and 追加（/str/s/and/...）"},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        RunResults r = run_vok(program("a = [1, 2, 3]\ne = []\ns = \"text\"\n" + line));
        // This must stop the case on failure, because the lines below read errors[0].
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0].message, expected);
        // The entry line and three setup lines put the tested line at 5. A case with a line break
        // fails on its second line, so the count of breaks moves the expected number to 6.
        EXPECT_EQ(r.errors[0].line,
                  static_cast<int>(std::count(line.begin(), line.end(), '\n')) + 5);
        EXPECT_EQ(shown(r.output), "");
    }
}

TEST(RunStringCommands, ReadsAndChanges) {
    // As statements, the length and lookup commands print their result, while b and s change the
    // text to upper and lower case in place. The search is case-sensitive, and ß grows to SS.
    // Appending the undefined name abc adds the text "abc", and take/9/to/0 overwrites position 0,
    // so the length stays 5.
    RunResults r = run_vok(program(
        "s = \"hello\"\n/len/s\n/str/s/1\n/str/s/about/ell\n/str/s/about/Ell\n/str/s/b/\nprint(s)\n"
        "/str/s/s/\nprint(s)\nt = \"straße\"\n/str/t/b/\nprint(t)\nL = [1, 2]\n/str/L/and/3\n"
        "/str/L/and/\"x\"\n/str/L/and/abc\n/str/L/take/9/to/0\nprint(str L)\n/len/L"));
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "5 | e | True | False | HELLO | hello | STRASSE | 9,2,3,x,abc | 5");
    // Position -1 is out of range; it does not count from the end as in Python.
    RunResults bad = run_vok(program("L = [1]\n/str/L/take/9/to/-1"));
    EXPECT_EQ(errors_of(bad), "[第 3 行] 列表 'L' 没有第 -1 位（下标从 0 起，范围 0~0）");
}

// An item is read from its text once, but a name in it is looked up on every pass.
TEST(RunStringCommands, ItemsFollowTheirVariableBetweenPasses) {
    // On the first pass abc is undefined, so its own name is appended as text; on the second it is
    // 5. Then take/abc/to/0 replaces the first element with the new value "t", and 2.50 is stored
    // as the number 2.5.
    RunResults r =
        run_vok(program("L = []\nfor(2):\n    /str/L/and/abc\n    abc = 5\nabc = \"t\"\n"
                        "/str/L/take/abc/to/0\n/str/L/and/\"q\"\n/str/L/and/2.50\nprint(str L)"));
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "t,5,q,2.5");
}

// Lengths and positions are remembered per text: a text changed in place, or another text in
// the same variable, is counted afresh.
TEST(RunStringCommands, LengthsAndPositionsFollowTheText) {
    RunResults r = run_vok(
        program("s = \"中文\"\nprint(/len/s)\nprint(/str/s/1)\nfor(2):\n    s = s and \"字x\"\n"
                "    print(/len/s)\nprint(/str/s/5)\nprint(/str/s/2)\nprint(/str/s/0)\ns = \"ab\"\n"
                "print(/len/s)\nprint(/str/s/1)\nprint(/str/s/2)"));
    EXPECT_EQ(shown(r.output), "2 | 文 | 4 | 6 | x | 字 | 中 | 2 | b");
    EXPECT_EQ(errors_of(r), "[第 14 行] 字符串 's' 没有第 2 个字符（下标从 0 起，范围 0~1）");

    // A text from outside the core is counted each time it is asked.
    const Value outside(std::make_shared<const std::string>("a中b"));
    EXPECT_EQ(outside.characters(), 3u);
    // Offsets are in UTF-8 bytes: a takes one and 中 takes three, so character 2 starts at byte 4.
    // An index equal to the length gives npos.
    EXPECT_EQ(outside.character_offset(2), 4u);
    EXPECT_EQ(outside.character_offset(3), std::string::npos);
}

// A character read out of a text may be shared with every other read of it: growing or
// changing the variable that holds it leaves the next read of the same character as it was.
TEST(RunStringCommands, ACharacterReadStaysItsOwnWhenItsCopyChanges) {
    RunResults r =
        run_vok(program("s = \"ab\"\nfor(2):\n    c = /str/s/0\n    c = c and \"x\"\n    print(c)\n"
                        "d = /str/s/0\n/str/d/b/\nprint(d)\nprint(/str/s/0)\ne = /str/s/1\nL = [e, "
                        "e]\nprint(str L)"));
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "ax | ax | A | a | b,b");
}

TEST(RunEntry, EmptyProgramGivesTheBaseEnvironment) {
    Dict host;
    host.set("_custom", Value("kept"));
    RunResults r = run_vok("/being/", &host);
    EXPECT_TRUE(r.output.empty());
    EXPECT_TRUE(r.errors.empty());
    EXPECT_TRUE(r.buttons->empty());
    EXPECT_TRUE(r.moves->empty());
    EXPECT_TRUE(r.popups->empty());
    // The order matters too: the version first, then the host's entries, then the button list.
    EXPECT_EQ(r.env->keys(), (std::vector<std::string>{"ver", "_custom", "__buttons__"}));
    EXPECT_EQ(r.env->get("ver").text(), "1.1");
    // The environment and the results hold the same list object, so a change made through one is
    // seen through the other.
    EXPECT_EQ(r.env->get("__buttons__").list_ptr(), r.buttons);
}

TEST(RunEntry, HostEntriesReplaceVersionButNotButtonList) {
    Dict host;
    host.set("ver", Value("9.9"));
    // The button list is set by the run whatever the host supplies, so 42 is replaced by the real
    // list.
    host.set("__buttons__", Value(42));
    RunResults r = run_vok("/being/\nprint(ver)", &host);
    EXPECT_EQ(shown(r.output), "9.9");
    EXPECT_EQ(r.env->get("__buttons__").list_ptr(), r.buttons);
}

TEST(RunEntry, ParseFailureRunsNothing) {
    RunResults r = run_vok(program("print(\"before\")\nthis is wrong\nprint(\"after\")"));
    EXPECT_TRUE(r.output.empty());
    EXPECT_TRUE(r.env->empty());
    EXPECT_EQ(errors_of(r), "[第 3 行] Signal unknown. 未知信号（这是啥？）。 this is wrong");
}

TEST(RunEntry, FirstErrorStopsTheRun) {
    std::string body;
    for (int i = 1; i <= 10; ++i)
        body += (i == 5 ? "print(missing)" : "print(\"" + std::to_string(i) + "\")") + "\n";
    RunResults r = run_vok(program(body));
    EXPECT_EQ(shown(r.output), "1 | 2 | 3 | 4");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].line, 6);
}

TEST(RunEntry, PrintCallbackSeesEveryLineAndMayFail) {
    std::vector<std::string> seen;
    Dict host;
    host.set(
        "_print_cb", Value::callable([&](std::span<const Value> args) -> Value {
            seen.push_back(args[0].text() + (args[1].is_none() ? "" : "@" + printed_form(args[1])));
            // The exception is thrown after the line is recorded. The run drops it, goes on to the
            // next print and still keeps both entries in its output.
            throw std::runtime_error("host window closed");
        }));
    RunResults r = run_vok(program("print(\"a\")\nprint(\"b\") c=31"), &host);
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b@31"}));
    EXPECT_EQ(shown(r.output), "a | b@31");
}

TEST(RunEntry, HostsThatShowOutputLiveMayLeaveTheListEmpty) {
    std::vector<std::string> seen;
    Dict host;
    host.set("_print_cb", Value::callable([&](std::span<const Value> args) {
                 seen.push_back(args[0].text());
                 return Value();
             }));
    RunControl control;
    // With this off, lines reach the host only through the callback. Results of commands go there
    // as well: /len/ver sends "3" for the text "1.1".
    control.keep_output = false;
    RunResults r = run_vok(program("print(\"a\")\n/len/ver"), &host, control);
    EXPECT_TRUE(r.output.empty());
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "3"}));
}

TEST(RunEntry, CallbacksRunWithoutTheHostLock) {
    RunLock host_lock = std::make_shared<RunMutex>();
    bool lock_was_free = false;
    Dict host;
    host.set("_print_cb", Value::callable([&](std::span<const Value>) {
                 // Asked from another thread: the lock is recursive for the run's own.
                 lock_was_free = std::async(std::launch::async, [&] {
                                     const bool free = host_lock->try_lock();
                                     if (free) host_lock->unlock();
                                     return free;
                                 }).get();
                 return Value();
             }));
    RunControl control;
    control.lock = host_lock;
    RunResults r = run_vok(program("a = 1\nprint(a)"), &host, control);
    EXPECT_EQ(shown(r.output), "1");
    EXPECT_TRUE(lock_was_free);
}

TEST(RunEntry, InterruptStopsRunsAndHandlers) {
    std::atomic<bool> stop{false};
    RunControl control;
    control.interrupt = &stop;
    Dict host;
    host.set("_print_cb", Value::callable([&](std::span<const Value>) {
                 // The flag is raised while the first print is being shown, so "one" is kept and
                 // the run stops before the second print.
                 stop = true;
                 return Value();
             }));
    RunResults r = run_vok(program("print(\"one\")\nprint(\"two\")"), &host, control);
    EXPECT_EQ(shown(r.output), "one");
    ASSERT_EQ(r.errors.size(), 1u);
    // An interrupt belongs to no source line, hence -1, which display_form shows without a line
    // prefix.
    EXPECT_EQ(r.errors[0], (Diagnostic{-1, "用户中断 (Ctrl+C)"}));

    Output out;
    // The flag is still set, so the handler stops before printing. The temporary parse result
    // lives until the end of this full expression, which keeps the statements valid during the
    // call.
    HandlerResult h = run_handler(*parse(program("print(\"x\")")).statements, r.env,
                                  lists_for(out, r.buttons), control);
    // A handler reports an interrupt through this field, whereas a run adds an entry to its
    // errors.
    EXPECT_TRUE(h.interrupted);
    EXPECT_TRUE(out.empty());
}

// Hosts learn of an interrupt from the results, not from the wording of a diagnostic.
TEST(RunEntry, InterruptedSaysWhetherTheFlagEndedTheRun) {
    register_lib(
        "fake_stop",
        [](std::string_view text, int, bool) -> LibParse {
            return text == "fake_stop" ? LibParse{Dict(), std::nullopt} : LibParse{};
        },
        [](const LibCall&) -> LibResult {
            return {std::string("用户中断 (Ctrl+C)"), {}};
        });
    const struct {
        const char* name;
        std::string program;
        bool stop_at_start;
        bool interrupted;
    } cases[] = {
        {"set before the parse", program("print(\"x\")"), true, true},
        {"set by the first printed line", program("print(\"x\")\nprint(\"y\")"), false, true},
        {"a run that ends well", program("a = 1"), false, false},
        {"a statement error", program("print(b)"), false, false},
        {"a parse error", program("/h/nobody/h/"), false, false},
        {"a library's error worded as an interrupt", program("import fake_stop\nfake_stop"), false,
         false},
    };
    for (const auto& c : cases) {
        std::atomic<bool> stop{c.stop_at_start};
        RunControl control;
        control.interrupt = &stop;
        control.callbacks.print = [&](const std::string&, std::optional<int>) { stop = true; };
        const RunResults r = run_vok(c.program, nullptr, control);
        EXPECT_EQ(r.interrupted, c.interrupted) << c.name;
        EXPECT_EQ(r.errors.size(), c.program == program("a = 1") ? 0u : 1u) << c.name;
    }
}

TEST(RunHandler, ErrorsAreDiagnosticsWithTheirLine) {
    RunResults r = run_vok(program("a = 1"));
    Output out;
    ParseResult handler = parse(program("print(a)\nprint(b)\nprint(\"never\")"));
    HandlerResult h = run_handler(*handler.statements, r.env, lists_for(out, r.buttons));
    // The diagnostic is dereferenced next, so the test has to end here if there is none.
    ASSERT_TRUE(h.diagnostic);
    EXPECT_EQ(h.diagnostic->line, 3);
    EXPECT_EQ(shown(out), "1");
}

}  // namespace
}  // namespace vok
