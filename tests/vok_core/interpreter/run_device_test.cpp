// Music, input, keys, random numbers and library statements as they run.
#include <gtest/gtest.h>

#include <set>

#include "run_helpers.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::errors_of;
using testing_helpers::shown;

TEST(RunDevices, MusicFallsBackToPrintedLines) {
    // With no host, playing and stopping each leave one printed line, while the volume and speed
    // statements run without leaving any, so four statements give two lines.
    RunResults r = run_vok("/being/\n/m/\"a.mp3\"/m/\n/m/v=50/m/\n/m/s=1.5/m/\n/m/die/m/");
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "[音乐] 播放 a.mp3（CLI 无音频） | [音乐] 暂停");

    // The callback writes into this vector by reference, so it must live until the second run is
    // over.
    std::vector<std::string> calls;
    Dict host;
    // The callback gets the action's name first and a dict of its values second; both are
    // flattened into one string, such as "volume value=50", so the whole sequence can be compared
    // at once.
    host.set("_music_cb", Value::callable([&](std::span<const Value> args) -> Value {
                 std::string call = args[0].text();
                 args[1].dict().for_each([&](const std::string& k, const Value& v) {
                     call += " " + k + "=" + printed_form(v);
                 });
                 // The call is recorded before the throw, so the list shows that a statement
                 // reached the host even though its callback then failed.
                 calls.push_back(call);
                 throw std::runtime_error("no sound card");
             }));
    RunResults with_host =
        run_vok("/being/\n/m/\"a.mp3\"/m/\n/m/v=50/m/\n/m/s=1.5/m/\n/m/die/m/", &host);
    // A callback that throws costs the program nothing: there is no diagnostic, no fallback line
    // is printed in its place, and the statements after it still run, as the four recorded calls
    // show.
    EXPECT_EQ(errors_of(with_host), "");
    EXPECT_TRUE(with_host.output.empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"play file=a.mp3", "volume value=50",
                                               "speed value=1.5", "die"}));
}

TEST(RunDevices, InputStoresTheAnswerAsText) {
    Dict host;
    host.set("_vokif", Value(true));
    host.set("_input_cb", Value::callable([](std::span<const Value> args) {
                 // The answer is "7" only when the prompt arrives exactly as written and without
                 // its quotes, so printing "seven" also proves what was passed.
                 return Value(args[0].text() == "名字?" ? "7" : "?");
             }));
    RunResults r = run_vok(
        "/being/\na = input(\"名字?\")\nif a=7:\n    print(\"seven\")\nfor(a):\n    print(\"x\")",
        &host);
    EXPECT_EQ(shown(r.output), "seven");
    EXPECT_EQ(errors_of(r), "[第 5 行] for(a) 不是数字，没法按次数循环");
    EXPECT_TRUE(r.env->get("a").is_text());

    Dict failing;
    failing.set("_input_cb", Value::callable([](std::span<const Value>) -> Value {
                    throw std::runtime_error("closed");
                }));
    RunResults f = run_vok("/being/\na = input(\"?\")\nprint(str a)", &failing);
    EXPECT_EQ(errors_of(f), "");
    EXPECT_EQ(r.output.size(), 1u);
    // An input callback that throws does not end the run: the variable is still set, with an empty
    // printed form, so reading it in the next line is no undefined-variable error.
    EXPECT_EQ(printed_form(f.env->get("a")), "");
}

// Texts from the host never bring invalid UTF-8 into the program: they are mended as source is.
TEST(RunDevices, HostTextsAreMendedOnTheWayIn) {
    // Each bad byte becomes one U+FFFD character and its neighbours stay. In "\xC3(7" the first
    // byte opens a two-byte sequence that "(" cannot finish, so only that byte is replaced and the
    // length is 3; "a\xFF" gives 2. The lengths count characters: in bytes the first text would be
    // 5.
    Dict host;
    host.set("given", Value("a\xFF"));
    host.set("_input_cb", Value::callable([](std::span<const Value>) { return Value("\xC3(7"); }));
    RunResults r = run_vok(
        "/being/\nb = input(\"?\")\nc = /len/b\nd = /len/given\nprint(b)\nprint(c)\nprint(d)",
        &host);
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "\xEF\xBF\xBD(7 | 3 | 2");
}

