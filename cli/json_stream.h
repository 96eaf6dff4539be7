// Writing one large JSON object piece by piece.
//
// A run's result can be as large as all the memory the run was allowed: a million printed
// lines, a hundred thousand buttons. Built whole as a JSON tree it takes several times that
// again, which is where a run that used its budget well ran out of memory at the very end.
// The writer here takes one member, or one element of an array member, at a time and lays
// the text out exactly as nlohmann's dump with an indent of two spaces would.
#pragma once

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vok::cli {

using Json = nlohmann::ordered_json;

// Passes text on to another stream buffer, putting `indent` spaces after every line break.
class IndentingBuffer : public std::streambuf {
  public:
    explicit IndentingBuffer(std::streambuf* target) : target_(target) {}
    void set_indent(int spaces) { indent_.assign(static_cast<size_t>(spaces), ' '); }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize size) override;

  private:
    std::streambuf* target_;
    std::string indent_;
};

class JsonObjectWriter {
  public:
    // Gives the next piece in its argument and returns true, or returns false after the last.
    using NextElement = std::function<bool(Json& element)>;
    using NextMember = std::function<bool(std::string& key, Json& value)>;

    explicit JsonObjectWriter(std::ostream& out);
    JsonObjectWriter(const JsonObjectWriter&) = delete;
    JsonObjectWriter& operator=(const JsonObjectWriter&) = delete;

    void member(std::string_view key, const Json& value);
    // An array whose elements are built and written one at a time.
    void array_member(std::string_view key, const NextElement& next);
    // An object whose members are built and written one at a time.
    void object_member(std::string_view key, const NextMember& next);
    // Writes the closing brace; nothing may be added after it.
    void close();

  private:
    void begin_member(std::string_view key);
    // Writes `value` with every line after its first indented by `indent` spaces.
    void write_value(const Json& value, int indent);
    void write_key(std::string_view key);

    std::ostream& out_;
    IndentingBuffer indenting_;
    std::ostream indented_;
    bool empty_ = true;
};

}  // namespace vok::cli
