#include "ui/line_cut.h"

namespace vok::ui {

namespace {

bool continues_a_character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::string too_long_note(std::size_t chars, std::size_t limit) {
    return "…（这一行太长了，共 " + std::to_string(chars) + " 个字，这里只显示前 " +
           std::to_string(limit) + " 个）";
}

}  // namespace

std::string shown_line(std::string_view utf8, std::size_t limit) {
    // A line of no more bytes than the limit has no more characters either.
    if (utf8.size() <= limit) return std::string(utf8);
    std::size_t chars = 0;
    std::size_t cut = utf8.size();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (continues_a_character(utf8[i])) continue;
        if (chars == limit) cut = i;
        ++chars;
    }
    if (chars <= limit) return std::string(utf8);
    return std::string(utf8.substr(0, cut)) + too_long_note(chars, limit);
}

}  // namespace vok::ui
