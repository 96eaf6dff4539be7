/*
 * Writes one JSON object straight to a stream, placing brackets, commas and indentation by hand
 * around values that nlohmann formats. Structure and keys go to `out_`, values through
 * `indented_`, whose buffer shifts their later lines to the right depth. Both end in the same
 * target, and the indenting buffer holds nothing back, so the pieces stay in order.
 */
#include "json_stream.h"

#include <cstring>
#include <iomanip>

namespace vok::cli {

namespace {

constexpr int MEMBER_INDENT = 2;
constexpr int ELEMENT_INDENT = 4;

}  // namespace

IndentingBuffer::int_type IndentingBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (traits_type::eq_int_type(target_->sputc(traits_type::to_char_type(c)), traits_type::eof()))
        return traits_type::eof();
    if (c == '\n' && !indent_.empty()) {
        const auto size = static_cast<std::streamsize>(indent_.size());
        if (target_->sputn(indent_.data(), size) != size) return traits_type::eof();
    }
    return c;
}

// Whole runs between line breaks go on in one call: JSON strings hold no raw line breaks, so
// a long text is passed on at once.
std::streamsize IndentingBuffer::xsputn(const char* text, std::streamsize size) {
    // Counts only the caller's characters, not the added indentation, so a short count tells the
    // stream of a failed write. With an indent of 4, "[\n  1\n]" goes on as "[", a break and 4
    // spaces, "  1", a break and 4 spaces, "]".
    std::streamsize done = 0;
    while (done < size) {
        const char* start = text + done;
        const void* line_break = std::memchr(start, '\n', static_cast<size_t>(size - done));
        const std::streamsize run =
            line_break ? static_cast<const char*>(line_break) - start : size - done;
        if (run > 0 && target_->sputn(start, run) != run) return done;
        done += run;
        if (!line_break) break;
        if (traits_type::eq_int_type(overflow('\n'), traits_type::eof())) return done;
        ++done;
    }
    return done;
}

JsonObjectWriter::JsonObjectWriter(std::ostream& out)
    : out_(out), indenting_(out.rdbuf()), indented_(&indenting_) {
    out_ << '{';
}

void JsonObjectWriter::member(std::string_view key, const Json& value) {
    begin_member(key);
    write_value(value, MEMBER_INDENT);
}

void JsonObjectWriter::array_member(std::string_view key, const NextElement& next) {
    begin_member(key);
    Json element;
    bool empty = true;
    while (next(element)) {
        // The bracket waits for the first element, so an array without one comes out as [] on the
        // same line.
        out_ << (empty ? "[\n    " : ",\n    ");
        write_value(element, ELEMENT_INDENT);
        element = nullptr;  // frees it before the next is built
        empty = false;
    }
    out_ << (empty ? "[]" : "\n  ]");
}

void JsonObjectWriter::object_member(std::string_view key, const NextMember& next) {
    begin_member(key);
    std::string inner_key;
    Json value;
    bool empty = true;
    while (next(inner_key, value)) {
        out_ << (empty ? "{\n    " : ",\n    ");
        write_key(inner_key);
        write_value(value, ELEMENT_INDENT);
        value = nullptr;
        empty = false;
    }
    out_ << (empty ? "{}" : "\n  }");
}

void JsonObjectWriter::close() {
    out_ << (empty_ ? "}" : "\n}");
}

void JsonObjectWriter::begin_member(std::string_view key) {
    // The comma goes before a member, since it is not known whether another will follow.
    out_ << (empty_ ? "\n  " : ",\n  ");
    empty_ = false;
    write_key(key);
}

void JsonObjectWriter::write_key(std::string_view key) {
    out_ << Json(std::string(key)) << ": ";
}

void JsonObjectWriter::write_value(const Json& value, int indent) {
    indenting_.set_indent(indent);
    // nlohmann takes the stream's width as its indent step and resets it, so setw is needed for
    // every value.
    indented_ << std::setw(2) << value;
}

}  // namespace vok::cli
