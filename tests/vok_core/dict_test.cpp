// The mapping behind environments, records and statement fields: insertion order, lookups with
// and without hints, through its change from a short scanned list to a hash table.
#include <gtest/gtest.h>

#include "vok/vok.h"

namespace vok {
namespace {

std::string keys_of(const Dict& d) {
    std::string out;
    d.for_each([&](const std::string& key, const Value&) { out += key + " "; });
    return out;
}

TEST(Dict, KeepsOrderAndFindsEveryKeyWhileGrowingAndShrinking) {
    Dict d;
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        // Names of every length up to 20, some differing only in their last character.
        names.push_back(std::string(static_cast<std::size_t>(i % 20 + 1), 'n') +
                        char('a' + i / 20));
        d.set(names.back(), Value(i));
        for (int k = 0; k <= i; ++k) {
            const Value* v = d.find(names[static_cast<std::size_t>(k)]);
            ASSERT_TRUE(v && v->as_small() == k) << "after " << i << ", key " << k;
        }
    }
    EXPECT_EQ(d.size(), 40u);
    for (int i = 0; i < 40; i += 2)
        EXPECT_TRUE(d.erase(names[static_cast<std::size_t>(i)]));
    EXPECT_FALSE(d.erase(names[0]));
    EXPECT_EQ(d.size(), 20u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(d.contains(names[static_cast<std::size_t>(i)]), i % 2 == 1) << i;
}

TEST(Dict, SmallMappingsEraseInPlaceAndHintsStayChecked) {
    Dict d;
    for (const char* key : {"a", "bb", "ccc", "dddd"})
        d.set(key, Value(key));
    const Dict::Hint hint;
    bool added = false;
    d.find_or_add("ccc", Dict::hash_of("ccc"), hint, added);
    EXPECT_FALSE(added);
    EXPECT_TRUE(d.erase("bb"));  // moves "ccc" to where "bb" was: the hint is now stale
    EXPECT_EQ(keys_of(d), "a ccc dddd ");
    const Value* found = d.find("dddd", Dict::hash_of("dddd"), hint);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text(), "dddd");
    Value& made = d.find_or_add("e", Dict::hash_of("e"), hint, added);
    EXPECT_TRUE(added);
    made = Value(5);
    EXPECT_EQ(keys_of(d), "a ccc dddd e ");
    EXPECT_EQ(d.get("e").as_small(), 5);
}

}  // namespace
}  // namespace vok
