/*
 * Checks the removal of inline comments from one source line. Comments are either enclosed in a
 * pair of ^ signs or run from a left arrow to the end of the line, and quotes shelter both.
 */
#include "parser/comments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vok {
namespace {

struct StripCase {
    std::string line;
    std::string expected;
};

TEST(CommentStrip, QuotesDecideWhatIsAComment) {
    // A ^ outside quotes pairs with the next ^, whatever lies between, even quotes. In "a = 2^3
    // ^note" the pair encloses "3 ", leaving "a = 2note", while a lone ^ stays. An arrow inside
    // such a pair goes with it and does not cut the line.
    const std::vector<StripCase> cases = {
        {"print(\"Hi\")", "print(\"Hi\")"},
        {"print(\"a\") ^note^", "print(\"a\")"},
        {"a = 1 ^one^ + 2", "a = 1  + 2"},
        {"^only a note^", ""},
        {"print(\"^\") ^note^", "print(\"^\")"},
        {"print('^x^')", "print('^x^')"},
        // An open quote runs to the end of the line and shelters everything after it.
        {"x = it's ^note^", "x = it's ^note^"},
        {"print(\"a\" ^ \"b\") ^c^", "print(\"a\" c^"},
        {"a = 2^3", "a = 2^3"},
        {"a = 2^3 ^note", "a = 2note"},
        {"a = ^x^^y^1", "a = 1"},
        {"print(\"a\") \xE2\x86\x90 prints a", "print(\"a\")"},
        {"print(\"a\xE2\x86\x90"
         "b\")",
         "print(\"a\xE2\x86\x90"
         "b\")"},
        {"print(\"a\") ^\xE2\x86\x90^ b", "print(\"a\")  b"},
        {"\xE2\x86\x90 all gone", ""},
        {"\"it's\" ^x^", "\"it's\""},
        {"'say \"hi\"' ^x^", "'say \"hi\"'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(_strip_inline_comments(c.line), c.expected);
    }
}

TEST(CommentStrip, KeepsLeadingAndDropsTrailingWhiteSpace) {
    // Indentation has to survive, while trailing space goes even when removing a comment exposed
    // it. Spaces inside quotes stay.
    EXPECT_EQ(_strip_inline_comments("    print(1)   "), "    print(1)");
    EXPECT_EQ(_strip_inline_comments("\tprint(1) ^x^\r"), "\tprint(1)");
    EXPECT_EQ(_strip_inline_comments("print(1)\xE3\x80\x80"), "print(1)");  // ideographic space
    EXPECT_EQ(_strip_inline_comments("print(\"a  \"  "), "print(\"a  \"");
}

TEST(CommentStrip, OldSlashesAndHashesAreNoComments) {
    EXPECT_EQ(_strip_inline_comments("// old"), "// old");
    EXPECT_EQ(_strip_inline_comments("print(1)#print(2)"), "print(1)#print(2)");
}

}  // namespace
}  // namespace vok
