// The console host as a terminal user meets it: exit statuses, messages, colours, input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "command.h"
#include "process.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using vok::testing_helpers::Command;
using vok::testing_helpers::Process;
using vok::testing_helpers::run_command;

// A file or folder in the temporary folder, one per process and name (ctest may run these tests
// side by side), removed with its contents when the test is done with it, whatever happened.
class Scratch {
  public:
    // Only builds the path and creates nothing: in process 42, "a.okv" becomes "a_42.okv" in the
    // temporary folder. The extension stays last, so the file keeps its type.
    explicit Scratch(const std::filesystem::path& name)
        : path_(testing::TempDir() + name.stem().string() + "_" + std::to_string(getpid()) +
                name.extension().string()) {}
    // The error_code overload reports failure without throwing, which a destructor must not do,
    // and a path that was never created is no error.
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would share the path, and whichever object died first would delete the file under the
    // other.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Runs `vok` with the arguments; `stdin_text` is fed on standard input.
Command vok(const std::string& args, const std::string& stdin_text = "",
            bool merge_stderr = false) {
    // Numbers the input files, so each call within this process gets its own name.
    static int calls = 0;
    const Scratch input("vok_console_input_" + std::to_string(++calls) + ".txt");
    // The temporary stream is flushed and closed at the end of this statement, so the whole input
    // is on disk before the command starts.
    std::ofstream(input.path(), std::ios::binary) << stdin_text;
    // The arguments go to the shell as they are, so callers put quotes around paths themselves.
    // Standard error is either merged into the captured text or dropped, never returned
    // separately.
    const std::string command = std::string(VOK_BINARY) + " " + args + " < '" + input.path() + "'" +
                                (merge_stderr ? " 2>&1" : " 2>/dev/null");
    return run_command(command);
}

TEST(Console, RunsFromStandardInputWithColours) {
    const Command plain =
        vok("run --color=never -", "/being/\nprint(\"hi\") c=31\nprint(\"yo\")\n");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "hi\nyo\n");
    // The colour wraps the text alone: the reset comes before the line break, so the next line
    // starts uncoloured.
    const Command coloured = vok("run --color=always -", "/being/\nprint(\"hi\") c=31\n");
    EXPECT_EQ(coloured.out, "\x1b[31mhi\x1b[0m\n");
}

TEST(Console, AnyLineEndsInTheFile) {
    // Each ending is used for the whole program, including the indented body of the if, so a lone
    // carriage return must also separate lines and keep the indentation readable.
    for (const char* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        const std::string e = end;
        const Command r = vok("run --color=never -", "/being/" + e + "print(\"a\")" + e +
                                                         "if 1 = 1:" + e + "    print(\"b\")" + e);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "a\nb\n");
    }
}

TEST(Console, DiagnosticsGoToStandardErrorWithTheirLine) {
    const Command r = vok("run --color=never -", "/being/\nprint(\"ok\")\nprint(nope)\n", true);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "ok\n[第 3 行] Entity missing. 实体缺失（找不到这东西）。 变量 'nope' 未定义\n");
    const Command genesis = vok("parse -", "print(1)\n", true);
    EXPECT_EQ(genesis.status, 1);
    EXPECT_EQ(
        genesis.out,
        "[第 1 行] Genesis not found. 找不到创世纪（起源）。 第 1 行必须写 /being/ 作为程序入口\n");
}

// Status 2 stands for a command line or file that cannot be used, as against the 1 that a failing
// program gives in the test above.
TEST(Console, UsageErrorsAndUnreadableFiles) {
    EXPECT_EQ(vok("").status, 2);
    EXPECT_EQ(vok("fly").status, 2);
    EXPECT_EQ(vok("run").status, 2);
    EXPECT_EQ(vok("run --color=pink x.okv").status, 2);
    EXPECT_EQ(vok("run --memory lots x.okv").status, 2);
    EXPECT_EQ(vok("run --memory=0 x.okv").status, 2);
    EXPECT_EQ(vok("run x.okv --memory").status, 2);
    EXPECT_EQ(vok("parse --memory 1G x.okv").status, 2);
    const Command missing = vok("run /no/such/file.okv", "", true);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.out.find("无法读取文件 '/no/such/file.okv'"), std::string::npos)
        << missing.out;
}

