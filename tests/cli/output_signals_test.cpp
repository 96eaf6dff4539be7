// Printed lines in a pipe: in time, in order, and kept when the process is told to stop; Ctrl+C
// stops whatever runs. Each test waits for a line before it signals, so a slow machine only
// makes it slower, never wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "process.h"

namespace {

using namespace std::chrono_literals;
using vok::testing_helpers::Process;
namespace fs = std::filesystem;

constexpr auto PATIENCE = 20s;  // a loaded machine is slow, never this slow
const std::string INTERRUPTED = "用户中断 (Ctrl+C)\n";

// Counts and prints for as long as anyone cares to wait.
const std::string COUNTER =
    "/being/\nn = 0\nfor(10000):\n    for(10000):\n        for(10000):\n"
    "            n = n + 1\n            print(n)\n";

// A library whose statements print from Python, sleep, spin or shrug off one interrupt; its
// parser spins or sleeps on request.
const std::string LIBRARY = R"(import time
def parse_line(text, line, sm):
    if text == 'spin while parsing':
        print('parsing', flush=True)
        while True:
            pass
    if text == 'sleep while parsing':
        print('parsing', flush=True)
        time.sleep(60)
    if text.startswith('say ') or text in ('spin', 'nap', 'stubborn'):
        return {'type': 'LIB', 'what': text}, None
    return None, None
def execute(stmt, env, registry, moves, output):
    what = stmt['what']
    if what.startswith('say '):
        print(what[4:])
    elif what == 'spin':
        print('spinning', flush=True)
        while True:
            pass
    elif what == 'nap':
        print('napping', flush=True)
        time.sleep(60)
    elif what == 'stubborn':
        print('stubborn', flush=True)
        while True:
            try:
                time.sleep(1)
            except KeyboardInterrupt:
                print('ignored', flush=True)
)";

class OutputAndSignals : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("vok_output_signals_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_ / "lib");
        std::ofstream(folder_ / "lib" / "chatty.py") << LIBRARY;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Starts `vok run` on the program with its output in a pipe.
    Process start(const std::string& program) const {
        std::ofstream(folder_ / "program.okv") << program;
        return Process({VOK_BINARY, "run", "--color=never", "program.okv"}, folder_.string());
    }

    fs::path folder_;
};

TEST_F(OutputAndSignals, LinesShowWhileTheProgramComputes) {
    Process vok = start(
        "/being/\nprint(\"hello\")\nfor(10000):\n    for(10000):\n        for(10000):\n"
        "            a = 1\n");
    ASSERT_TRUE(vok.wait_for("hello\n", PATIENCE)) << vok.out_so_far();
    vok.signal(SIGINT);
    const Process::Ended ended = vok.finish(PATIENCE);
    EXPECT_EQ(ended.err, INTERRUPTED);
    EXPECT_EQ(ended.status, 1);
}

// Whatever the moment of the signal, the pipe gets whole lines, counted without a gap.
TEST_F(OutputAndSignals, EndingSignalsKeepEveryWholeLine) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        Process vok = start(COUNTER);
        ASSERT_TRUE(vok.wait_for("1000\n", PATIENCE)) << vok.out_so_far();
        vok.signal(signal);
        const Process::Ended ended = vok.finish(PATIENCE);
        EXPECT_EQ(ended.signal, signal);
        ASSERT_TRUE(ended.out.ends_with('\n')) << ended.out.substr(ended.out.size() - 20);
        std::istringstream lines(ended.out);
        long expected = 0;
        for (std::string line; std::getline(lines, line);)
            ASSERT_EQ(line, std::to_string(++expected));
    }
}

TEST_F(OutputAndSignals, LibraryPrintsKeepTheirPlace) {
    Process vok = start(
        "/being/\nimport chatty\nprint(\"one\")\nsay two\nprint(\"three\")\nsay four\n"
        "print(\"five\")\n");
    const Process::Ended ended = vok.finish(PATIENCE);
    EXPECT_EQ(ended.out, "one\ntwo\nthree\nfour\nfive\n");
    EXPECT_EQ(ended.status, 0) << ended.err;
}

// The first Ctrl+C stops Python code that never returns by itself, wherever it runs.
TEST_F(OutputAndSignals, CtrlCStopsALibraryInPython) {
    const struct {
        const char* line;
        const char* marker;
        const char* out;
    } cases[] = {
        {"spin", "spinning\n", "before\nspinning\n"},
        {"nap", "napping\n", "before\nnapping\n"},
        {"spin while parsing", "parsing\n", "parsing\n"},
        {"sleep while parsing", "parsing\n", "parsing\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Process vok = start("/being/\nimport chatty\nprint(\"before\")\n" + std::string(c.line) +
                            "\nprint(\"after\")\n");
        ASSERT_TRUE(vok.wait_for(c.marker, PATIENCE)) << vok.out_so_far();
        const auto signalled = Process::Clock::now();
        vok.signal(SIGINT);
        const Process::Ended ended = vok.finish(PATIENCE);
        EXPECT_LT(Process::Clock::now() - signalled, 5s);
        EXPECT_EQ(ended.out, c.out);
        EXPECT_EQ(ended.err, INTERRUPTED);
        EXPECT_EQ(ended.status, 1);
    }
}

TEST_F(OutputAndSignals, ASecondCtrlCEndsALibraryThatShrugsOffTheFirst) {
    Process vok = start("/being/\nimport chatty\nprint(\"before\")\nstubborn\n");
    ASSERT_TRUE(vok.wait_for("stubborn\n", PATIENCE)) << vok.out_so_far();
    vok.signal(SIGINT);
    ASSERT_TRUE(vok.wait_for("ignored\n", PATIENCE)) << vok.out_so_far();
    vok.signal(SIGINT);
    const Process::Ended ended = vok.finish(PATIENCE);
    EXPECT_EQ(ended.out, "before\nstubborn\nignored\n");
    EXPECT_EQ(ended.status, 130);
}

TEST_F(OutputAndSignals, AFailedWriteIsAnError) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // A line left for the last flush, and lines enough to fill the buffer many times.
    for (const char* program :
         {"/being/\nprint(\"hello\")\n", "/being/\nfor(10000):\n    print(\"a line\")\n"}) {
        std::ofstream(folder_ / "program.okv") << program;
        Process vok({"/bin/sh", "-c", std::string(VOK_BINARY) + " run program.okv > /dev/full"},
                    folder_.string());
        const Process::Ended ended = vok.finish(PATIENCE);
        EXPECT_EQ(ended.status, 1);
        EXPECT_EQ(ended.err, "vok: 程序的输出没能全部写出（磁盘已满），显示的内容不完整\n");
    }
}

}  // namespace
