// The texts of a parse's statement fields, kept in one store shared by every one of them: they
// live as long as any of them does, and one is changed in place only by the holder of the last.
#include "parser/text_store.h"

#include <gtest/gtest.h>

#include <string>

#include "vok/node.h"
#include "vok/parser.h"

namespace vok {
namespace {

const char* const PROGRAM =
    "/being/\n"
    "abc = 1\n"
    "print(\"你好 x\" and abc)\n"
    "for(3):\n"
    "    print(\"在循环里\")\n";

// Texts of the program's statements: a field, a field of a nested record, one in a body.
struct Taken {
    Value name, part, inner;
};

Taken take_texts() {
    const ParseResult parsed = parse(PROGRAM);
    EXPECT_TRUE(parsed.ok());
    const NodeList& top = *parsed.statements;
    return {top.at(0)->get("name"), top.at(1)->get("concat").list().at(0).dict().get("lit"),
            top.at(2)->body()->at(0)->get("text")};
}

TEST(TextStore, FieldTextsOutliveTheirTreeAndChangeInPlaceOnlyWhenAlone) {
    Taken texts = take_texts();  // the tree is gone: only these three hold the store
    EXPECT_EQ(texts.name.text(), "abc");
    EXPECT_EQ(texts.part.text(), "你好 x");
    EXPECT_EQ(texts.part.characters(), 4u);
    EXPECT_EQ(texts.part.character_offset(3), 7u);
    EXPECT_EQ(texts.inner.text(), "在循环里");
    EXPECT_EQ(texts.name.unique_text(), nullptr) << "two other texts share its store";
    texts.part = Value();
    texts.inner = Value();
    std::string* alone = texts.name.unique_text();
    ASSERT_NE(alone, nullptr);
    alone->append("d");
    EXPECT_EQ(texts.name.text(), "abcd");
}

TEST(TextStore, ACopyOfAFieldTextChangesApartFromTheStatement) {
    const ParseResult parsed = parse(PROGRAM);
    ASSERT_TRUE(parsed.ok());
    const NodePtr& assign = parsed.statements->at(0);
    Value copy = assign->get("name");
    EXPECT_EQ(copy.unique_text(), nullptr);
    copy = Value(copy.text() + "!");
    EXPECT_EQ(copy.text(), "abc!");
    EXPECT_EQ(assign->get("name").text(), "abc");
}

TEST(TextStore, ScopesNestAndTheOuterStoreComesBack) {
    EXPECT_EQ(TextStore::current(), nullptr);
    EXPECT_EQ(kept_text("x").text(), "x");  // outside a parse: a text of its own
    {
        const TextStoreScope outer;
        const auto* outer_store = TextStore::current().get();
        ASSERT_NE(outer_store, nullptr);
        {
            const TextStoreScope inner;
            EXPECT_NE(TextStore::current().get(), outer_store);
        }
        EXPECT_EQ(TextStore::current().get(), outer_store);
    }
    EXPECT_EQ(TextStore::current(), nullptr);
}

}  // namespace
}  // namespace vok
