// What `vok run` loads, as the dynamic loader reports it: a program that needs no more than
// plain texts starts without ICU and Python (and, with the C++ runtime linked in, without the
// shared one), which is most of what a short run's start would cost; ICU comes with the first
// text that needs it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "command.h"

namespace {

using vok::testing_helpers::Command;
using vok::testing_helpers::run_command;

struct Started {
    Command run;            // what the program printed, and its status
    std::string libraries;  // a line per file the loader opened
    bool opened(const std::string& name) const { return libraries.find(name) != std::string::npos; }
};

Started start(const std::string& program) {
    const std::string file =
        testing::TempDir() + "vok_startup_" + std::to_string(getpid()) + ".okv";
    const std::string report = file + ".loads";
    std::ofstream(file) << program;
    Started started;
    started.run =
        run_command("LD_DEBUG=files LD_DEBUG_OUTPUT='" + report + "' " + std::string(VOK_BINARY) +
                    " run --color=never '" + file + "' 2>&1 </dev/null");
    // The loader writes its report to the named file with the process id after it.
    const Command reports = run_command("cat '" + report + "'.* && rm -f '" + report + "'.*");
    std::istringstream lines(reports.out);
    for (std::string line; std::getline(lines, line);)
        if (const auto at = line.find("file="); at != std::string::npos)
            started.libraries += line.substr(at) + '\n';
    std::remove(file.c_str());
    return started;
}

TEST(StartUp, APlainProgramLoadsNeitherIcuNorPython) {
    const Started plain =
        start("/being/\nprint(\"你好，世界\")\nw = \"Hello\"\n/str/w/b/\nprint(w)\n");
    EXPECT_EQ(plain.run.out, "你好，世界\nHELLO\n");
    EXPECT_EQ(plain.run.status, 0);
    ASSERT_TRUE(plain.opened("libc.so")) << "no report from the loader";
    EXPECT_FALSE(plain.opened("libicuuc")) << plain.libraries;
    EXPECT_FALSE(plain.opened("libpython")) << plain.libraries;
    if (VOK_STATIC_CXX_RUNTIME) {
        EXPECT_FALSE(plain.opened("libstdc++")) << plain.libraries;
    }
    if (VOK_STATIC_NATIVE_LIBS) {
        EXPECT_FALSE(plain.opened("libpcre2-8")) << plain.libraries;
        EXPECT_FALSE(plain.opened("libgmp")) << plain.libraries;
    }
}

TEST(StartUp, IcuComesWithTheFirstTextThatNeedsIt) {
    const Started german = start("/being/\nw = \"straße\"\n/str/w/b/\nprint(w)\n");
    EXPECT_EQ(german.run.out, "STRASSE\n");
    EXPECT_EQ(german.run.status, 0);
    EXPECT_TRUE(german.opened("libicuuc")) << german.libraries;
}

}  // namespace
