// A parse the user interrupts stops between lines and says so, whatever it had read.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "libraries/library_registry.h"
#include "vok/library.h"
#include "vok/parser.h"

namespace vok {
namespace {

const std::vector<Diagnostic> INTERRUPTED = {{-1, "用户中断 (Ctrl+C)"}};

TEST(ParseInterrupt, AnInterruptBeforeTheParseLeavesOnlyItsDiagnostic) {
    std::atomic<bool> interrupt{true};
    ParseOptions options;
    options.interrupt = &interrupt;
    for (const char* source : {"/being/\nprint(\"a\")\n", "/being/\nnonsense\n1a = 2\n"}) {
        SCOPED_TRACE(source);
        const ParseResult r = parse(source, options);
        EXPECT_EQ(r.statements, nullptr);
        EXPECT_EQ(r.errors, INTERRUPTED);
    }
    interrupt = false;
    EXPECT_TRUE(parse("/being/\nprint(\"a\")\n", options).ok());
}

// A library's parser hears of the interrupt on its thread, and the parser reads no line after.
TEST(ParseInterrupt, StopsBetweenLinesAndTellsLibraryParsers) {
    std::atomic<bool> interrupt{false};
    int offered = 0;
    bool flag_seen = false;
    register_lib("stopper", [&](std::string_view text, int, bool) -> LibParse {
        ++offered;
        flag_seen = library_interrupt_flag() == &interrupt;
        if (text == "press ctrl+c") interrupt = true;
        return {};
    });
    ParseOptions options;
    options.interrupt = &interrupt;
    const ParseResult r =
        parse("/being/\nimport stopper\nfirst\npress ctrl+c\nnever offered\n", options);
    EXPECT_EQ(r.errors, INTERRUPTED);
    EXPECT_EQ(offered, 2);
    EXPECT_TRUE(flag_seen);
    EXPECT_EQ(library_interrupt_flag(), nullptr) << "the parse's flag ends with the parse";
}

}  // namespace
}  // namespace vok
