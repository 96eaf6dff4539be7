// Upper and lower case of texts: ICU's full mappings in the root locale ("straße" → "STRASSE").
#include "model/text.h"
#include "model/unicode.h"

namespace vok::text {

namespace {

constexpr std::string_view CAPITAL_SIGMA = "\xCE\xA3";  // U+03A3

// Appends the ASCII characters from `pos` on in the new case; answers where they end.
std::size_t append_ascii_run(std::string& out, std::string_view s, std::size_t pos, bool upper) {
    std::size_t end = pos;
    while (end < s.size() && static_cast<unsigned char>(s[end]) < 0x80)
        ++end;
    const std::size_t at = out.size();
    out.append(s.substr(pos, end - pos));
    const char first = upper ? 'a' : 'A';
    for (std::size_t i = at; i < out.size(); ++i)
        if (static_cast<unsigned char>(out[i] - first) < 26) out[i] ^= 0x20;
    return end;
}

// Kana, CJK ideographs and Hangul syllables have no case: the bulk of a Chinese, Japanese or
// Korean text needs no look-up.
bool caseless_block(char32_t cp) {
    return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
           (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0x20000 && cp <= 0x3FFFF);
}

bool changes(char32_t cp, bool upper) {
    if (caseless_block(cp)) return false;
    return unicode::changes_case(cp, upper);
}

// The end of the run of non-ASCII characters from `pos` on that the case mapping changes
// (`changing`) or leaves as they are.
std::size_t end_of_run(std::string_view s, std::size_t pos, bool upper, bool changing) {
    while (pos < s.size() && static_cast<unsigned char>(s[pos]) >= 0x80) {
        std::size_t next = pos;
        if (changes(next_code_point(s, next), upper) != changing) break;
        pos = next;
    }
    return pos;
}

}  // namespace

// In the root locale a character's mapping depends on nothing around it, except a capital sigma
// becoming lower case (final or not). So ASCII letters flip on their own, characters without a
// case (CJK, digits, signs) are copied, and only the runs of characters that change go through
// ICU; a text to lower-case with a sigma in it goes to ICU whole.
std::string change_case(std::string_view s, bool upper) {
    std::string out;
    out.reserve(s.size());
    if (!upper && s.find(CAPITAL_SIGMA) != std::string_view::npos) {
        unicode::append_case(out, s, upper);
        return out;
    }
    for (std::size_t pos = 0; pos < s.size();) {
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            pos = append_ascii_run(out, s, pos, upper);
            continue;
        }
        const std::size_t start = pos;
        if (!changes(next_code_point(s, pos), upper)) {
            pos = end_of_run(s, pos, upper, false);
            out.append(s.substr(start, pos - start));  // copied in one piece
            continue;
        }
        pos = end_of_run(s, pos, upper, true);
        unicode::append_case(out, s.substr(start, pos - start), upper);
    }
    return out;
}

}  // namespace vok::text
