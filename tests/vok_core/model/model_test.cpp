// The language's vocabulary: statements, names, colours, version history, defaults.
#include <gtest/gtest.h>

#include "vok/vok.h"

namespace vok {
namespace {

TEST(Model, StatementListsAreOwnUnlessGiven) {
    NodePtr a = Node::make(StmtKind::IF, 3, {{"condition", Value("x")}});
    NodePtr b = Node::make(StmtKind::IF, 4);
    a->open_body().push_back(Node::make(StmtKind::ELSE, 5));
    EXPECT_EQ(a->body()->size(), 1u);
    EXPECT_TRUE(a->else_body()->empty());
    EXPECT_TRUE(b->body()->empty());
    EXPECT_TRUE(b->else_body()->empty());
    b->open_else_body().push_back(Node::make(StmtKind::ELSE, 6));
    EXPECT_TRUE(a->else_body()->empty()) << "the empty list a statement shows is never changed";
    NodePtr c = Node::make(StmtKind::IF, 7);
    c->set_body(a->else_body());  // the shared empty list, handed on
    c->open_body().push_back(Node::make(StmtKind::ELSE, 8));
    EXPECT_TRUE(a->else_body()->empty());

    auto shared = new_node_list();
    NodePtr multi = Node::make(StmtKind::MULTI, 6, {{"body", Value(shared)}});
    shared->push_back(Node::make(StmtKind::PRINT, 6, {{"text", Value("hi")}}));
    EXPECT_EQ(multi->body(), shared);
    EXPECT_EQ(multi->body()->size(), 1u);
    EXPECT_FALSE(multi->has("body"));
}

TEST(Model, FieldsAndKinds) {
    NodePtr n = Node::make(StmtKind::PRINT_C, 2, {{"text", Value("Hi")}, {"color", Value(31)}});
    EXPECT_EQ(n->type(), "PRINT_C");
    EXPECT_EQ(n->debug_form(), "Node<PRINT_C>");
    EXPECT_EQ(n->get("color").as_small(), 31);
    EXPECT_EQ(n->get("missing", Value(7)).as_small(), 7);
    EXPECT_EQ(n->fields().keys(), (std::vector<std::string>{"text", "color"}));
    EXPECT_EQ(kind_from_name("STR_SETAT"), StmtKind::STR_SETAT);
    EXPECT_EQ(kind_from_name("MY_LIB_THING"), StmtKind::library);
    Node lib("MY_LIB_THING", 9);
    EXPECT_EQ(lib.type(), "MY_LIB_THING");
    EXPECT_EQ(lib.kind(), StmtKind::library);
}

TEST(Model, DeepStatementTreesAreFreedWithoutRecursion) {
    NodePtr root = Node::make(StmtKind::IF, 1);
    Node* tip = root.get();
    for (int i = 0; i < 200000; ++i) {
        NodePtr child = Node::make(StmtKind::IF, i + 2);
        Node* next = child.get();
        tip->open_body().push_back(std::move(child));
        tip = next;
    }
    root.reset();  // must not overflow the stack
    SUCCEED();
}

TEST(Model, ReservedNames) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"X", "'X' 是坐标保留字：只能读按钮坐标（如 x(球)），不能当变量名"},
        {"xy", "'xy' 是坐标保留字：只能读按钮坐标（如 x(球)），不能当变量名"},
        {"Print", "'Print' 是 VOK 关键词，不能当变量名"},
        {"RETURN", "'RETURN' 是 VOK 关键词，不能当变量名"},
        {"printer", std::nullopt},
        {"xs", std::nullopt},
        {"_x", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(_name_reserved(name), expected) << name;
    EXPECT_TRUE(is_name("_a1"));
    EXPECT_FALSE(is_name("1a"));
    EXPECT_FALSE(is_name("名字"));
}

TEST(Model, ClampAndColours) {
    EXPECT_EQ(_clamp(300, X_MIN, X_MAX), 240);
    EXPECT_EQ(_clamp(-999, Y_MIN, Y_MAX), -180);
    EXPECT_EQ(_clamp(17, X_MIN, X_MAX), 17);
    EXPECT_EQ(Color::apply("hi", 31), "\x1b[31mhi\x1b[0m");
    EXPECT_EQ(Color::apply("hi", 38), "hi");
    EXPECT_EQ(Color::apply("hi", std::nullopt), "hi");
    EXPECT_EQ(Color::MAP[7], "\x1b[37m");
    EXPECT_EQ(Color::END, "\x1b[0m");
}

TEST(Model, VersionHistoryAndDefaults) {
    EXPECT_EQ(VOK_VERSION, "1.1");
    EXPECT_TRUE(CHANGELOG.front().starts_with("1.1      2026/8/9      新增命令族"));
    EXPECT_TRUE(CHANGELOG.back().starts_with("0.1      2026/8/1      首个版本"));
    const char* versions[] = {"1.1", "1.0", "0.9", "0.8", "0.7", "0.6",
                              "0.5", "0.4", "0.3", "0.2", "0.1"};
    for (std::size_t i = 0; i < CHANGELOG.size(); ++i) {
        const std::string_view entry = CHANGELOG[i];
        const auto first_gap = entry.find("      ");
        const auto second_gap = entry.find("      ", first_gap + 6);
        EXPECT_EQ(entry.substr(0, first_gap), versions[i]);
        EXPECT_TRUE(entry.substr(first_gap + 6, second_gap - first_gap - 6).starts_with("2026/8/"));
        EXPECT_NE(entry[second_gap + 6], ' ') << entry;
    }
    EXPECT_EQ(BUTTON_DEFAULTS().keys(),
              (std::vector<std::string>{"name", "text", "text_kind", "x", "y", "color", "image",
                                        "hidden", "clickable"}));
    EXPECT_EQ(BUTTON_DEFAULTS().get("color").as_small(), 32);
    EXPECT_TRUE(BUTTON_DEFAULTS().get("image").is_none());
}

TEST(Model, MessagesAndTheirDisplay) {
    EXPECT_EQ(compose(ERR_SYNTAX, "else 没有对应的 if"),
              "Syntax noise detected. 检测到语法噪音（多余的符号）。 else 没有对应的 if");
    EXPECT_EQ(display_form({7, "m"}), "[第 7 行] m");
    EXPECT_EQ(display_form({-1, "m"}), "m");
    EXPECT_EQ(display_form({0, "m"}), "m");
}

}  // namespace
}  // namespace vok
