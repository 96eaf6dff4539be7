#include "vok/answer_line.h"

#include "model/messages.h"

namespace vok {

namespace {

bool continues_a_character(int byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

AnswerLine read_answer_line(std::istream& in) {
    AnswerLine answer;
    if (!in.good()) in.clear();  // an earlier end or interrupted read is not this answer's
    std::streambuf& buffer = *in.rdbuf();
    using Traits = std::char_traits<char>;
    bool read_any = false;
    for (;;) {
        const int c = buffer.sgetc();
        if (c == Traits::eof()) {
            answer.ended = !read_any;
            break;
        }
        read_any = true;
        if (c == '\n') {
            buffer.sbumpc();
            break;
        }
        // Cut between characters, so the answer keeps whole ones; bytes that are no character
        // at all are cut a few bytes later.
        const std::size_t size = answer.text.size();
        if (size >= MAX_ANSWER_BYTES &&
            (!continues_a_character(c) || size >= MAX_ANSWER_BYTES + 3)) {
            answer.cut = true;
            break;
        }
        answer.text.push_back(static_cast<char>(c));
        buffer.sbumpc();
    }
    if (!answer.cut && !answer.text.empty() && answer.text.back() == '\r') answer.text.pop_back();
    return answer;
}

std::string answer_cut_notice() {
    return msg::answer_cut(MAX_ANSWER_BYTES);
}

}  // namespace vok
