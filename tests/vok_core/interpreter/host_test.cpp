// The host boundary: typed callbacks, the stage snapshot and a kept run's handlers.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "run_helpers.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::errors_of;
using testing_helpers::shown;

// A host that writes down every call it gets.
struct RecordingHost {
    std::vector<std::string> calls;
    HostCallbacks callbacks() {
        HostCallbacks c;
        c.print = [this](const std::string& text, std::optional<int> color) {
            calls.push_back("print " + text + (color ? "/" + std::to_string(*color) : ""));
        };
        c.input = [this](const std::string& prompt) {
            calls.push_back("input " + prompt);
            return std::string("小明");
        };
        c.key_start = [this] { calls.push_back("key start"); };
        c.key_stop = [this] { calls.push_back("key stop"); };
        c.key_read = [this] {
            calls.push_back("key read");
            return std::string("a[Return]");
        };
        c.music = [this](const MusicCommand& m) {
            calls.push_back("music " + std::string(music_action_name(m.action)) + " " + m.file +
                            (m.value ? " " + std::to_string(static_cast<int>(*m.value)) : ""));
        };
        return c;
    }
};

TEST(HostBoundary, TypedCallbacksAnswerEveryDeviceStatement) {
    RecordingHost host;
    RunControl control;
    control.callbacks = host.callbacks();
    const RunResults r = run_vok(
        "/being/\nimport vok-key\nprint(\"hi\") c=31\nname = input(\"名字?\")\nopen key\n"
        "k = <key>\ndie key\n/m/\"a.mp3\"/m/\n/m/v=50/m/\n/m/die/m/\nprint(name and k)",
        nullptr, control);
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"print hi/31", "input 名字?", "key start", "key read",
                                        "key stop", "music play a.mp3", "music volume  50",
                                        "music die ", "print 小明a[Return]"}));
    // The entries the language defines are there for programs and libraries.
    for (const char* key :
         {"_print_cb", "_input_cb", "_key_start_cb", "_key_stop_cb", "_key_read_cb", "_music_cb"})
        EXPECT_TRUE(r.env->get(key).is_callable()) << key;
}

// Overwriting the entries with 0 changes variables of the program, yet printing and input still
// arrive at the host, so these statements do not depend on what the entries hold.
TEST(HostBoundary, AProgramCannotSilenceItsHost) {
    RecordingHost host;
    RunControl control;
    control.callbacks = host.callbacks();
    const RunResults r =
        run_vok("/being/\n_print_cb = 0\n_input_cb = 0\nprint(\"still here\")\na = input(\"?\")",
                nullptr, control);
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"print still here", "input ?"}));
}

TEST(HostBoundary, ALibraryCallingAnEntryReachesTheTypedCallback) {
    register_lib(
        "chime",
        [](std::string_view text, int, bool) -> LibParse {
            return text == "chime" ? LibParse{Dict(), std::nullopt} : LibParse{};
        },
        [](const LibCall& call) -> LibResult {
            auto data = std::make_shared<Dict>();
            data->set("file", Value("叮.mp3"));
            // An action no statement makes has no MusicAction: the host never hears of it.
            const Value hum[] = {Value("hum"), Value(data)};
            call.env->get("_music_cb").callable().call(hum);
            const Value args[] = {Value("play"), Value(data)};
            call.env->get("_music_cb").callable().call(args);
            const Value line[] = {Value("响了"), Value(33)};
            call.env->get("_print_cb").callable().call(line);
            return LibResult::ok();
        });
    RecordingHost host;
    RunControl control;
    control.callbacks = host.callbacks();
    const RunResults r = run_vok("/being/\nimport chime\nchime", nullptr, control);
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"music play 叮.mp3", "print 响了/33"}));
}

TEST(HostBoundary, FailingCallbacksFollowTheContract) {
    const auto fail = [] { throw std::runtime_error("坏了"); };
    RunControl control;
    control.callbacks.print = [&](const std::string&, std::optional<int>) { fail(); };
    // fail() always throws, so the bare `throw` is not reached; it leaves the lambda no path that
    // ends without returning a string.
    control.callbacks.input = [&](const std::string&) -> std::string { fail(), throw; };
    control.callbacks.music = [&](const MusicCommand&) { fail(); };
    // The failed input leaves `a` with length 0, which `b` shows, and the printed "x" is still in
    // the run's output although the print callback threw.
    RunResults r = run_vok("/being/\nprint(\"x\")\na = input(\"?\")\n/m/\"s.mp3\"/m/\nb = /len/a",
                           nullptr, control);
    EXPECT_EQ(errors_of(r), "");  // printing, input and music failures never stop a program
    EXPECT_EQ(printed_form(r.env->get("b")), "0");
    EXPECT_EQ(shown(r.output), "x");

    // Opening the keyboard is treated differently: its failure becomes a runtime error carrying
    // the exception's text, and the print after it does not run.
    control.callbacks.key_start = fail;
    r = run_vok("/being/\nimport vok-key\nopen key\nprint(\"never\")", nullptr, control);
    EXPECT_EQ(errors_of(r), "Signal unknown. 未知信号（这是啥？）。 运行时错误: 坏了");
    EXPECT_EQ(shown(r.output), "");
}

