// The language's vocabulary: statements, names, colours, version history, defaults.
#include <gtest/gtest.h>

#include "run_helpers.h"
#include "vok/vok.h"

namespace vok {
namespace {

using testing_helpers::errors_of;
using testing_helpers::shown;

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

// A statement keeps its lists and a library's kind text apart, made on first need: whatever
// comes first, the others still find their place, and the kind text stays.
TEST(Model, ListsTouchAndLibraryKindsComeInAnyOrder) {
    struct Case {
        const char* what;
        NodePtr node;
        std::string type;
        StmtKind kind;
    };
    const Case cases[] = {
        {"built-in", Node::make(StmtKind::PRINT, 1, {{"text", Value("x")}}), "PRINT",
         StmtKind::PRINT},
        {"library's own kind", std::make_shared<Node>("MY_LIB", 2), "MY_LIB", StmtKind::library},
        {"empty kind text", std::make_shared<Node>("", 3), "", StmtKind::library},
        {"library kind without a text", Node::make(StmtKind::library, 4), "LIB_NODE",
         StmtKind::library},
        {"library's, named like a built-in", Node::make_library_own("PRINT", 5, {}), "PRINT",
         StmtKind::library},
        {"given its body as a field",
         std::make_shared<Node>("IF", 6, std::vector<Field>{{"body", Value(new_node_list())}}),
         "IF", StmtKind::IF},
    };
    for (const Case& c : cases) {
        Node& node = *c.node;
        EXPECT_EQ(node.touch(), nullptr) << c.what;
        EXPECT_TRUE(node.body()->empty() && node.else_body()->empty()) << c.what;
        node.open_else_body().push_back(Node::make(StmtKind::PRINT, 10));
        auto handler = new_node_list();
        node.set_touch(handler);
        node.open_body().push_back(Node::make(StmtKind::PRINT, 11));
        node.set("late", Value(1));  // a library's field, after the statement was made
        EXPECT_EQ(node.type(), c.type) << c.what;
        EXPECT_EQ(node.kind(), c.kind) << c.what;
        EXPECT_EQ(node.body()->size(), 1u) << c.what;
        EXPECT_EQ(node.else_body()->size(), 1u) << c.what;
        EXPECT_EQ(node.touch(), handler) << c.what;
        EXPECT_EQ(node.fields().keys().back(), "late") << c.what;
    }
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

// Every reserved word that reaches the assignment form is refused as its target, whatever its
// case; `def` and `import` lines are read as calls and imports before that.
TEST(Model, ReservedNamesCannotBeAssigned) {
    const std::string coordinate = "' 是坐标保留字：只能读按钮坐标（如 x(球)），不能当变量名";
    const std::string keyword = "' 是 VOK 关键词，不能当变量名";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x", coordinate},  {"Y", coordinate},   {"xY", coordinate}, {"if", keyword},
        {"die", keyword},   {"For", keyword},    {"key", keyword},   {"else", keyword},
        {"open", keyword},  {"WAIT", keyword},   {"break", keyword}, {"input", keyword},
        {"print", keyword}, {"return", keyword},
    };
    for (const auto& [name, message] : cases) {
        const RunResults r = run_vok("/being/\n" + name + " = 1");
        ASSERT_EQ(r.errors.size(), 1u) << name;
        EXPECT_EQ(
            display_form(r.errors[0]),
            "[第 2 行] Syntax noise detected. 检测到语法噪音（多余的符号）。 '" + name + message);
    }
    for (const std::string name : {"printer", "xs", "_x", "if_"})
        EXPECT_TRUE(run_vok("/being/\n" + name + " = 1").errors.empty()) << name;
}

TEST(Model, ClampAndColours) {
    EXPECT_EQ(_clamp(300, X_MIN, X_MAX), 240);
    EXPECT_EQ(_clamp(-999, Y_MIN, Y_MAX), -180);
    EXPECT_EQ(_clamp(17, X_MIN, X_MAX), 17);
    // Each code 30..37 wraps the text in its own terminal sequence and the reset.
    for (int code = 30; code <= 37; ++code)
        EXPECT_EQ(Color::apply("hi", code), "\x1b[" + std::to_string(code) + "mhi\x1b[0m");
    for (const std::optional<int> other : {std::optional<int>(29), std::optional<int>(38),
                                           std::optional<int>(0), std::optional<int>()})
        EXPECT_EQ(Color::apply("hi", other), "hi");
}

// Programs see the version as the text `ver`, which also reads as a number.
TEST(Model, EveryRunKnowsTheVersion) {
    const RunResults r = run_vok(
        "/being/\nprint(ver)\nif ver=1.1:\n    print(\"yes\")\nif ver=\"1.1\":\n    "
        "print(\"text\")");
    EXPECT_EQ(errors_of(r), "");
    EXPECT_EQ(shown(r.output), "1.1 | yes | text");
}

// Version, six spaces, year/month/day, six spaces, description; newest first, starting with
// the version every run reports.
TEST(Model, VersionHistoryNewestFirst) {
    std::string previous_version, previous_date;
    for (const std::string_view entry : CHANGELOG) {
        SCOPED_TRACE(entry);
        const auto first_gap = entry.find("      ");
        const auto second_gap = entry.find("      ", first_gap + 6);
        ASSERT_NE(second_gap, std::string_view::npos);
        const std::string version(entry.substr(0, first_gap));
        const std::string date(entry.substr(first_gap + 6, second_gap - first_gap - 6));
        EXPECT_NE(entry[second_gap + 6], ' ');
        ASSERT_TRUE(date.starts_with("2026/8/")) << date;
        if (previous_version.empty()) {
            EXPECT_EQ(version, VOK_VERSION);
        } else {
            EXPECT_LT(version, previous_version);  // one digit each side of the point
            EXPECT_LE(std::stoi(date.substr(7)), std::stoi(previous_date.substr(7)));
        }
        previous_version = version;
        previous_date = date;
    }
    EXPECT_EQ(previous_version, "0.1");
}

// A record in the order hosts read it, each value in its printed form.
std::string record_of(const Value& button) {
    std::string out;
    button.dict().for_each([&](const std::string& key, const Value& value) {
        if (key == "body" || key == "touch") return;  // handlers, not attributes
        out += (out.empty() ? "" : " ") + key + "=" + printed_form(value);
    });
    return out;
}

// What a declaration leaves unsaid, its run-time record fills in with the defaults: colour 32,
// no picture, shown, clickable unless it is an item. The old `按钮` line sets neither `hidden`
// nor `clickable` itself.
TEST(Model, ButtonsWithoutAttributesGetTheDefaultRecord) {
    const RunResults r = run_vok(
        "/being/\n/bot/ok/txt/\"Go\"\n/p/box/txt/\"B\"\n按钮 old \"Hi\" x=1 "
        "y=2\n/bot/blank/txt//x=0/"
        "y=0");
    ASSERT_EQ(errors_of(r), "");
    ASSERT_EQ(r.buttons->size(), 4u);
    const std::string rest = " color=32 image=None hidden=False clickable=";
    EXPECT_EQ(record_of(r.buttons->at(0)), "name=ok text=Go text_kind=lit x=0 y=0" + rest + "True");
    EXPECT_EQ(record_of(r.buttons->at(1)),
              "name=box text=B text_kind=lit x=0 y=0" + rest + "False");
    EXPECT_EQ(record_of(r.buttons->at(2)),
              "name=old text=Hi text_kind=lit x=1 y=2" + rest + "True");
    EXPECT_EQ(record_of(r.buttons->at(3)),
              "name=blank text= text_kind=lit x=0 y=0" + rest + "True");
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
