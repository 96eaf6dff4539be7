// The library contract: what parse_line answers becomes statements, what execute answers
// becomes the statement's result.
#include <atomic>
#include <chrono>
#include <thread>

#include "library_fixture.h"

namespace vok::testing {
namespace {

using Contract = LibraryTest;

// Leads both the error for a line that nothing claims and the text of a Python exception. It ends
// in a space because the tests append the line or the detail directly.
const std::string UNKNOWN = "Signal unknown. 未知信号（这是啥？）。 ";

// Expected text when an exception escapes a library's execute. The detail is the exception's type
// and message, and no "[第 N 行]" goes in front, unlike errors that execute returns.
std::string failure(const std::string& detail) {
    return UNKNOWN + "运行时错误: " + detail;
}

// The library's execute raises, so a PRINT statement handed to it instead of the built-in rule
// would show up as an error here.
TEST_F(Contract, PrintResultRunsByTheBuiltInRule) {
    const std::string name = unique_name("printer");
    write_library(name,
                  "def parse_line(text, line, sm_imported):\n"
                  "    if text.startswith('say '):\n"
                  "        return {'type': 'PRINT', 'text': text[4:]}, None\n"
                  "    return None, None\n"
                  "def execute(stmt, env, registry, moves, output):\n"
                  "    raise RuntimeError('never called for PRINT')\n");
    RunResults r = run_vok("/being/\nimport " + name + "\nsay 你好\nsay again");
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "你好 | again");
}

// A dict without a type becomes a LIB_NODE on the line it was written on, while a type or line
// given by the library is kept.
TEST_F(Contract, LibraryStatementsRunByExecuteWithTheirFields) {
    const std::string name = unique_name("greeter");
    write_library(name,
                  "def parse_line(text, line, sm_imported):\n"
                  "    if text.startswith('greet '):\n"
                  "        return {'who': text[6:], 'times': 2}, None\n"
                  "    if text == 'moved':\n"
                  "        return {'type': 'SHOUT', 'line': 40, 'who': 'x'}, None\n"
                  "    return None, None\n"
                  "def execute(stmt, env, registry, moves, output):\n"
                  "    if stmt.type == 'SHOUT':\n"
                  "        return 'shout at %d' % stmt.line\n"
                  "    text = '%s %d %s' % (stmt.type, stmt.line, stmt.who * stmt['times'])\n"
                  "    output.append((text, 32))\n");
    ParseResult parsed = parse("/being/\nimport " + name + "\ngreet ab\nmoved");
    ASSERT_TRUE(parsed.ok()) << errors_of(parsed.errors);
    // Index 0 is the import statement, so the library's statements start at 1.
    const Node& greet = *parsed.statements->at(1);
    EXPECT_EQ(greet.type(), "LIB_NODE");
    // The library's keys keep their order and the parser adds `lib` after them. The default type
    // and the line are reached through the node, not listed among its fields.
    EXPECT_EQ(greet.fields().keys(), (std::vector<std::string>{"who", "times", "lib"}));
    EXPECT_EQ(greet.get("lib").text(), name);
    EXPECT_EQ(parsed.statements->at(2)->type(), "SHOUT");
    EXPECT_EQ(parsed.statements->at(2)->line(), 40);

    RunResults r = run_vok("/being/\nimport " + name + "\ngreet ab\nmoved");
    // execute reads `who` as an attribute and `times` as an item, so both kinds of access must
    // work. The count has to arrive as an integer: 'ab' * 2 gives "abab".
    EXPECT_EQ(shown(r.output), "LIB_NODE 3 abab");
    EXPECT_EQ(r.output.at(0).color, 32);
    // A returned string is reported at the statement's own line, here the 40 set by the library
    // and not the 4 where `moved` stands.
    EXPECT_EQ(errors_of(r), "[第 40 行] shout at 40");
}

TEST_F(Contract, FirstImportedLibraryClaimsALineAndFirstErrorIsReported) {
    const std::string first = unique_name("first");
    const std::string second = unique_name("second");
    // Both claim `both`; `first` has an error for `bad`, `second` for every line it declines.
    write_library(first,
                  "def parse_line(text, line, sm_imported):\n"
                  "    if text.startswith('both'):\n"
                  "        return {'type': 'PRINT', 'text': 'first'}, None\n"
                  "    if text.startswith('bad'):\n"
                  "        return None, 'first says no'\n"
                  "    return None, ''\n");
    write_library(second,
                  "def parse_line(text, line, sm_imported):\n"
                  "    if text.startswith('both') or text == 'bad but mine':\n"
                  "        return {'type': 'PRINT', 'text': 'second'}, None\n"
                  "    return None, 'second says no'\n");
    const std::string imports_12 = "/being/\nimport " + first + "\nimport " + second + "\n";
    const std::string imports_21 = "/being/\nimport " + second + "\nimport " + first + "\n";
    EXPECT_EQ(shown(run_vok(imports_12 + "both").output), "first");
    EXPECT_EQ(shown(run_vok(imports_21 + "both").output), "second");
    EXPECT_EQ(shown(run_vok(imports_12 + "bad but mine").output), "second")
        << "a claim beats an earlier library's error";
    EXPECT_EQ(errors_of(parse(imports_12 + "bad").errors),
              "[第 4 行] " + UNKNOWN + "bad（first says no）");
    // With the order swapped, `second` declines a plain `bad` with its own message before `first`
    // is heard, so that message is the one reported.
    EXPECT_EQ(errors_of(parse(imports_21 + "bad").errors),
              "[第 4 行] " + UNKNOWN + "bad（second says no）");
    EXPECT_EQ(errors_of(parse(imports_12 + "other").errors),
              "[第 4 行] " + UNKNOWN + "other（second says no）")
        << "an empty error text is no error";
}

TEST_F(Contract, LibraryIsNotOfferedToProgramsThatDidNotImportIt) {
    const std::string name = unique_name("private");
    write_library(name,
                  "def parse_line(text, line, sm_imported):\n"
                  "    return {'type': 'PRINT', 'text': 'mine'}, None\n");
    EXPECT_EQ(shown(run_vok("/being/\nimport " + name + "\nanything").output), "mine");
    EXPECT_EQ(errors_of(parse("/being/\nanything").errors), "[第 2 行] " + UNKNOWN + "anything");
    EXPECT_EQ(errors_of(parse("/being/\nanything\nimport " + name).errors),
              "[第 2 行] " + UNKNOWN + "anything")
        << "only lines below the import";
}

TEST_F(Contract, ParsersThatFailOrAnswerOddlyDecline) {
    const std::string name = unique_name("odd");
    // The answers are lambdas so that just the chosen one is evaluated; a bare `1 / 0` in the
    // table would raise for every line. `text` returns a string of length two, which must not pass
    // for a pair.
    write_library(name,
                  "def parse_line(text, line, sm_imported):\n"
                  "    answers = {\n"
                  "        'raise': lambda: 1 / 0,\n"
                  "        'single': lambda: {'type': 'PRINT', 'text': 'x'},\n"
                  "        'triple': lambda: ({'type': 'PRINT'}, None, None),\n"
                  "        'text': lambda: 'ab',\n"
                  "        'number key': lambda: ({1: 'x'}, None),\n"
                  "        'odd value': lambda: ({'v': {1, 2}}, 'not this either'),\n"
                  "        'sm': lambda: ({'type': 'PRINT', 'text': str(sm_imported)}, None),\n"
                  "    }\n"
                  "    return answers.get(text, lambda: None)()\n");
    // The error carries no bracketed detail: neither the exception from `raise` nor the text
    // beside `odd value` reaches the user. `nothing` is not in the table, so parse_line returns a
    // plain None.
    for (const std::string line :
         {"raise", "single", "triple", "text", "number key", "odd value", "nothing"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(errors_of(parse("/being/\nimport " + name + "\n" + line).errors),
                  "[第 3 行] " + UNKNOWN + line);
    }
    // The third argument of parse_line tells whether the program imported `sm`; the library prints
    // it back as text.
    EXPECT_EQ(shown(run_vok("/being/\nimport " + name + "\nsm").output), "False");
    EXPECT_EQ(shown(run_vok("/being/\nimport sm\nimport " + name + "\nsm").output), "True");
}

TEST_F(Contract, LibraryWithoutFunctions) {
    const std::string silent = unique_name("silent");
    // The name exists but cannot be called. The import still succeeds, and the line below it is
    // simply unclaimed.
    write_library(silent, "parse_line = 'not callable'\n");
    const std::string runner = unique_name("runner");
    write_library(runner,
                  "def parse_line(text, line, sm_imported):\n"
                  "    return {'type': 'QUIET'}, None\n");
    EXPECT_EQ(errors_of(parse("/being/\nimport " + silent + "\nx").errors),
              "[第 3 行] " + UNKNOWN + "x");
    RunResults r = run_vok("/being/\nimport " + runner + "\nanything\nprint(\"after\")");
    EXPECT_EQ(errors_of(r), "") << "a statement without an executor does nothing";
    EXPECT_EQ(shown(r.output), "after");
}

// A library whose `answer EXPR` statement returns the value of EXPR from execute.
class Results : public LibraryTest {
  protected:
    // execute appends "before" and then evaluates the expression, so the output shows that the
    // library was entered even when the expression raises.
    void SetUp() override {
        LibraryTest::SetUp();
        write_library(name_,
                      "class Quiet(Exception):\n    pass\n"
                      "def parse_line(text, line, sm_imported):\n"
                      "    if text.startswith('answer '):\n"
                      "        return {'expr': text[7:]}, None\n"
                      "    return None, None\n"
                      "def execute(stmt, env, registry, moves, output):\n"
                      "    output.append(('before', None))\n"
                      "    return eval(stmt.expr, {'Quiet': Quiet})\n");
    }
    RunResults answer(const std::string& expr) const {
        return run_vok("/being/\nimport " + name_ + "\nprint(\"start\")\nanswer " + expr +
                       "\nprint(\"never\")");
    }
    const std::string name_ = unique_name("answer");
};

TEST_F(Results, WhatExecuteReturnsIsTheStatementsResult) {
    // None is success, and even an empty string is an error. A pair that starts with an integer
    // gives line and message, with -1 dropping the line prefix; other values, such as a triple,
    // are turned into text at the statement's line. An exception without a message shows its type
    // alone, and sys.exit is reported like other exceptions instead of ending the process.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"None", ""},
        {"'不对'", "[第 4 行] 不对"},
        {"''", "[第 4 行] "},
        {"(7, '第七行的错')", "[第 7 行] 第七行的错"},
        {"[-1, 'no line']", "no line"},
        {"(2, 42)", "[第 2 行] 42"},
        {"42", "[第 4 行] 42"},
        {"(1, 2, 3)", "[第 4 行] (1, 2, 3)"},
        {"1 / 0", failure("ZeroDivisionError: division by zero")},
        {"{}['key']", failure("KeyError: 'key'")},
        {"(_ for _ in ()).throw(Quiet())", failure("Quiet")},
        {"__import__('sys').exit(3)", failure("SystemExit: 3")},
    };
    for (const auto& [expr, expected] : cases) {
        SCOPED_TRACE(expr);
        RunResults r = answer(expr);
        EXPECT_EQ(errors_of(r), expected);
        EXPECT_EQ(shown(r.output), expected.empty() ? "start | before | never" : "start | before");
    }
}

// A handler run leaves the diagnostic unset and puts the same text a full run would report into
// `failure`.
TEST_F(Results, HandlerRunsGiveTheFailureAsABareText) {
    ParseResult parsed = parse("/being/\nimport " + name_ + "\nanswer 1 / 0");
    ASSERT_TRUE(parsed.ok());
    Output output;
    HandlerLists lists;
    // The lists hold a plain pointer to the output, so `output` has to outlive the handler run.
    lists.output = &output;
    lists.buttons = std::make_shared<List>();
    HandlerResult h = run_handler(*parsed.statements, std::make_shared<Dict>(), lists);
    EXPECT_FALSE(h.diagnostic);
    EXPECT_EQ(h.failure, failure("ZeroDivisionError: division by zero"));
}

// Ctrl+C reaches a library that never returns by itself.
TEST_F(Results, InterruptStopsALibraryLoopingInPython) {
    // The run and the user thread share this flag through a pointer in the control, hence the
    // atomic, which must live until both are done.
    std::atomic<bool> interrupt{false};
    RunControl control;
    control.interrupt = &interrupt;
    // The delay lets the run get into the library's loop before the flag is set.
    std::thread user([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        interrupt = true;
    });
    const auto start = std::chrono::steady_clock::now();
    // int() returns 0 and never the sentinel 1, so the iterator has no end and sum cannot return
    // by itself.
    RunResults r = run_vok(
        "/being/\nimport " + name_ + "\nprint(\"start\")\nanswer sum(1 for _ in iter(int, 1))",
        nullptr, control);
    user.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // An interrupt is reported without a line number and without the runtime error prefix.
    EXPECT_EQ(errors_of(r), "用户中断 (Ctrl+C)");
    // Output appended before the interrupt is kept.
    EXPECT_EQ(shown(r.output), "start | before");
    // The interrupt was spent on that call: the next run's Python code runs undisturbed.
    EXPECT_EQ(errors_of(answer("None")), "");
}

}  // namespace
}  // namespace vok::testing