TEST(Console, AFolderGivenAsTheProgramIsAnUnreadableFile) {
    const Scratch folder("vok_console_folder");
    std::filesystem::create_directories(folder.path());
    // All three forms must give the same plain message; --json does not turn an unreadable file
    // into a JSON result.
    for (const char* command : {"run", "run --json", "parse"}) {
        SCOPED_TRACE(command);
        const Command r = vok(std::string(command) + " '" + folder.path() + "'", "", true);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "vok: 无法读取文件 '" + folder.path() + "'：Is a directory\n");
    }
}

// An answer is cut after 1 MiB (between characters); the rest of its line answers the next input.
TEST(Console, AnOverlongAnswerIsCutAndTheUserToldSo) {
    const Scratch program("vok_console_long_answer.okv");
    std::ofstream(program.path())
        << "/being/\na = input(\"?\")\nb = input(\"?\")\n/len/a\nprint(b)\n";
    const std::string head(std::size_t{1} << 20, 'x');
    const Command r = vok("run --color=never '" + program.path() + "'", head + "tail\nnext\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "??1048576\ntail\n");
    // Standard error is merged in, since the notice is looked for anywhere in what the run wrote
    // rather than compared with the whole output.
    const Command told = vok("run --json '" + program.path() + "'", head + "tail\n", true);
    EXPECT_NE(told.out.find("输入的这一行太长了：只取了前 1 MiB（1048576 字节）作为回答，这一行剩下"
                            "的部分留给下一次 input\n"),
              std::string::npos);
}

TEST(Console, AnEndlessInputLineEndsInTime) {
    const Scratch program("vok_console_endless.okv");
    std::ofstream(program.path()) << "/being/\nfor(3):\n    a = input(\"\")\nprint(\"done\")\n";
    // One clock covers both modes, so the two runs together must stay below the 20 seconds checked
    // after the loop.
    const auto start = std::chrono::steady_clock::now();
    for (const char* mode : {"--json", "--color=never"}) {
        SCOPED_TRACE(mode);
        // Bypasses the vok() helper, which feeds a finite file: /dev/zero gives neither a line
        // break nor an end of file, so each of the three inputs has to stop reading by itself.
        const Command r = run_command(std::string(VOK_BINARY) + " run " + mode + " '" +
                                      program.path() + "' < /dev/zero 2>/dev/null");
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("done"), std::string::npos);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// The line printed before the pause is in the pipe during the pause: the test waits for it
// before pressing Ctrl+C, however slow the machine.
TEST(Console, CtrlCStopsTheProgramWithTheInterruptMessage) {
    const Scratch scratch("vok_console_wait.okv");
    const std::filesystem::path program = scratch.path();
    std::ofstream(program) << "/being/\nprint(\"start\")\nwait(30)\nprint(\"never\")\n";
    // This local object hides the vok() helper for the rest of the test. It is needed because a
    // signal must be sent while the program is still running.
    Process vok({VOK_BINARY, "run", "--color=never", program.string()}, testing::TempDir());
    ASSERT_TRUE(vok.wait_for("start\n", std::chrono::seconds(20))) << vok.out_so_far();
    const auto start = std::chrono::steady_clock::now();
    vok.signal(SIGINT);
    const Process::Ended ended = vok.finish(std::chrono::seconds(20));
    // The program waits 30 seconds, so ending within 10 shows that the signal cut the wait short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(ended.out, "start\n");
    EXPECT_EQ(ended.err, "用户中断 (Ctrl+C)\n");
    EXPECT_EQ(ended.status, 1);
    std::filesystem::remove(program);
}

TEST(Console, JsonStaysCleanWhenALibraryPrints) {
    const Scratch scratch("vok_console_noisy");
    const std::filesystem::path folder = scratch.path();
    std::filesystem::create_directories(folder / "lib");
    // The library prints once while loading and once per executed statement, and claims only the
    // line "noise"; for other lines it returns (None, None).
    std::ofstream(folder / "lib" / "noisy.py")
        << "print('loading')\n"
           "def parse_line(text, line, sm):\n"
           "    return ({'type': 'NOISE'}, None) if text == 'noise' else (None, None)\n"
           "def execute(stmt, env, registry, moves, output):\n"
           "    print('noise from the library')\n";
    std::ofstream(folder / "noisy.okv") << "/being/\nimport noisy\nnoise\nprint(\"ok\")\n";
    // Runs from the scratch folder, which has the library in its lib subfolder. Standard error is
    // dropped, so the checks below see standard output alone.
    const Command r = run_command("cd '" + folder.string() + "' && " + std::string(VOK_BINARY) +
                                  " run --json noisy.okv 2>/dev/null");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("noise from"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"text\": \"ok\""), std::string::npos) << r.out;
}

// The shipped `move` library sits beside `vok`; a program's own lib/move.py comes first, also
// when `vok` is started from another folder.
TEST(Console, TheProgramsOwnLibraryWinsOverAShippedOne) {
    const Scratch scratch("vok_console_own_move");
    const std::filesystem::path folder = scratch.path();
    std::filesystem::create_directories(folder / "lib");
    std::ofstream(folder / "lib" / "move.py")
        << "def parse_line(text, line, sm):\n"
           "    return ({'type': 'MINE'}, None) if text == 'mine' else (None, None)\n"
           "def execute(stmt, env, registry, moves, output):\n"
           "    output.append(('the user move', None))\n";
    std::ofstream(folder / "game.okv") << "/being/\nimport move\nmine\n";
    for (const char* command : {"run --color=never", "parse"}) {
        const Command r = run_command("cd / && " + std::string(VOK_BINARY) + " " + command + " '" +
                                      (folder / "game.okv").string() + "' 2>&1");
        EXPECT_EQ(r.status, 0) << command << ": " << r.out;
    }
    const Command r = run_command("cd / && " + std::string(VOK_BINARY) + " run --json '" +
                                  (folder / "game.okv").string() + "'");
    EXPECT_NE(r.out.find("the user move"), std::string::npos) << r.out;
}

TEST(Console, TheStageSummaryFollowsTheOutput) {
    const Command run = vok("run --color=never -",
                            "/being/\nimport sm\nimport pop\n/bot/a/txt/\"A\"/x=1/y=2\n"
                            "sm:/m/a/x=10/y=20\n{pop}<ti>T<ti>{pop}\nprint(\"done\")\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "done\n── 舞台（窗口版会画出这些）──\n  按钮 a「A」 位置 (1, 2) 颜色 32\n"
              "  滑动 a → (10, 20)\n  弹窗「T」\n");
}

TEST(Console, VersionAndHelp) {
    EXPECT_EQ(vok("--version").out, "1.1\n");
    const Command help = vok("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("vok run"), std::string::npos);
}

TEST(Console, JsonRunAndParse) {
    const Command run = vok("run --json -", "/being/\na = 1 + 1\nprint(a) c=32\n");
    EXPECT_EQ(run.status, 0);
    // The printed sum appears as the text "2", not as a JSON number.
    EXPECT_NE(run.out.find("\"text\": \"2\""), std::string::npos) << run.out;
    const Command parsed = vok("parse --json -", "/being/\nprint(\"a\" and b)\n");
    EXPECT_NE(parsed.out.find("\"concat\": [\n"), std::string::npos) << parsed.out;
}

// A program that outgrows its budget still gets its JSON object, with the one diagnostic.
TEST(Console, OverTheMemoryBudgetJsonStaysValid) {
    // The text doubles each round: after 24 rounds it would hold 2^24 = 16777216 characters, so a
    // 16 MB budget runs out long before round 60.
    const std::string doubling = "/being/\ns = \"x\"\nfor(60):\n    s = s and s\n";
    // Covers the separate and the joined way to give the value, and both unit spellings; either
    // must be reported as 16 MB.
    for (const char* option : {"--memory 16M", "--memory=16MB"}) {
        const Command run = vok(std::string("run --json ") + option + " -", doubling);
        EXPECT_EQ(run.status, 1);
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // check reports together with the start of the output.
        const auto json = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << run.out.substr(0, 200);
        // Has to be an ASSERT: reading element 0 of an empty constant array below would be
        // undefined.
        ASSERT_EQ(json["errors"].size(), 1u);
        EXPECT_EQ(json["errors"][0]["message"],
                  "内存不足：文字太长，超过了这次运行可用的内存（16 MB）");
    }
    const Command plain = vok("run --memory 16M -", doubling, true);
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.out.find("内存不足：文字太长"), std::string::npos) << plain.out;
}

}  // namespace