// Opening twice calls the start callback once, but closing twice calls the stop callback both
// times. With no read callback `<key>` gives empty text.
TEST(RunDevices, KeyboardCallbacks) {
    int starts = 0, stops = 0;
    Dict host;
    host.set("_key_start_cb", Value::callable([&](std::span<const Value>) {
                 ++starts;
                 return Value();
             }));
    host.set("_key_stop_cb", Value::callable([&](std::span<const Value>) {
                 ++stops;
                 return Value();
             }));
    RunResults r =
        run_vok("/being/\nimport vok-key\nopen key\nopen key\nk = <key>\ndie key\ndie key", &host);
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(r.env->get("k").text(), "");
    EXPECT_FALSE(r.env->get("_key_open").as_bool());

    Dict reader;
    reader.set("_key_read_cb",
               Value::callable([](std::span<const Value>) { return Value("a[Return]"); }));
    // The keys are never opened here, yet `<key>` still asks the read callback and stores its text
    // unchanged.
    RunResults read = run_vok("/being/\nimport vok-key\nk = <key>", &reader);
    EXPECT_EQ(read.env->get("k").text(), "a[Return]");

    Dict failing;
    failing.set("_key_start_cb", Value::callable([](std::span<const Value>) -> Value {
                    throw std::runtime_error("没有键盘");
                }));
    // Unlike a failing music or input callback, a failing start callback ends the run: its message
    // is reported without a line number and the print after it is not reached.
    RunResults f = run_vok("/being/\nimport vok-key\nopen key\nprint(\"never\")", &failing);
    EXPECT_EQ(errors_of(f), "Signal unknown. 未知信号（这是啥？）。 运行时错误: 没有键盘");
    EXPECT_TRUE(f.output.empty());
}

TEST(RunDevices, RandomNumbersStayInTheirRange) {
    std::set<std::int64_t> seen;
    for (int i = 0; i < 200; ++i) {
        // The first pair of bounds is given in reverse and must still mean 1 to 5. The second
        // starts from the fraction 2.7, which lets 2 through as well as 3.
        RunResults r = run_vok("/being/\nimport bm\nx = bm/5/1\nn = 2.7\ny = bm/n/3");
        ASSERT_EQ(errors_of(r), "");
        const std::int64_t x = r.env->get("x").as_small();
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 5);
        seen.insert(x);
        const std::int64_t y = r.env->get("y").as_small();
        EXPECT_TRUE(y == 2 || y == 3) << y;
    }
    // With even draws, the chance that 200 of them miss one of the five values is about 5 *
    // 0.8^200, near 2e-19, so a failure here points to the range and not to bad luck.
    EXPECT_EQ(seen.size(), 5u);
    // A text is not accepted as a bound, even when it is all digits.
    RunResults bad = run_vok("/being/\nimport bm\nn = \"2\"\nx = bm/n/10");
    EXPECT_EQ(errors_of(bad), "[第 4 行] 随机数范围必须是数字（例: x = bm/1/10）");
    // Equal bounds leave a single possible result, so a number too large for 64 bits can be
    // checked exactly.
    RunResults huge =
        run_vok("/being/\nimport bm\nx = bm/99999999999999999999/99999999999999999999");
    EXPECT_EQ(printed_form(huge.env->get("x")), "99999999999999999999");
}

TEST(RunLibraries, ExecutorsRunLibraryStatements) {
    // The first function turns a line's text into a statement and the second runs it. Registration
    // happens outside any run, so the three programs below share it, each through its own import.
    register_lib(
        "counter",
        [](std::string_view text, int, bool) -> LibParse {
            // This statement carries no type, so in the executor it passes both type checks and
            // reaches the counting code.
            if (text == "count") return {Dict(), std::nullopt};
            if (text == "boom") {
                Dict d;
                d.set("type", Value("BOOM"));
                return {std::move(d), std::nullopt};
            }
            if (text == "bad") {
                Dict d;
                d.set("type", Value("BAD"));
                return {std::move(d), std::nullopt};
            }
            return {};
        },
        [](const LibCall& call) -> LibResult {
            if (call.statement.type() == "BOOM") throw std::runtime_error("炸了");
            // The error is present but its text is empty. Its presence alone ends the run, which
            // is why the diagnostic expected below is a bare line prefix.
            if (call.statement.type() == "BAD") return {std::string(""), std::nullopt};
            // The executor writes straight into the program's environment. The default of 0 covers
            // the first call, so two `count` lines give 1 and then 2, and `print(n)` sees the 2.
            call.env->set("n", Value(call.env->get("n", Value(0)).as_small() + 1));
            call.output->push_back({"counted", 31});
            return LibResult::ok();
        });
    RunResults r = run_vok("/being/\nimport counter\ncount\ncount\nprint(n)");
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "counted | counted | 2");
    EXPECT_EQ(errors_of(run_vok("/being/\nimport counter\nbad")), "[第 3 行] ");
    // An exception thrown by the executor is caught by the run and becomes a diagnostic without a
    // line number, where a returned error carries its line.
    EXPECT_EQ(errors_of(run_vok("/being/\nimport counter\nboom")),
              "Signal unknown. 未知信号（这是啥？）。 运行时错误: 炸了");
}

}  // namespace
}  // namespace vok
