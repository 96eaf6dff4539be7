// The passes after the line loop that concern buttons and items: the name checks, touch
// binding and the order of hide and show. The lines that declare buttons, hide, show and touch
// are fed here as ready line entries, one statement per source line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse_dump.h"
#include "parser/block_tree.h"
#include "vok/diagnostic.h"

namespace vok {
namespace {

using test::diag;
using test::dump;
using test::errors;
using Lines = std::vector<std::string>;

// These helpers fill in just the fields that the checks and the expected dumps use, so a button
// entry is a name and a line.
NodePtr button(int line, std::string_view name) {
    return Node::make(StmtKind::BUTTON, line, {{"name", Value(name)}});
}
NodePtr item(int line, std::string_view name) {
    return Node::make(StmtKind::ITEM, line, {{"name", Value(name)}});
}
NodePtr hide(int line, std::string_view target) {
    return Node::make(StmtKind::HIDE, line, {{"target", Value(target)}});
}
NodePtr show(int line, std::string_view target) {
    return Node::make(StmtKind::SHOW, line, {{"target", Value(target)}});
}
NodePtr print(int line, std::string_view text) {
    return Node::make(StmtKind::PRINT, line, {{"text", Value(text)}});
}
NodePtr assign(int line, std::string_view name) {
    // The value is the same in each assignment, since the name checks look at who owns a name and
    // on which line, not at what is assigned.
    return Node::make(StmtKind::ASSIGN, line, {{"name", Value(name)}, {"value", Value("1")}});
}
NodePtr if_head(int line) {
    return Node::make(StmtKind::IF, line, {{"condition", Value("a")}});
}
NodePtr else_head(int line) {
    return Node::make(StmtKind::ELSE, line);
}
// The body is a single print on the touch line itself. Its text tells two touches of the same
// button apart in a dump, as with "early" and "late" below.
NodePtr touch(int line, std::string_view target, std::string_view text) {
    auto body = new_node_list();
    body->push_back(print(line, text));
    return Node::make(StmtKind::TOUCH, line, {{"target", Value(target)}, {"body", Value(body)}});
}
// The joined statements end up inside one MULTI node, so the flat list sees one entry where the
// source line held several statements.
NodePtr multi(int line, std::vector<NodePtr> statements) {
    auto body = std::make_shared<NodeList>(std::move(statements));
    return Node::make(StmtKind::MULTI, line, {{"body", Value(body)}});
}

// An entry at `indent` columns for the statement, on the statement's own line.
LineEntry at(int indent, NodePtr node) {
    // The line is read before the move. Braces evaluate their values left to right, so calling
    // node->line() inside them would go through a pointer that has already been emptied.
    const int line = node->line();
    return {indent, std::move(node), line};
}

// What the parser does with the entries of a program whose lines all parsed.
ParseResult finish(std::vector<LineEntry> flat) {
    NameTables names;
    std::vector<Diagnostic> faults;
    check_names(flat, names, faults);
    check_hide_show_targets(flat, names, faults);
    if (!faults.empty()) return sorted_failure(std::move(faults));
    return build_program(flat, names);
}

std::string duplicate(std::string_view name, int first) {
    return compose(ERR_DOPPELGANGER, "按钮名 '" + std::string(name) + "' 重复（已在第 " +
                                         std::to_string(first) + " 行声明），请换一个名字");
}

TEST(ParseNames, ButtonsAndVariablesDoNotShareNames) {
    EXPECT_EQ(errors(finish({at(0, button(2, "b")), at(0, button(3, "b")), at(0, assign(4, "b")),
                             at(0, item(5, "b"))})),
              Lines{diag(3, duplicate("b", 2))});
    // Items and buttons draw on one set of names, and the message uses the word for button in both
    // cases.
    EXPECT_EQ(errors(finish({at(0, item(2, "p")), at(0, button(3, "p"))})),
              Lines{diag(3, duplicate("p", 2))});
    EXPECT_EQ(errors(finish({at(0, assign(2, "b")), at(0, assign(3, "b")), at(0, button(4, "b")),
                             at(0, button(5, "b"))})),
              Lines{diag(4,
                         "Doppelganger detected. 检测到二重身（重名了）。 按钮名 'b' "
                         "和变量名冲突（变量 b 已在第 2 行定义），请换一个名字")});
    // The two names clash in opposite directions. Whichever line comes later is at fault, and the
    // wording says whether a button or a variable held the name first.
    EXPECT_EQ(errors(finish({at(0, button(2, "b")), at(4, print(3, "x")), at(0, assign(4, "a")),
                             at(0, assign(5, "b")), at(0, assign(6, "b")), at(0, button(7, "a"))})),
              (Lines{diag(5, compose(ERR_DOPPELGANGER,
                                     "变量名 'b' 和按钮名冲突（按钮 b 已在第 2 "
                                     "行声明），请换一个名字")),
                     diag(7, compose(ERR_DOPPELGANGER,
                                     "按钮名 'a' 和变量名冲突（变量 a 已在第 4 "
                                     "行定义），请换一个名字"))}));
}

TEST(ParseNames, OnlyEntriesCount) {
    // An assignment inside a joined line is no variable of the check; one indented under an if is.
    EXPECT_TRUE(
        finish({at(0, multi(2, {assign(2, "b"), print(2, "x")})), at(0, button(3, "b"))}).ok());
    EXPECT_EQ(errors(finish({at(0, if_head(2)), at(4, assign(3, "b")), at(0, button(4, "b"))})),
              Lines{diag(4, compose(ERR_DOPPELGANGER,
                                    "按钮名 'b' 和变量名冲突（变量 b 已在第 3 "
                                    "行定义），请换一个名字"))});
}

TEST(ParseNames, HideAndShowNeedADeclaredTarget) {
    EXPECT_EQ(errors(finish({at(0, assign(2, "v")), at(0, hide(3, "v")), at(0, show(4, "q")),
                             at(0, button(5, "b")), at(0, hide(6, "b"))})),
              (Lines{diag(3, compose(ERR_ENTITY,
                                     "找不到名为 'v' 的东西，无法隐藏（/h/ "
                                     "只能隐藏已声明的按钮）")),
                     diag(4, compose(ERR_GHOST,
                                     "找不到名为 'q' 的东西，无法显示（/L/ "
                                     "只能显示已声明的按钮）"))}));
    // Inside joined lines they are not checked.
    EXPECT_TRUE(finish({at(0, multi(2, {hide(2, "q"), show(2, "q")}))}).ok());
}

TEST(ParseButtons, ClickHandlersAndTouchBinding) {
    // The button sits inside the if body, yet touches on the top level still reach it. Of the two
    // touches the later one supplies the handler, and both remain in the tree as statements.
    const ParseResult result =
        finish({at(0, touch(2, "b", "early")), at(0, if_head(3)), at(2, button(4, "b")),
                at(4, print(5, "click")), at(2, print(6, "after")), at(0, touch(7, "b", "late"))});
    ASSERT_TRUE(result.ok()) << dump(result);
    EXPECT_EQ(
        dump(result),
        R"(TOUCH@2{target="b"}[PRINT@2{text="early"}]; IF@3{condition="a"}[BUTTON@4{name="b"})"
        R"([PRINT@5{text="click"}] touch[PRINT@7{text="late"}]; PRINT@6{text="after"}]; )"
        R"(TOUCH@7{target="b"}[PRINT@7{text="late"}])");
    // The handler is a list of its own holding the touch line's very statements.
    const Node& bound = *(*result.statements)[1]->body()->front();
    const Node& late = *result.statements->back();
    // These compare pointers, not contents. With separate lists, adding to the handler leaves the
    // touch statement's body alone, while the statements inside are shared and not copied.
    EXPECT_NE(bound.touch(), late.body());
    EXPECT_EQ(bound.touch()->front(), late.body()->front());
}

TEST(ParseButtons, AButtonIsNoHeadButStillTakesItsBody) {
    EXPECT_EQ(dump(finish({at(0, button(2, "b")), at(0, item(3, "p")), at(2, print(4, "x")),
                           at(0, print(5, "y"))})),
              R"(BUTTON@2{name="b"}; ITEM@3{name="p"}[PRINT@4{text="x"}]; PRINT@5{text="y"})");
    // An else passes over buttons to the last if.
    EXPECT_EQ(
        dump(finish({at(0, if_head(2)), at(4, print(3, "x")), at(0, button(4, "b")),
                     at(0, else_head(5)), at(4, print(6, "y"))})),
        R"(IF@2{condition="a"}[PRINT@3{text="x"}] else[PRINT@6{text="y"}]; BUTTON@4{name="b"})");
}

TEST(ParseButtons, TouchWithoutItsButton) {
    // A declared button of another name does not help: the target q has to match a declaration.
    EXPECT_EQ(errors(finish({at(0, button(2, "b")), at(0, touch(3, "q", "x"))})),
              Lines{diag(3, compose(ERR_ENTITY,
                                    "找不到名为 'q' 的东西，无法绑定触碰事件（/e/ "
                                    "要写在按钮/物品声明之后）"))});
}

TEST(ParseButtons, HideAndShowBeforeTheDeclaration) {
    // These two messages are written out in full, without compose, so the wording of the error
    // prefix is tested as well.
    const std::string early_hide =
        "Entity missing. 实体缺失（找不到这东西）。 不能提前隐藏 'b'（按钮 b 在第 3 "
        "行才声明，请把 /h/b/h/ 写到它后面）";
    const std::string early_show =
        "Ghost not found. 找不到幽灵（想显示个不存在的）。 不能提前显示 'b'（按钮 b 在第 4 "
        "行才声明，请把 /L/b/L/ 写到它后面）";
    EXPECT_EQ(errors(finish({at(0, hide(2, "b")), at(0, button(3, "b"))})),
              Lines{diag(2, early_hide)});
    EXPECT_EQ(errors(finish({at(0, if_head(2)), at(4, show(3, "b")), at(0, button(4, "b"))})),
              Lines{diag(3, early_show)});
    // Inside another button's click handler the order is not tested.
    EXPECT_TRUE(finish({at(0, button(2, "a")), at(4, hide(3, "b")), at(0, button(4, "b"))}).ok());
    // A declaration inside an if body counts from there on, also after the block.
    EXPECT_TRUE(finish({at(0, if_head(2)), at(4, button(3, "b")), at(0, show(4, "b"))}).ok());
    // Nor inside joined lines.
    EXPECT_TRUE(finish({at(0, multi(2, {hide(2, "b")})), at(0, button(3, "b"))}).ok());
}

TEST(ParseButtons, ADeclarationInsideAHandlerCountsOnlyThere) {
    EXPECT_EQ(errors(finish({at(0, button(2, "a")), at(4, button(3, "c")), at(8, hide(4, "c")),
                             at(0, hide(5, "c"))})),
              Lines{diag(5, compose(ERR_ENTITY,
                                    "不能提前隐藏 'c'（按钮 c 在第 3 "
                                    "行才声明，请把 /h/c/h/ 写到它后面）"))});
}

// An else continues the last if of its list, even past other statements: its body is
// checked where the tree holds it, right after the if's own body, so before a button
// declared in between.
TEST(ParseButtons, AnElseBodyComesWithItsIfForHideOrder) {
    EXPECT_EQ(errors(finish({at(0, if_head(2)), at(4, print(3, "x")), at(0, button(4, "b")),
                             at(0, else_head(5)), at(4, hide(6, "b"))})),
              Lines{diag(6, compose(ERR_ENTITY,
                                    "不能提前隐藏 'b'（按钮 b 在第 4 "
                                    "行才声明，请把 /h/b/h/ 写到它后面）"))});
}

// A library may name a button or aim a hide with no text: the stages read the statement then,
// as they print it, also where the tree has taken the statement from its entry.
TEST(ParseButtons, NamesThatAreNoTextAreReadFromTheStatement) {
    const NodePtr hide_seven = Node::make(StmtKind::HIDE, 2, {{"target", Value(7)}});
    const NodePtr button_seven = Node::make(StmtKind::BUTTON, 3, {{"name", Value(7)}});
    EXPECT_EQ(errors(finish({at(0, hide_seven), at(0, button_seven)})),
              Lines{diag(2, compose(ERR_ENTITY,
                                    "不能提前隐藏 '7'（按钮 7 在第 3 "
                                    "行才声明，请把 /h/7/h/ 写到它后面）"))});
    EXPECT_EQ(errors(finish({at(0, button(2, "7")), at(0, assign(3, "a")),
                             at(0, Node::make(StmtKind::BUTTON, 4, {{"name", Value(7)}}))})),
              Lines{diag(4, duplicate("7", 2))});
}

TEST(ParseButtons, AllFaultsOfTheTreeInLineOrder) {
    EXPECT_EQ(errors(finish({at(0, touch(2, "q", "x")), at(0, hide(3, "b")), at(0, else_head(4)),
                             at(4, print(5, "x")), at(0, button(6, "b"))})),
              (Lines{diag(2, compose(ERR_ENTITY,
                                     "找不到名为 'q' 的东西，无法绑定触碰事件（/e/ "
                                     "要写在按钮/物品声明之后）")),
                     diag(3, compose(ERR_ENTITY,
                                     "不能提前隐藏 'b'（按钮 b 在第 6 "
                                     "行才声明，请把 /h/b/h/ 写到它后面）")),
                     diag(4, compose(ERR_SYNTAX, "else 没有对应的 if"))}));
}

}  // namespace
}  // namespace vok
