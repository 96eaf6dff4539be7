#include "vok/printing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "model/bigint.h"
#include "model/memory_meter.h"
#include "model/text.h"
#include "model/unicode.h"

namespace vok {

namespace {

// Containers nested deeper than this print as their cycle mark, so that a list built up
// level by level in a loop cannot exhaust the stack of the thread that prints it.
constexpr std::size_t MAX_NESTING = 1000;

void append_whole(std::string& out, const Value& whole) {
    if (whole.is_small()) {
        char buf[24];
        const auto result = std::to_chars(buf, buf + sizeof buf, whole.as_small());
        out.append(buf, result.ptr);
        return;
    }
    const mpz_srcptr v = whole.as_big().v.get_mpz_t();
    const std::size_t start = out.size();
    // Room for every digit, a sign and GMP's terminating zero; the size may be one too big.
    out.resize(start + mpz_sizeinbase(v, 10) + 2);
    mpz_get_str(out.data() + start, 10, v);
    out.resize(start + std::strlen(out.data() + start));
}

// Lays out the shortest round-trip digits: plain notation for magnitudes from 1e-4 up to
// 1e16, scientific beyond, and always recognisable as a fraction.
void append_fraction(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    // Scientific form, shortest digits: [-]D[.DDD]e(+|-)XX.
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    const std::size_t e = sci.find('e');
    const std::size_t exponent_start = sci[e + 1] == '+' ? e + 2 : e + 1;
    int exponent = 0;
    std::from_chars(sci.data() + exponent_start, sci.data() + sci.size(), exponent);

    char digit_buf[20];
    std::size_t n = 0;
    for (char c : sci.substr(0, e))
        if (c != '.') digit_buf[n++] = c;
    const std::string_view digits(digit_buf, n);

    if (exponent >= 16 || exponent < -4) {
        out += digits[0];
        if (n > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += exponent < 0 ? "e-" : "e+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        char exponent_buf[8];
        const auto written =
            std::to_chars(exponent_buf, exponent_buf + sizeof exponent_buf, magnitude);
        out.append(exponent_buf, written.ptr);
    } else if (exponent >= 0) {
        const std::size_t whole_digits = static_cast<std::size_t>(exponent) + 1;
        if (n <= whole_digits) {
            out += digits;
            out.append(whole_digits - n, '0');
            out += ".0";
        } else {
            out += digits.substr(0, whole_digits);
            out += '.';
            out += digits.substr(whole_digits);
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
}

// Printable as the user reads it: not a control, format, surrogate, private-use or
// unassigned character, and no separator other than the plain space.
bool is_printable(char32_t cp) {
    if (cp < 0x80) return cp >= 0x20 && cp < 0x7F;
    switch (unicode::category(cp)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SPACE_SEPARATOR:
            return false;
        default:
            return true;
    }
}

void append_hex_escape(std::string& out, char32_t cp) {
    const char* prefix = cp < 0x100 ? "\\x" : cp < 0x10000 ? "\\u" : "\\U";
    const int width = cp < 0x100 ? 2 : cp < 0x10000 ? 4 : 8;
    out += prefix;
    for (int shift = (width - 1) * 4; shift >= 0; shift -= 4)
        out += "0123456789abcdef"[(cp >> shift) & 0xF];
}

void append_escaped(std::string& out, char32_t cp, char quote) {
    switch (cp) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\\':
            out += "\\\\";
            return;
        default:
            break;
    }
    if (cp == static_cast<char32_t>(quote)) {
        out += '\\';
        out += quote;
    } else if (is_printable(cp)) {
        text::append_utf8(out, cp);
    } else {
        append_hex_escape(out, cp);
    }
}

// Single quotes unless the text holds a single quote and no double quote, so that the
// common case needs no backslash.
void append_text_literal(std::string& out, std::string_view s) {
    const bool double_quoted =
        s.find('\'') != std::string_view::npos && s.find('"') == std::string_view::npos;
    const char quote = double_quoted ? '"' : '\'';
    out.reserve(out.size() + s.size() + 2);
    out += quote;
    for (std::size_t pos = 0; pos < s.size();) {
        const auto byte = static_cast<unsigned char>(s[pos]);
        const bool plain = byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != quote;
        if (plain) {
            out += static_cast<char>(byte);
            ++pos;
        } else {
            append_escaped(out, text::next_code_point(s, pos), quote);
        }
    }
    out += quote;
}

class Printer {
  public:
    explicit Printer(std::string& out) : out_(out) {}

    void printed(const Value& value) {
        switch (value.kind()) {
            case Value::Kind::none:
                out_ += "None";
                break;
            case Value::Kind::boolean:
                out_ += value.as_bool() ? "True" : "False";
                break;
            case Value::Kind::whole:
            case Value::Kind::big:
                append_whole(out_, value);
                break;
            case Value::Kind::fraction:
                append_fraction(out_, value.as_fraction());
                break;
            case Value::Kind::text:
                out_ += value.text();
                break;
            case Value::Kind::list:
                list(value.list_ptr().get());
                break;
            case Value::Kind::dict:
                dict(value.dict_ptr().get());
                break;
            case Value::Kind::node:
                out_ += "<statement>";
                break;
            case Value::Kind::node_list:
                out_ += "<statements>";
                break;
            case Value::Kind::callable:
                out_ += "<callback>";
                break;
        }
    }

    void literal(const Value& value) {
        if (value.is_text()) {
            append_text_literal(out_, value.text());
        } else {
            printed(value);
        }
    }

  private:
    // A list that holds one list many times prints it each time: its text can outgrow memory
    // although the list does not. The text is charged to the run each time it has doubled;
    // outside a run (a host showing a variable) it is cut short at a size no one reads whole.
    bool charge() {
        if (cut_) return false;
        charged_ = 2 * out_.size();
        if (MemoryMeter* meter = active_memory_meter()) {
            meter->charge(out_.size(), Growth::list);
            return true;
        }
        if (out_.size() < UNMETERED_LIMIT) return true;
        out_ += "…";
        cut_ = true;
        charged_ = 0;  // every list from here on is left out
        return false;
    }
    static constexpr std::size_t UNMETERED_LIMIT = std::size_t{16} << 20;

    // A container already being printed further out (a list that holds itself) shows as
    // its cycle mark instead of recursing forever.
    bool enter(const void* container) {
        if (open_.size() >= MAX_NESTING) return false;
        if (std::find(open_.begin(), open_.end(), container) != open_.end()) return false;
        open_.push_back(container);
        return true;
    }

    void list(const List* items) {
        if (out_.size() >= charged_ && !charge()) return;
        if (!enter(items)) {
            out_ += "[...]";
            return;
        }
        out_ += '[';
        for (std::size_t i = 0; i < items->size(); ++i) {
            if (i > 0) out_ += ", ";
            literal((*items)[i]);
        }
        out_ += ']';
        open_.pop_back();
    }

    void dict(const Dict* entries) {
        if (!enter(entries)) {
            out_ += "{...}";
            return;
        }
        out_ += '{';
        bool first = true;
        entries->for_each([&](const std::string& key, const Value& value) {
            if (!first) out_ += ", ";
            first = false;
            append_text_literal(out_, key);
            out_ += ": ";
            literal(value);
        });
        out_ += '}';
        open_.pop_back();
    }

    std::string& out_;
    std::vector<const void*> open_;
    std::size_t charged_ = std::size_t{1} << 16;  // the text's size at the next charge
    bool cut_ = false;
};

}  // namespace

std::string printed_form(const Value& value) {
    if (value.is_text()) return value.text();
    std::string out;
    Printer(out).printed(value);
    return out;
}

void append_printed_form(std::string& out, const Value& value) {
    if (value.is_text())
        out += value.text();
    else
        Printer(out).printed(value);
}

std::string literal_form(const Value& value) {
    std::string out;
    Printer(out).literal(value);
    return out;
}

std::string fraction_form(double value) {
    std::string out;
    append_fraction(out, value);
    return out;
}

}  // namespace vok
