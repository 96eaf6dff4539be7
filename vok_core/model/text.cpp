#include "model/text.h"

#include "model/unicode.h"

namespace vok::text {

namespace {
constexpr char32_t REPLACEMENT = 0xFFFD;

// Length of a valid UTF-8 sequence starting at `pos`, or 0 when the bytes there are invalid.
std::size_t valid_sequence_length(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) return 1;
    std::size_t len = 0;
    char32_t cp = 0;
    // C0 and C1 could only begin overlong two-byte forms, so the range starts at C2 and the
    // overlong test below needs to cover just lengths 3 and 4.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to `len - 1` bytes past `pos`; a sequence cut off
    // by the end of the text counts as invalid.
    if (pos + len > s.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The bit patterns alone let some bad values through: E0 80 AF yields 0x2F (overlong), ED A0
    // 80 yields 0xD800 (a surrogate) and F4 90 80 80 yields 0x110000 (beyond the last code point).
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (overlong || surrogate || cp > 0x10FFFF) return 0;
    return len;
}

// Steps over a single byte when the sequence is invalid, so a caller's loop still advances and
// decoding resumes at the very next byte. A text ending in the cut-off pair E4 B8 therefore gives
// U+FFFD twice.
char32_t decode_checked(std::string_view s, std::size_t& pos) {
    const std::size_t len = valid_sequence_length(s, pos);
    if (len == 0) {
        ++pos;
        return REPLACEMENT;
    }
    const auto b0 = static_cast<unsigned char>(s[pos]);
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t i = 1; i < len; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
    pos += len;
    return cp;
}
}  // namespace

// Requires `pos < s.size()`, since the first byte is read without a check.
char32_t next_code_point(std::string_view s, std::size_t& pos) {
    // The common two- and three-byte forms whose every continuation byte may be any of 80..BF
    // are decoded at once; every other lead byte takes the full check.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    const auto continues = [&](std::size_t i) {
        return pos + i < s.size() && (static_cast<unsigned char>(s[pos + i]) & 0xC0) == 0x80;
    };
    if (b0 >= 0xC2 && b0 <= 0xDF && continues(1)) {
        const char32_t cp = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(s[pos + 1]) & 0x3Fu);
        pos += 2;
        return cp;
    }
    // E0 and ED are left out because their second byte has a narrower range (overlongs and
    // surrogates). For E4 B8 AD the parts are 0x4000, 0xE00 and 0x2D, giving U+4E2D.
    if (b0 >= 0xE1 && b0 <= 0xEF && b0 != 0xED && continues(1) && continues(2)) {
        const char32_t cp = ((b0 & 0x0Fu) << 12) |
                            ((static_cast<unsigned char>(s[pos + 1]) & 0x3Fu) << 6) |
                            (static_cast<unsigned char>(s[pos + 2]) & 0x3Fu);
        pos += 3;
        return cp;
    }
    return decode_checked(s, pos);
}

// Picks the shortest form by magnitude and does not check `cp`, so callers must pass a real code
// point. U+FFFD takes the three-byte branch and becomes EF BF BD.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool is_valid_utf8(std::string_view s) {
    std::size_t at = 0;
    while (at < s.size()) {
        if (static_cast<unsigned char>(s[at]) < 0x80) {  // plain ASCII, the usual byte
            ++at;
            continue;
        }
        const std::size_t len = valid_sequence_length(s, at);
        if (len == 0) return false;
        at += len;
    }
    return true;
}

std::string to_valid_utf8(std::string_view s) {
    // Nearly every text is valid already: check first, and copy it whole when it is.
    if (is_valid_utf8(s)) return std::string(s);
    std::string out;
    // A lower estimate when there is much to mend: one bad byte grows into the three bytes of
    // U+FFFD.
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t len = valid_sequence_length(s, pos);
        if (len == 0) {
            append_utf8(out, REPLACEMENT);
            // One byte per replacement, the same step decode_checked takes, so the mended text
            // decodes to the same code points as the raw one.
            ++pos;
        } else {
            out.append(s.substr(pos, len));
            pos += len;
        }
    }
    return out;
}

bool is_space(char32_t cp) {
    if (cp < 0x80) return cp == ' ' || (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x1F);
    return unicode::is_white_space(cp);
}

int digit_value(char32_t cp) {
    if (cp >= '0' && cp <= '9') return static_cast<int>(cp - '0');
    if (cp < 0x80) return -1;
    return unicode::decimal_digit(cp);
}

