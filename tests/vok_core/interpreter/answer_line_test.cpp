// Answers read from a stream: one line each, cut when a line runs on.
#include <gtest/gtest.h>

#include <sstream>

#include "vok/answer_line.h"

namespace vok {
namespace {

struct AnswerCase {
    std::string name;
    std::string input;
    std::vector<std::string> answers;  // read one after another
    std::vector<bool> cut;
};

TEST(AnswerLine, LinesAreReadAndOverlongOnesCutBetweenCharacters) {
    const std::string max(MAX_ANSWER_BYTES, 'x');
    const std::string short_of_max(MAX_ANSWER_BYTES - 1, 'x');
    const std::vector<AnswerCase> cases = {
        {"line ends", "a\nb\r\nc", {"a", "b", "c"}, {false, false, false}},
        {"empty line", "\n", {""}, {false}},
        {"exactly the limit", max + "\nz\n", {max, "z"}, {false, false}},
        {"one byte over", max + "yz\n", {max, "yz"}, {true, false}},
        // A two-byte character that starts at the last byte stays whole.
        {"character at the edge", short_of_max + "éé\n", {short_of_max + "é", "é"}, {true, false}},
        {"no line end at all", max + max, {max, max}, {true, false}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            const AnswerLine answer = read_answer_line(in);
            EXPECT_FALSE(answer.ended);
            EXPECT_EQ(answer.text.size(), c.answers[i].size());
            EXPECT_TRUE(answer.text == c.answers[i]);
            EXPECT_EQ(answer.cut, c.cut[i]);
        }
        EXPECT_TRUE(read_answer_line(in).ended);
    }
}

TEST(AnswerLine, TheNoticeNamesTheLimit) {
    EXPECT_EQ(answer_cut_notice(),
              "输入的这一行太长了：只取了前 1 MiB（1048576 字节）作为回答，这一行剩下的部分留给下"
              "一次 input");
}

}  // namespace
}  // namespace vok
