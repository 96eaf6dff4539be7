// Counting, indexing, classes and case changes of UTF-8 texts.
#include <gtest/gtest.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>

#include <cstdint>

#include "model/text.h"
#include "model/unicode.h"

namespace vok::text {
namespace {

// ICU mapping the whole text at once: what change_case must give, however it splits the work.
std::string whole_text_case(const std::string& s, bool upper) {
    std::string out;
    UErrorCode error = U_ZERO_ERROR;
    icu::StringByteSink<std::string> sink(&out);
    if (upper)
        icu::CaseMap::utf8ToUpper("", 0, s, sink, nullptr, error);
    else
        icu::CaseMap::utf8ToLower("", 0, s, sink, nullptr, error);
    return out;
}

TEST(Text, CaseChangesMatchWholeTextMapping) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"straße", "STRASSE"},
        {"Hello, 世界! ﬁne", "HELLO, 世界! FINE"},
        {"ΟΔΟΣ and ΣΑΣ", "ΟΔΟΣ AND ΣΑΣ"},
        {"İstanbul ǅ ŉ ΐ", "İSTANBUL Ǆ ʼN \xCE\x99\xCC\x88\xCC\x81"},
        {"Ⴀბ Ꭰꭰ ﬓ 😀 e\xCC\x81", "ႠᲑ ᎠᎠ ՄՆ 😀 E\xCC\x81"},
    };
    for (const auto& [text, upper] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(change_case(text, true), upper);
        EXPECT_EQ(change_case(text, true), whole_text_case(text, true));
        EXPECT_EQ(change_case(text, false), whole_text_case(text, false));
    }
    // A capital sigma lower-cases by the letters around it.
    EXPECT_EQ(change_case("ΟΔΟΣ ΣΑΣ", false), "οδος σας");
}

// Whether the core asked ICU or knew the answer without it (the common Chinese characters),
// every character beyond ASCII is classed as ICU classes it.
TEST(Text, CharacterClassesAreIcus) {
    const auto has = [](char32_t cp, UProperty property) {
        return u_hasBinaryProperty(static_cast<UChar32>(cp), property) != 0;
    };
    for (std::uint32_t code = 0x80; code <= 0x10FFFF; ++code) {
        const auto cp = static_cast<char32_t>(code);
        const auto c = static_cast<UChar32>(code);
        const auto type = static_cast<UCharCategory>(u_charType(c));
        ASSERT_EQ(unicode::category(cp), type) << std::hex << code;
        ASSERT_EQ(is_space(cp), u_isUWhiteSpace(c) != 0) << std::hex << code;
        ASSERT_EQ(digit_value(cp), type == U_DECIMAL_DIGIT_NUMBER ? u_charDigitValue(c) : -1)
            << std::hex << code;
        ASSERT_EQ(is_identifier_start(cp), has(cp, UCHAR_XID_START)) << std::hex << code;
        ASSERT_EQ(is_identifier_continue(cp), has(cp, UCHAR_XID_CONTINUE)) << std::hex << code;
        ASSERT_EQ(unicode::changes_case(cp, true), has(cp, UCHAR_CHANGES_WHEN_UPPERCASED))
            << std::hex << code;
        ASSERT_EQ(unicode::changes_case(cp, false), has(cp, UCHAR_CHANGES_WHEN_LOWERCASED))
            << std::hex << code;
    }
}

TEST(Text, CodePointsAreCountedAndFound) {
    const std::string s = "a世😀é";
    EXPECT_EQ(code_point_count(s), 4u);
    EXPECT_EQ(code_point_count(""), 0u);
    const std::vector<std::pair<std::size_t, std::size_t>> offsets = {
        {0, 0}, {1, 1}, {2, 4}, {3, 8}, {4, std::string::npos}, {99, std::string::npos}};
    for (const auto& [index, offset] : offsets)
        EXPECT_EQ(code_point_offset(s, index), offset) << index;
}

TEST(Text, DecodingStopsAtEveryInvalidByte) {
    // Each case: the bytes, and the code points read from them one after another.
    const std::vector<std::pair<std::string, std::u32string>> cases = {
        {"a\xC3\xA9\xE4\xB8\x96\xF0\x9F\x98\x80", U"a\u00E9\u4E16\U0001F600"},
        {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},          // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},          // a surrogate
        {"\xE4\xB8", U"\uFFFD\uFFFD"},                    // cut short
        {"\xC3(", U"\uFFFD("},                            // no continuation
        {"\xC1\xBF\xEF\xBF\xBF", U"\uFFFD\uFFFD\uFFFF"},  // overlong, then U+FFFF
    };
    for (const auto& [bytes, expected] : cases) {
        std::u32string read;
        for (std::size_t pos = 0; pos < bytes.size();)
            read += next_code_point(bytes, pos);
        EXPECT_EQ(read, expected) << bytes;
    }
}

}  // namespace
}  // namespace vok::text
