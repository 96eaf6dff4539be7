// The console host as a terminal user meets it: exit statuses, messages, colours, input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "command.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using vok::testing_helpers::Command;
using vok::testing_helpers::run_command;

// Runs `vok` with the arguments; `stdin_text` is fed on standard input.
Command vok(const std::string& args, const std::string& stdin_text = "",
            bool merge_stderr = false) {
    // One file per process and call: ctest may run these tests side by side.
    static int calls = 0;
    const std::string input = testing::TempDir() + "vok_console_input_" + std::to_string(getpid()) +
                              "_" + std::to_string(++calls) + ".txt";
    std::ofstream(input, std::ios::binary) << stdin_text;
    const std::string command = std::string(VOK_BINARY) + " " + args + " < '" + input + "'" +
                                (merge_stderr ? " 2>&1" : " 2>/dev/null");
    return run_command(command);
}

TEST(Console, RunsFromStandardInputWithColours) {
    const Command plain =
        vok("run --color=never -", "/being/\nprint(\"hi\") c=31\nprint(\"yo\")\n");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "hi\nyo\n");
    const Command coloured = vok("run --color=always -", "/being/\nprint(\"hi\") c=31\n");
    EXPECT_EQ(coloured.out, "\x1b[31mhi\x1b[0m\n");
}

TEST(Console, AnyLineEndsInTheFile) {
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

TEST(Console, CtrlCStopsTheProgramWithTheInterruptMessage) {
    const std::string program = testing::TempDir() + "vok_console_wait.okv";
    std::ofstream(program) << "/being/\nprint(\"start\")\nwait(30)\nprint(\"never\")\n";
    const auto start = std::chrono::steady_clock::now();
    // `timeout` sends SIGINT to vok after half a second, as a terminal does on Ctrl+C.
    const Command r =
        run_command("timeout --preserve-status -s INT 0.5 " + std::string(VOK_BINARY) +
                    " run --color=never '" + program + "' 2>&1");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(r.out, "start\n用户中断 (Ctrl+C)\n");
    EXPECT_EQ(r.status, 1);
}

TEST(Console, JsonStaysCleanWhenALibraryPrints) {
    const std::filesystem::path folder = testing::TempDir() + "vok_console_noisy";
    std::filesystem::create_directories(folder / "lib");
    std::ofstream(folder / "lib" / "noisy.py")
        << "print('loading')\n"
           "def parse_line(text, line, sm):\n"
           "    return ({'type': 'NOISE'}, None) if text == 'noise' else (None, None)\n"
           "def execute(stmt, env, registry, moves, output):\n"
           "    print('noise from the library')\n";
    std::ofstream(folder / "noisy.okv") << "/being/\nimport noisy\nnoise\nprint(\"ok\")\n";
    const Command r = run_command("cd '" + folder.string() + "' && " + std::string(VOK_BINARY) +
                                  " run --json noisy.okv 2>/dev/null");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("noise from"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"text\": \"ok\""), std::string::npos) << r.out;
    std::filesystem::remove_all(folder);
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
    EXPECT_NE(run.out.find("\"text\": \"2\""), std::string::npos) << run.out;
    const Command parsed = vok("parse --json -", "/being/\nprint(\"a\" and b)\n");
    EXPECT_NE(parsed.out.find("\"concat\": [\n"), std::string::npos) << parsed.out;
}

// A program that outgrows its budget still gets its JSON object, with the one diagnostic.
TEST(Console, OverTheMemoryBudgetJsonStaysValid) {
    const std::string doubling = "/being/\ns = \"x\"\nfor(60):\n    s = s and s\n";
    for (const char* option : {"--memory 16M", "--memory=16MB"}) {
        const Command run = vok(std::string("run --json ") + option + " -", doubling);
        EXPECT_EQ(run.status, 1);
        const auto json = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << run.out.substr(0, 200);
        ASSERT_EQ(json["errors"].size(), 1u);
        EXPECT_EQ(json["errors"][0]["message"],
                  "内存不足：文字太长，超过了这次运行可用的内存（16 MB）");
    }
    const Command plain = vok("run --memory 16M -", doubling, true);
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.out.find("内存不足：文字太长"), std::string::npos) << plain.out;
}

}  // namespace
