// The piecewise JSON writer lays its object out exactly as a whole-tree dump does, so that tools
// and golden files cannot tell which wrote it.
#include <gtest/gtest.h>

#include <sstream>

#include "json_stream.h"

namespace {

using vok::cli::Json;
using vok::cli::JsonObjectWriter;

// Writes `whole` with the writer: arrays a piece at a time, objects member by member,
// everything else whole.
std::string written_in_pieces(const Json& whole) {
    std::ostringstream out;
    JsonObjectWriter writer(out);
    for (const auto& item : whole.items()) {
        const std::string& key = item.key();
        const Json& value = item.value();
        if (value.is_array()) {
            writer.array_member(key, [&, next = size_t{0}](Json& element) mutable {
                if (next == value.size()) return false;
                element = value[next++];
                return true;
            });
        } else if (value.is_object()) {
            auto items = value.items();
            writer.object_member(key, [&, it = items.begin()](std::string& k, Json& v) mutable {
                if (it == items.end()) return false;
                k = it.key();
                v = it.value();
                ++it;
                return true;
            });
        } else {
            writer.member(key, value);
        }
    }
    writer.close();
    return out.str();
}

const char* const LAYOUTS[] = {
    R"({})",
    R"({"output": [], "errors": [], "env": {}})",
    R"({"output": [{"text": "你好\n第二行", "color": 32}, {"text": "", "color": null}]})",
    R"({"statements": [{"type": "IF", "body": [{"type": "PRINT", "fields": {}}], "else": []}]})",
    R"({"env": {"名字": {"kind": "text", "printed": "小明 \"引号\" \\ 🙂"}, "x": {"kind": "int"}}})",
    R"({"n": 1.5, "big": 12345678901234, "yes": true, "none": null, "text": "a\tb"})",
    R"({"nested": [[], [[1, 2], {}], {"a": [{"b": {"c": []}}]}]})",
};

TEST(JsonObjectWriter, LaysOutAsAWholeDumpDoes) {
    for (const char* layout : LAYOUTS) {
        const Json whole = Json::parse(layout);
        EXPECT_EQ(written_in_pieces(whole), whole.dump(2, ' ', false)) << layout;
    }
}

}  // namespace