bool is_identifier_start(char32_t cp) {
    if (cp < 0x80) return cp == '_' || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    return unicode::starts_identifier(cp);
}

bool is_identifier_continue(char32_t cp) {
    if (cp < 0x80) return is_identifier_start(cp) || (cp >= '0' && cp <= '9');
    return unicode::continues_identifier(cp);
}

bool is_identifier(std::string_view s) {
    // Also guards the call below, which reads the first byte unconditionally.
    if (s.empty()) return false;
    std::size_t pos = 0;
    if (!is_identifier_start(next_code_point(s, pos))) return false;
    while (pos < s.size())
        if (!is_identifier_continue(next_code_point(s, pos))) return false;
    return true;
}

namespace {
// Most texts a strip sees are trimmed already: an ASCII end that is not a space settles it.
bool ends_in_ascii_non_space(unsigned char c) {
    // Testing one byte is enough even at the end of a text, as bytes of multi-byte characters are
    // all 0x80 or above.
    return c < 0x80 && !is_space(c);
}
}  // namespace

std::string_view lstrip(std::string_view s) {
    if (s.empty() || ends_in_ascii_non_space(static_cast<unsigned char>(s.front()))) return s;
    std::size_t pos = 0;
    while (pos < s.size()) {
        // Decoding moves a copy, so `pos` stays in front of the first character that is not white
        // space.
        std::size_t next = pos;
        if (!is_space(next_code_point(s, next))) break;
        pos = next;
    }
    return s.substr(pos);
}

std::string_view rstrip(std::string_view s) {
    if (s.empty() || ends_in_ascii_non_space(static_cast<unsigned char>(s.back()))) return s;
    std::size_t end = s.size();
    while (end > 0) {
        // Step back to the start of the last character.
        std::size_t start = end - 1;
        // Goes back over continuation bytes, at most to four bytes before `end`, the longest UTF-8
        // sequence. For a trailing U+3000 (E3 80 80) `start` lands on E3.
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80 &&
               end - start < 4)
            --start;
        std::size_t pos = start;
        const char32_t cp = next_code_point(s, pos);
        // If decoding does not finish exactly at `end`, the tail is not one whole character and
        // trimming stops there.
        if (pos != end || !is_space(cp)) break;
        end = start;
    }
    return s.substr(0, end);
}

std::string_view strip(std::string_view s) {
    return rstrip(lstrip(s));
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    // Works on bytes: those of multi-byte characters lie outside A..Z and pass through untouched.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

namespace {
// Texts are valid UTF-8: every byte but a continuation byte starts a code point.
bool starts_code_point(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}
}  // namespace

std::size_t code_point_count(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        n += starts_code_point(c);
    return n;
}

std::size_t code_point_offset(std::string_view s, std::size_t index) {
    // Whole blocks are skipped by counting (a loop the compiler vectorises) while the code point
    // lies beyond them; the last block is walked byte by byte.
    constexpr std::size_t BLOCK = 64;
    std::size_t pos = 0;
    for (; pos + BLOCK <= s.size(); pos += BLOCK) {
        const std::size_t in_block = code_point_count(s.substr(pos, BLOCK));
        // Strictly greater: when the block holds exactly `index` code points, the wanted one is
        // the first to start after it. A character split across two blocks counts in the one with
        // its first byte.
        if (in_block > index) break;
        index -= in_block;
    }
    // `index` drops only at bytes that start a character. With index 70 in 100 ASCII bytes, one
    // block is skipped, 6 remain, and the walk from byte 64 returns 70. An index equal to the
    // count finds nothing and gives npos.
    for (; pos < s.size(); ++pos)
        if (starts_code_point(s[pos]) && index-- == 0) return pos;
    return std::string_view::npos;
}

namespace {
bool is_cjk(char32_t cp) {
    return cp >= 0x4E00 && cp <= 0x9FA5;
}
}  // namespace

bool starts_with_cjk(std::string_view s) {
    std::size_t pos = 0;
    return !s.empty() && is_cjk(next_code_point(s, pos));
}

bool contains_cjk(std::string_view s) {
    // No increment is needed, because next_code_point moves `pos` by at least one byte.
    for (std::size_t pos = 0; pos < s.size();)
        if (is_cjk(next_code_point(s, pos))) return true;
    return false;
}

}  // namespace vok::text
