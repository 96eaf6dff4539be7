// Terminal key presses as key texts.
#include <gtest/gtest.h>

#include "key_capture.h"

namespace vok::cli {
namespace {

// Decodes a whole byte string as the reader thread would once no more bytes follow.
std::string decode_all(std::string_view bytes) {
    std::string keys;
    while (!bytes.empty()) {
        std::size_t used = 0;
        keys += KeyCapture::decode(bytes, used, false);
        bytes.remove_prefix(used);
    }
    return keys;
}

TEST(KeyCapture, KeyTexts) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a", "a"},
        {" ", " "},
        {"中", "中"},
        {"\r", "[Return]"},
        {"\x7f", "[BackSpace]"},
        {"\t", "[Tab]"},
        {"\x1b[A\x1b[D", "[Up][Left]"},
        {"\x1bOC", "[Right]"},
        {"\x1b[3~", "[Delete]"},
        {"\x1b", "[Escape]"},
        {"q\x1b[Bz", "q[Down]z"},
        {"\x01", ""},
    };
    for (const auto& [bytes, keys] : cases)
        EXPECT_EQ(decode_all(bytes), keys) << bytes;
}

TEST(KeyCapture, WaitsForTheRestOfASequence) {
    std::size_t used = 99;
    EXPECT_EQ(KeyCapture::decode("\x1b[", used, true), "");
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(KeyCapture::decode("\xe4\xb8", used, true), "");
    EXPECT_EQ(used, 0u);
}

}  // namespace
}  // namespace vok::cli