TEST(HostBoundary, HandlersFallBackToTheKeptEnvironmentsEntries) {
    std::vector<std::string> printed;
    Dict extra;
    extra.set("_print_cb", Value::callable([&](std::span<const Value> args) {
                  printed.push_back(args[0].text());
                  return Value();
              }));
    const RunResults r = run_vok("/being/\n/bot/a/txt/\"A\"\n    print(\"clicked\")", &extra);
    const EventResults e = KeptRun(r).run_event("a", EventKind::click);
    EXPECT_TRUE(e.result.ok());
    EXPECT_EQ(printed, (std::vector<std::string>{"clicked"}));
}

// The calls a run makes of a host that takes only printed lines and the declared buttons, the
// buttons written as name:caption@x,y/colour, the picture, "var" for a variable caption, then
// the number of click statements.
std::vector<std::string> preliminary_calls(std::string_view program) {
    std::vector<std::string> calls;
    RunControl control;
    control.callbacks.print = [&](const std::string& text, std::optional<int>) {
        calls.push_back("print " + text);
    };
    control.callbacks.declared_buttons = [&](std::vector<StageObject> buttons) {
        std::string line = "buttons";
        for (const StageObject& b : buttons) {
            line += " " + b.name + ":" + b.caption + "@" + std::to_string(int(b.x)) + "," +
                    std::to_string(int(b.y)) + "/" + std::to_string(b.color) +
                    (b.image ? " " + *b.image : "") + (b.text_is_variable ? " var " : " ") +
                    std::to_string(b.click_statements);
            EXPECT_TRUE(!b.hidden && b.clickable && !b.has_touch()) << b.name;
        }
        calls.push_back(line);
    };
    run_vok(program, nullptr, control);
    return calls;
}

