// The run's interrupt flag reaches Python code in a library's parse_line and execute, looping or
// asleep, on whatever thread the run is; no signal is involved.
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "library_fixture.h"

namespace vok::testing {
namespace {

using namespace std::chrono_literals;

const std::string INTERRUPTED = "用户中断 (Ctrl+C)";

// `parse_line` and `execute` do what the line says: `loop`, `sleep` (a minute), `nap` (a
// moment), `sleep -1`, or `shrug` (catch the interrupt, then sleep 0.3 s and say how long).
const std::string LIBRARY = R"(import time
def act(what):
    if what == 'loop':
        while True:
            pass
    if what == 'sleep':
        time.sleep(60)
    if what == 'nap':
        time.sleep(0.01)
    if what == 'sleep -1':
        time.sleep(-1)
    if what == 'shrug':
        try:
            time.sleep(60)
        except KeyboardInterrupt:
            start = time.monotonic()
            time.sleep(0.3)
            return 'slept %.1f' % (time.monotonic() - start)
def parse_line(text, line, sm):
    if text.startswith('parse '):
        act(text[6:])
        return {'what': 'nothing'}, None
    if text.startswith('run '):
        return {'what': text[4:]}, None
    return None, None
def execute(stmt, env, registry, moves, output):
    return act(stmt.what)
)";

class Interrupt : public LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        write_library(name_, LIBRARY);
    }

    // Runs the lines after the import; the user presses Ctrl+C after `press_after`, if given.
    RunResults run(const std::string& lines,
                   std::optional<std::chrono::milliseconds> press_after = 200ms) {
        std::atomic<bool> interrupt{false};
        RunControl control;
        control.interrupt = &interrupt;
        std::thread user;
        if (press_after)
            user = std::thread([&interrupt, delay = *press_after] {
                std::this_thread::sleep_for(delay);
                interrupt = true;
            });
        const auto start = std::chrono::steady_clock::now();
        RunResults r = run_vok("/being/\nimport " + name_ + "\n" + lines, nullptr, control);
        took_ = std::chrono::steady_clock::now() - start;
        if (user.joinable()) user.join();
        return r;
    }

    const std::string name_ = unique_name("interruptible");
    std::chrono::steady_clock::duration took_{};
};

TEST_F(Interrupt, StopsPythonInParseLineAndExecute) {
    for (const char* line : {"run loop", "run sleep", "parse loop", "parse sleep"}) {
        SCOPED_TRACE(line);
        const RunResults r = run("print(\"start\")\n" + std::string(line) + "\nprint(\"never\")");
        EXPECT_LT(took_, 10s);  // rather than the minute of the sleep, or forever
        EXPECT_EQ(errors_of(r), INTERRUPTED);
        // A parse cut short runs nothing.
        EXPECT_EQ(shown(r.output), std::string(line).starts_with("run") ? "start" : "");
    }
}

TEST_F(Interrupt, StopsALibraryWhoseLoadingNeverEnds) {
    const std::string sleepy = unique_name("sleepy");
    write_library(sleepy, "import time\ntime.sleep(60)\n");
    const RunResults r = run("import " + sleepy + "\nprint(\"never\")");
    EXPECT_LT(took_, 10s);
    EXPECT_EQ(errors_of(r), INTERRUPTED);
}

// As with Python's own Ctrl+C: one interrupt, one exception. A library that catches it may
// still take its time, and later runs are not disturbed.
TEST_F(Interrupt, OneInterruptOneException) {
    const RunResults shrugged = run("run shrug");
    EXPECT_EQ(errors_of(shrugged), "[第 3 行] slept 0.3");
    const RunResults later = run("run nap\nparse nap", std::nullopt);
    EXPECT_EQ(errors_of(later), "");
}

TEST_F(Interrupt, SleepKeepsPythonsChecks) {
    const RunResults r = run("run sleep -1", std::nullopt);
    EXPECT_EQ(errors_of(r),
              "Signal unknown. 未知信号（这是啥？）。 运行时错误: ValueError: sleep length must be "
              "non-negative");
}

}  // namespace
}  // namespace vok::testing
