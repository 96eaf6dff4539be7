// Reading a line of printable ASCII by hand.
//
// Most lines hold nothing but printable ASCII. On such a line a form's pattern is simple to
// follow by hand: its white space (`\s`) can only be the space, its digits (`\d`) only `0`-`9`,
// and its `.` any character, since there is no line feed. The forms read the most often read
// such lines with a PlainCursor, step by step as their pattern would, and give every other line
// (and the odd corner where the pattern would have to give back what it took) to the pattern,
// so both ways read the same.
#pragma once

#include <cstddef>
#include <string_view>

namespace vok {

// Whether every byte is printable ASCII (a space up to `~`).
inline bool is_plain(std::string_view text) {
    for (const char c : text)
        if (c < ' ' || c > '~') return false;
    return true;
}

// A place in a text of printable ASCII, moving forward as the parts of a pattern match.
class PlainCursor {
  public:
    explicit PlainCursor(std::string_view text) : text_(text) {}

    bool done() const { return at_ == text_.size(); }
    std::size_t at() const { return at_; }
    void back_to(std::size_t at) { at_ = at; }
    char peek() const { return done() ? '\0' : text_[at_]; }

    // A literal character or word.
    bool take(char c) {
        if (peek() != c) return false;
        ++at_;
        return true;
    }
    bool take(std::string_view word) {
        if (!text_.substr(at_).starts_with(word)) return false;
        at_ += word.size();
        return true;
    }
    // `word\s*\(\s*`: a word and the parenthesis that opens after it.
    bool opening(std::string_view word) {
        if (!take(word)) return false;
        spaces();
        if (!take('(')) return false;
        spaces();
        return true;
    }
    // `\s*`: how many spaces it took.
    std::size_t spaces() {
        const std::size_t from = at_;
        while (peek() == ' ')
            ++at_;
        return at_ - from;
    }
    // `[A-Za-z_][A-Za-z0-9_]*`, or empty.
    std::string_view name() {
        if (!is_name_start(peek())) return {};
        const std::size_t from = at_;
        while (is_name_start(peek()) || is_digit(peek()))
            ++at_;
        return since(from);
    }
    // `\d+`, or empty.
    std::string_view digits() {
        const std::size_t from = at_;
        while (is_digit(peek()))
            ++at_;
        return since(from);
    }
    // Everything up to the next `c` or the end, `[^c]*`.
    std::string_view until(char c) {
        const std::size_t from = at_;
        while (!done() && text_[at_] != c)
            ++at_;
        return since(from);
    }
    // `.*` to the end.
    std::string_view rest() {
        const std::size_t from = at_;
        at_ = text_.size();
        return since(from);
    }
    std::string_view since(std::size_t from) const { return text_.substr(from, at_ - from); }

  private:
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }
    static bool is_name_start(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace vok