TEST(HostBoundary, DeclaredButtonsArriveBeforeTheFirstStatementRuns) {
    const struct {
        const char* program;
        std::vector<std::string> calls;
    } cases[] = {
        {"/being/\nprint(\"top\")\nn = 1\nif n=1:\n    /bot/a/txt/\"A\"/x=-300/y=5/c=31\n"
         "        print(\"a\")\n        print(\"b\")\nelse:\n    /bot/b/txt/score/c=99\n"
         "/p/item/txt/\"I\"\nfor n > 5 :\n    /bot/c/txt/'C'/img=\"c.png\"\n"
         "for(2):\n    /bot/d/txt/\n        /bot/e/txt/str score\n/e/d/e/#print(\"t\")",
         {"buttons a:A@-240,5/31 2 b:score@0,0/32 var 0 c:C@0,0/32 c.png 0 d:@0,0/32 1 "
          "e:score@0,0/32 var 0",
          "print top"}},
        {"/being/\nprint(\"only items\")\n/p/item/txt/\"I\"", {"buttons", "print only items"}},
        {"/being/\nprint(\"never\")\n/bot/a/txt/\"A\"\n/h/nobody/h/", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(preliminary_calls(c.program), c.calls) << c.program;
}

TEST(HostBoundary, DeclaredButtonsTenThousandLevelsDeep) {
    std::string program = "/being/\n";
    constexpr int DEPTH = 10'000;
    for (int level = 0; level < DEPTH; ++level)
        program += std::string(level, ' ') + "if 1 = 1:\n";
    program += std::string(DEPTH, ' ') + "/bot/deep/txt/\"D\"";
    std::atomic<bool> stop{false};
    RunControl control;
    control.interrupt = &stop;
    std::vector<std::string> names;
    control.callbacks.declared_buttons = [&](std::vector<StageObject> buttons) {
        for (const StageObject& b : buttons)
            names.push_back(b.name);
        stop = true;  // running the nest is the executor's test, not this one
    };
    run_vok(program, nullptr, control);
    EXPECT_EQ(names, std::vector<std::string>{"deep"});
}

TEST(StageSnapshot, ReadsWhatTheStageShows) {
    const RunResults r = run_vok(
        "/being/\nimport sm\nimport pop\nimport xym\nimport botlight\nscore = [1, 2]\n"
        "/bot/play/txt/\"Play\"/x=-300/y=50/c=36/img=\"p.png\"\n    print(\"click\")\n"
        "/p/star/txt/score/x=10/y=10\n/p/ghost/txt/nobody/x=1/y=1\n/e/star/e/#print(\"t\")\n"
        "/h/star/h/\nsm:/m/star/x=100/y=-200\nwait(1.5)\n/xym/star/x+5\n"
        "{pop}<ti>Hi<ti><cil>早<cil><txt>line<txt><bot>OK<bot><cil>好<cil>"
        "<h>开<L>关<b>/h=100/a=200{pop}\n<pop>die<pop>");
    ASSERT_EQ(errors_of(r), "");
    const StageSnapshot stage = KeptRun(r).stage(r.moves.get(), r.popups.get());
    ASSERT_EQ(stage.objects.size(), 3u);
    const StageObject& play = stage.objects[0];
    EXPECT_EQ(play.caption, "Play");
    EXPECT_EQ(play.x, -240);  // clamped when declared
    EXPECT_EQ(play.color, 36);
    EXPECT_EQ(play.image, "p.png");
    EXPECT_TRUE(play.clickable && play.has_click() && !play.has_touch());
    const StageObject& star = stage.objects[1];
    EXPECT_TRUE(star.text_is_variable);
    EXPECT_EQ(star.caption, "[1, 2]");              // a variable's printed value
    EXPECT_EQ(stage.objects[2].caption, "nobody");  // no such variable: the name itself
    EXPECT_TRUE(star.hidden && !star.clickable && star.has_touch());
    EXPECT_EQ(star.x, 15);
    EXPECT_TRUE(stage.botlight);

    ASSERT_EQ(stage.moves.size(), 2u);
    EXPECT_TRUE(stage.moves[0].smooth && stage.moves[0].timed);
    EXPECT_EQ(stage.moves[0].y, -180);
    EXPECT_EQ(stage.moves[0].duration, 1.5);
    EXPECT_FALSE(stage.moves[1].smooth || stage.moves[1].timed);

    ASSERT_EQ(stage.popups.size(), 2u);
    const StagePopup& popup = stage.popups[0];
    EXPECT_TRUE(popup.open);
    EXPECT_EQ(popup.title, "Hi");
    ASSERT_EQ(popup.lines.size(), 1u);
    EXPECT_EQ(popup.lines[0].kind, PopupLineKind::main);
    ASSERT_EQ(popup.buttons.size(), 1u);
    EXPECT_EQ(popup.buttons[0].click, "好");
    EXPECT_EQ(popup.click_default, "早");
    EXPECT_EQ(popup.height, 100);
    EXPECT_EQ(popup.width, 200);
    ASSERT_TRUE(popup.toggle);
    EXPECT_EQ(popup.toggle->show, "关");
    EXPECT_FALSE(stage.popups[1].open);
}

TEST(KeptRun, RunsHandlersByNameAgainstTheKeptState) {
    const RunResults r = run_vok(
        "/being/\nimport sm\nn = 0\n/bot/a/txt/n/x=0/y=0\n    n = n + 1\n    print(n)\n"
        "/p/b/txt/\"B\"\n/e/b/e/#sm:/m/b/x=1/y=2");
    ASSERT_EQ(errors_of(r), "");
    const KeptRun kept(r);
    EXPECT_EQ(kept.stage().objects[0].caption, "0");
    const EventResults click = kept.run_event("a", EventKind::click);
    EXPECT_TRUE(click.result.ok());
    EXPECT_EQ(shown(click.output), "1");
    EXPECT_EQ(kept.stage().objects[0].caption, "1");  // the caption follows the variable
    EXPECT_EQ(kept.touch_names(), std::vector<std::string>{"b"});

    const EventResults nothing = kept.run_event("nobody", EventKind::click);
    EXPECT_TRUE(nothing.result.ok() && nothing.output.empty() && nothing.moves->empty());

    std::atomic<bool> stop{true};
    EXPECT_TRUE(kept.run_event("a", EventKind::click, &stop).result.interrupted);
    kept.with_lock([](Dict& env, List&) { EXPECT_EQ(printed_form(env.get("n")), "1"); });
}

TEST(KeptRun, AHandlerRunMayBringItsOwnCallbacks) {
    std::vector<std::string> kept_lines;
    RunControl control;
    control.callbacks.print = [&kept_lines](const std::string& text, std::optional<int>) {
        kept_lines.push_back(text);
    };
    control.callbacks.input = [](const std::string&) { return std::string("kept"); };
    const RunResults r = run_vok("/being/\n/bot/a/txt/\"A\"\n    n = input(\"?\")\n    print(n)");
    ASSERT_EQ(errors_of(r), "");
    const KeptRun kept(r, control);
    std::vector<std::string> own_lines;
    HostCallbacks own;
    own.print = [&own_lines](const std::string& text, std::optional<int>) {
        own_lines.push_back(text);
    };
    std::atomic<bool> running{false};
    EXPECT_TRUE(kept.run_event("a", EventKind::click, own, &running).result.ok());
    EXPECT_EQ(own_lines, std::vector<std::string>{"kept"}) << "the kept input answers";
    EXPECT_TRUE(kept_lines.empty());
    running = true;
    EXPECT_TRUE(kept.run_event("a", EventKind::click, own, &running).result.interrupted);
}

TEST(KeptRun, ReadsTheVariablesWithoutTheRunsOwnEntries) {
    Dict extra;
    extra.set("_print_cb", Value::callable([](std::span<const Value>) { return Value(); }));
    const RunResults r = run_vok(
        "/being/\nn = 9223372036854775807 + 1\nf = 2.5\nt = 'a'\nl = [1, t]\n"
        "b = /str/t/about/a\n/bot/go/txt/\"Go\"",
        &extra);
    ASSERT_EQ(errors_of(r), "");
    std::vector<Variable> variables = r.kept()->variables();
    std::erase_if(variables, [](const Variable& v) { return v.name == "ver"; });
    const std::vector<Variable> expected{{"n", VariableKind::whole, "9223372036854775808"},
                                         {"f", VariableKind::fraction, "2.5"},
                                         {"t", VariableKind::text, "a"},
                                         {"l", VariableKind::list, "[1, 'a']"},
                                         {"b", VariableKind::boolean, "True"}};
    EXPECT_EQ(variables, expected) << "no callbacks, no button list";
}

TEST(KeptRun, TheResultsKeepTheStageWithTheRunsGlidesAndPopups) {
    std::vector<std::string> printed;
    RunControl handlers;
    handlers.callbacks.print = [&printed](const std::string& text, std::optional<int>) {
        printed.push_back(text);
    };
    const RunResults r = run_vok(
        "/being/\nimport sm\nimport pop\n/bot/a/txt/\"A\"\n    print(\"hi\")\n"
        "sm:/m/a/x=10/y=20\n{pop}<ti>T<ti>{pop}");
    ASSERT_EQ(errors_of(r), "");
    const std::shared_ptr<KeptRun> kept = r.kept(handlers);
    const StageSnapshot stage = kept->run_stage();
    ASSERT_EQ(stage.objects.size(), 1u);
    ASSERT_EQ(stage.moves.size(), 1u);
    EXPECT_EQ(stage.moves[0].x, 10);
    ASSERT_EQ(stage.popups.size(), 1u);
    EXPECT_EQ(stage.popups[0].title, "T");
    EXPECT_TRUE(kept->stage().moves.empty()) << "the plain stage has no glides of its own";
    EXPECT_TRUE(kept->run_event("a", EventKind::click).result.ok());
    EXPECT_EQ(printed, std::vector<std::string>{"hi"}) << "handlers print through the control";
}

TEST(KeptRun, AFailedParseKeepsAnEmptyState) {
    const RunResults r = run_vok("/being/\nfor 3:\n/bot/a/txt/\"A\"\n    print(1)");
    ASSERT_NE(errors_of(r), "");
    const std::shared_ptr<KeptRun> kept = r.kept();
    EXPECT_TRUE(kept->variables().empty());
    const StageSnapshot stage = kept->run_stage();
    EXPECT_TRUE(stage.objects.empty() && stage.moves.empty() && stage.popups.empty());
    const EventResults click = kept->run_event("a", EventKind::click);
    EXPECT_TRUE(click.result.ok() && click.output.empty());
    // Results a host made itself, with no containers at all, keep the same empty state.
    EXPECT_TRUE(RunResults{}.kept()->run_stage().objects.empty());
}

TEST(RunHandler, WithoutAnOutputListItIsRefused) {
    const RunResults r = run_vok("/being/\nprint(\"x\")");
    // The temporary ParseResult lives until the end of this full expression, so the statements
    // stay valid while the handler runs. The default HandlerLists has no output list, and that is
    // reported as a failure in the result.
    const HandlerResult h =
        run_handler(*parse("/being/\nprint(\"y\")").statements, r.env, HandlerLists{});
    ASSERT_TRUE(h.failure);
    EXPECT_NE(h.failure->find("缺少输出列表"), std::string::npos);
}

}  // namespace
}  // namespace vok
