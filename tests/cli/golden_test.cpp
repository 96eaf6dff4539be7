// Golden programs: each tests/golden/NAME.okv is run through `vok run --json` (with NAME.in as
// standard input when present) and compared with NAME.json; NAME.parse.json, when present, holds
// the expected `vok parse --json`. Set VOK_UPDATE_GOLDEN=1 to write the expectations afresh
// (then read the diff before committing it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "command.h"
#include "json_dump.h"

namespace fs = std::filesystem;
using vok::cli::Json;

namespace {

using vok::testing_helpers::Command;

Command run(const std::string& command) {
    return vok::testing_helpers::run_command(command);
}

// For pasting a path into a shell command: spaces and most special characters survive, but the
// path itself must hold no single quote.
std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Gives an empty string for a file that cannot be opened, so compare_with() checks that the file
// exists first.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares parsed values, so spacing in the expected file does not matter. A failed ASSERT leaves
// only this function, and the caller goes on to its next program.
void compare_with(const fs::path& expected_path, const std::string& actual_text) {
    const Json actual = Json::parse(actual_text, nullptr, false);
    ASSERT_FALSE(actual.is_discarded()) << "not JSON:\n" << actual_text;
    // Any value counts, even "0". This comes before the existence check, so a new program gets its
    // first expected file this way.
    if (std::getenv("VOK_UPDATE_GOLDEN")) {
        std::ofstream(expected_path) << actual.dump(2, ' ', false) << '\n';
        return;
    }
    ASSERT_TRUE(fs::exists(expected_path)) << expected_path << " is missing";
    const Json expected = Json::parse(read_file(expected_path));
    EXPECT_EQ(actual, expected) << "expected:\n"
                                << expected.dump(2, ' ', false) << "\nactual:\n"
                                << actual.dump(2, ' ', false);
}

std::vector<fs::path> programs_in(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".okv") out.push_back(entry.path());
    // Directory order is unspecified; sorting makes the programs run in the same order each time.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Golden, ProgramsMatchTheirExpectedRuns) {
    const auto programs = programs_in(GOLDEN_DIR);
    // Without this, a folder holding no programs would pass with nothing tested.
    ASSERT_FALSE(programs.empty());
    for (const fs::path& program : programs) {
        SCOPED_TRACE(program.filename().string());
        fs::path input = program;
        input.replace_extension(".in");
        // Without an .in file, a program that asks for input meets the end of file at once instead
        // of reading the test runner's own input.
        const std::string stdin_part = fs::exists(input) ? " < " + quoted(input) : " < /dev/null";
        const Command ran =
            run(std::string(VOK_BINARY) + " run --json " + quoted(program) + stdin_part);
        fs::path expected = program;
        // For loop.okv this is loop.json; replace_extension() changes the copy, so `program` stays
        // as it was.
        compare_with(expected.replace_extension(".json"), ran.out);
        fs::path parse_expected = program;
        parse_expected.replace_extension(".parse.json");
        // Updating also passes through here, so a parse expectation is refreshed only where one
        // exists. To begin one, create the file, even empty, and then update.
        if (fs::exists(parse_expected)) {
            const Command parsed =
                run(std::string(VOK_BINARY) + " parse --json " + quoted(program));
            compare_with(parse_expected, parsed.out);
        }
    }
}

// Run from the examples folder, as its README says, so that examples/lib is found.
TEST(Golden, ExamplesRunCleanly) {
    for (const fs::path& program : programs_in(EXAMPLES_DIR)) {
        SCOPED_TRACE(program.filename().string());
        const Command ran = run("cd " + quoted(EXAMPLES_DIR) + " && " + std::string(VOK_BINARY) +
                                " run --json " + quoted(program) + " < /dev/null");
        EXPECT_EQ(ran.status, 0) << ran.out;
        const Json result = Json::parse(ran.out, nullptr, false);
        // Ends the whole test at the first output that is not JSON, since the lookup below needs a
        // parsed object.
        ASSERT_FALSE(result.is_discarded());
        EXPECT_TRUE(result["errors"].empty()) << result["errors"].dump();
    }
}

}  // namespace
