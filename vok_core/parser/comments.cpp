/*
 * Removes comments from a line before it is parsed and rejects lines in the old comment style. The
 * view version returns either a part of the input or a view of the caller's scratch buffer, so
 * both must outlive the result; the string version wraps it and returns an owned copy.
 */
#include "parser/comments.h"

#include "model/messages.h"
#include "model/text.h"

namespace vok {

namespace {
constexpr std::string_view ARROW = "\xE2\x86\x90";  // ← U+2190
}

std::string _strip_inline_comments(std::string_view line) {
    std::string scratch;
    const std::string_view stripped = strip_inline_comments(line, scratch);
    // Equal data pointers mean the result lies in scratch, which can then be moved instead of
    // copied.
    return stripped.data() == scratch.data() ? std::move(scratch) : std::string(stripped);
}

std::string_view strip_inline_comments(std::string_view line, std::string& scratch) {
    // Most lines hold no comment mark at all: nothing to walk.
    if (line.find('^') == std::string_view::npos && line.find(ARROW) == std::string_view::npos)
        return text::rstrip(line);
    std::string& out = scratch;
    out.clear();
    out.reserve(line.size());
    char quote = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Inside quotes everything is copied, so comment marks survive there. An unclosed quote
        // lasts to the end of the line.
        if (quote) {
            out += c;
            if (c == quote) quote = 0;
            ++i;
        } else if (c == '"' || c == '\'') {
            quote = c;
            out += c;
            ++i;
        } else if (line.substr(i).starts_with(ARROW)) {
            break;
        } else if (c == '^') {
            // A `^` with a later `^` opens a comment through that one, whatever lies between.
            const std::size_t close = line.find('^', i + 1);
            if (close == std::string_view::npos) {
                out += c;
                ++i;
            } else {
                i = close + 1;
            }
        } else {
            out += c;
            ++i;
        }
    }
    // Trimmed last, since dropping a comment can bare white space: `x ^c^` leaves `x` and a space.
    out.resize(text::rstrip(out).size());
    return out;
}

RowResult parse_old_comment_line(const LineInput& in, ParseState&) {
    if (!in.text.starts_with("//")) return RowResult::pass();
    return RowResult::fault(msg::old_comment(in.text));
}

}  // namespace vok
