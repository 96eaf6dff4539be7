// Statements of built-in kinds that a library makes: the built-in rules run them, and fields
// those rules cannot read end the run with a message naming the library, never a crash.
#include "library_fixture.h"

namespace vok::testing {
namespace {

using BuiltInKinds = LibraryTest;

// A library that answers each line named here with the statement written beside it.
std::string library_of(const std::string& statements) {
    return "STATEMENTS = {\n" + statements +
           "}\n"
           "def parse_line(text, line, sm_imported):\n"
           "    return STATEMENTS.get(text), None\n";
}

struct FieldCase {
    std::string line;       // the program's line, which the library claims
    std::string statement;  // what the library makes of it, in Python
    std::string output;
    std::string error;  // after "[第 3 行] 语法库 NAME 给出的 "
};

TEST_F(BuiltInKinds, FieldsTheRuleCannotReadNameTheLibraryAndTheField) {
    const std::vector<FieldCase> cases = {
        {"fine", "{'type': 'PRINT', 'text': 'ok'}", "ok", ""},
        {"no_text", "{'type': 'PRINT'}", "", "PRINT 语句缺少字段 text"},
        {"list_text", "{'type': 'PRINT', 'text': [1]}", "", "PRINT 语句里，字段 text 应该是文字"},
        {"bad_piece", "{'type': 'PRINT', 'concat': [{'lit': 1}]}", "",
         "PRINT 语句里，字段 concat 应该是由 {'lit': 文字} 或 {'ref': 变量名} 组成的列表"},
        {"list_x", "{'type': 'BUTTON', 'name': 'b', 'x': [1]}", "",
         "BUTTON 语句里，字段 x 应该是数字"},
        {"no_name", "{'type': 'BUTTON', 'text': 'B'}", "", "BUTTON 语句缺少字段 name"},
        {"number_name", "{'type': 'ASSIGN', 'name': 5, 'value': '1'}", "",
         "ASSIGN 语句里，字段 name 应该是文字"},
        {"no_count", "{'type': 'FOR_N'}", "", "FOR_N 语句缺少字段 count"},
        {"text_wait", "{'type': 'WAIT', 'seconds': 'soon'}", "",
         "WAIT 语句里，字段 seconds 应该是数字"},
        {"no_target", "{'type': 'HIDE'}", "", "HIDE 语句缺少字段 target"},
        // Kinds that share their rule with another share its needs.
        {"item_no_name", "{'type': 'ITEM', 'text': 'I'}", "", "ITEM 语句缺少字段 name"},
        {"list_colour_text", "{'type': 'PRINT_C', 'text': [1], 'color': 31}", "",
         "PRINT_C 语句里，字段 text 应该是文字"},
        {"no_colour", "{'type': 'PRINT_C', 'text': 'c'}", "", "PRINT_C 语句缺少字段 color"},
        {"show_no_target", "{'type': 'SHOW'}", "", "SHOW 语句缺少字段 target"},
    };
    const std::string name = unique_name("fields");
    std::string statements;
    for (const FieldCase& c : cases)
        statements += "    '" + c.line + "': " + c.statement + ",\n";
    write_library(name, library_of(statements));
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string program = "/being/\nimport " + name + "\n" + c.line + "\nprint(\"end\")";
        const ParseResult parsed = parse(program);
        ASSERT_TRUE(parsed.ok()) << errors_of(parsed.errors);
        // The statement keeps the kind the library wrote.
        EXPECT_EQ(parsed.statements->at(1)->type(),
                  c.statement.substr(10, c.statement.find('\'', 10) - 10));
        const RunResults r = run_vok(program);
        if (c.error.empty()) {
            EXPECT_EQ(errors_of(r), "");
            EXPECT_EQ(shown(r.output), c.output + " | end");
        } else {
            EXPECT_EQ(errors_of(r), "[第 3 行] 语法库 " + name + " 给出的 " + c.error);
            EXPECT_EQ(shown(r.output), c.output);
        }
    }
}

// As the parser puts a written button beyond the stage on its edge.
TEST_F(BuiltInKinds, ALibrarysButtonsStandOnTheStage) {
    const std::string name = unique_name("far");
    write_library(
        name, library_of("    'far': {'type': 'BUTTON', 'name': 'a', 'x': 9999, 'y': -9999},\n"
                         "    'huge': {'type': 'ITEM', 'name': 'b', 'x': -10**30, "
                         "'y': 1e300},\n"
                         "    'near': {'type': 'BUTTON', 'name': 'c', 'x': 12.9, 'y': '-7'},\n"));
    const RunResults r = run_vok("/being/\nimport " + name + "\nfar\nhuge\nnear");
    ASSERT_EQ(errors_of(r), "");
    ASSERT_EQ(r.buttons->size(), 3u);
    const auto at = [&](std::size_t i, const char* axis) {
        return r.buttons->at(i).dict().get(axis).as_small();
    };
    EXPECT_EQ(at(0, "x"), X_MAX);
    EXPECT_EQ(at(0, "y"), Y_MIN);
    EXPECT_EQ(at(1, "x"), X_MIN);
    EXPECT_EQ(at(1, "y"), Y_MAX);
    EXPECT_EQ(at(2, "x"), 12);
    EXPECT_EQ(at(2, "y"), -7);
}

}  // namespace
}  // namespace vok::testing
