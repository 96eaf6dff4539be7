// One answer to an input statement, read from a text stream.
//
// A console host reads answers from standard input, which may be a file or a pipe whose line
// never ends (`< /dev/zero`) or a huge text pasted at once. An answer is held whole in memory as
// a VOK text, so reading stops after MAX_ANSWER_BYTES: a typed or pasted answer is far shorter,
// and a loop of ten thousand inputs that keeps every answer still fits in memory. The rest of a
// cut line stays unread and answers the next input, so a run fed an endless line goes on and
// ends instead of reading forever.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace vok {

inline constexpr std::size_t MAX_ANSWER_BYTES = std::size_t{1} << 20;  // 1 MiB

struct AnswerLine {
    std::string text;    // without its line end (LF or CR LF)
    bool ended = false;  // nothing was left to read, or the read failed
    bool cut = false;    // the line ran on past MAX_ANSWER_BYTES; its rest is still unread
};

// Reads one line, cutting it before a character that would take it past MAX_ANSWER_BYTES.
AnswerLine read_answer_line(std::istream& in);

// What the user is told when an answer was cut.
std::string answer_cut_notice();

}  // namespace vok
