// The mapping behind environments, records and statement fields: insertion order, lookups with
// and without hints, through its change from a short scanned list to a hash table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

// A key set again after it was erased comes last, as in a Python dict; through a hint or not.
TEST(Dict, ErasedKeysComeBackLastAndHintsFollowThem) {
    Dict d;
    for (const char* key : {"a", "bb", "ccc", "dddd"})
        d.set(key, Value(key));
    const Dict::Hint ccc, bb;
    bool added = false;
    d.find_or_add("ccc", Dict::hash_of("ccc"), ccc, added);
    EXPECT_FALSE(added);
    EXPECT_TRUE(d.erase("bb", Dict::hash_of("bb"), bb));
    EXPECT_FALSE(d.erase("bb", Dict::hash_of("bb"), bb));
    EXPECT_EQ(keys_of(d), "a ccc dddd ");
    EXPECT_EQ(d.find("bb", Dict::hash_of("bb"), bb), nullptr);
    EXPECT_EQ(d.find("ccc", Dict::hash_of("ccc"), ccc)->text(), "ccc");
    for (int pass = 0; pass < 3; ++pass) {  // after the first pass, "bb" is last already
        d.find_or_add("bb", Dict::hash_of("bb"), bb, added) = Value(pass);
        EXPECT_TRUE(added);
        EXPECT_EQ(keys_of(d), "a ccc dddd bb ");
        EXPECT_EQ(d.find("bb", Dict::hash_of("bb"), bb)->as_small(), pass);
        EXPECT_EQ(d.find("ccc", Dict::hash_of("ccc"), ccc)->text(), "ccc");
        EXPECT_TRUE(d.erase("bb", Dict::hash_of("bb"), bb));
    }
    d.erase("a");
    d.set("a", Value(1));
    EXPECT_EQ(keys_of(d), "ccc dddd a ");
    EXPECT_EQ(d.size(), 3u);
}

TEST(Dict, HintsGoStaleWhenPlacesMoveOrTheMappingIsCopied) {
    Dict d;
    const Dict::Hint last;
    d.set("keep", Value(1));
    for (int i = 0; i < 30; ++i)
        d.set("gone" + std::to_string(i), Value(i));
    d.set("last", Value(7));
    ASSERT_EQ(d.find("last", Dict::hash_of("last"), last)->as_small(), 7);
    for (int i = 0; i < 30; ++i)
        d.erase("gone" + std::to_string(i));
    d.set("new", Value(8));  // dead places outnumber live ones: they are dropped
    EXPECT_EQ(keys_of(d), "keep last new ");
    EXPECT_EQ(d.find("last", Dict::hash_of("last"), last)->as_small(), 7);

    Dict copy = d;
    copy.erase("last");
    copy.set("other", Value(9));
    EXPECT_EQ(copy.find("last", Dict::hash_of("last"), last), nullptr);
    EXPECT_EQ(d.find("last", Dict::hash_of("last"), last)->as_small(), 7);

    Dict moved = std::move(copy);
    EXPECT_EQ(keys_of(moved), "keep new other ");
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): left empty on purpose
    EXPECT_EQ(copy.find("keep"), nullptr);
}

// A hint that remembers its name is absent must stop answering so once the name is there,
// whichever way it came: set without the hint, added through another hint, after the mapping
// dropped its dead places, or in a mapping that took over the entries of another.
TEST(Dict, AHintThatFoundNothingSeesTheNameOnceItIsSet) {
    const std::size_t hash = Dict::hash_of("late");
    const std::vector<std::pair<const char*, void (*)(Dict&)>> ways = {
        {"set plainly", [](Dict& d) { d.set("late", Value(1)); }},
        {"through another hint",
         [](Dict& d) {
             const Dict::Hint other;
             d.set("late", Dict::hash_of("late"), Value(1), other);
         }},
        {"after dead places were dropped",
         [](Dict& d) {
             for (int i = 0; i < 20; ++i)
                 d.erase("k" + std::to_string(i));
             d.set("late", Value(1));
         }},
        {"after another name came and went",
         [](Dict& d) {
             d.set("other", Value(0));
             d.erase("other");
             d.set("late", Value(1));
         }},
    };
    for (const auto& [way, make_late] : ways) {
        SCOPED_TRACE(way);
        Dict d;
        for (int i = 0; i < 20; ++i)
            d.set("k" + std::to_string(i), Value(i));
        const Dict::Hint hint;
        for (int pass = 0; pass < 2; ++pass)  // the second pass answers from the hint
            EXPECT_EQ(d.find("late", hash, hint), nullptr);
        bool added = false;
        EXPECT_FALSE(d.erase("late", hash, hint));
        make_late(d);
        ASSERT_NE(d.find("late", hash, hint), nullptr);
        EXPECT_EQ(d.find("late", hash, hint)->as_small(), 1);
        EXPECT_FALSE((d.find_or_add("late", hash, hint, added), added));
    }
    // A moved mapping keeps its layout: what a hint knew of it stays true, both ways.
    Dict from;
    from.set("a", Value(1));
    const Dict::Hint hint;
    EXPECT_EQ(from.find("late", hash, hint), nullptr);
    Dict to = std::move(from);
    EXPECT_EQ(to.find("late", hash, hint), nullptr);
    to.set("late", Value(2));
    EXPECT_EQ(to.find("late", hash, hint)->as_small(), 2);
    EXPECT_EQ(from.find("late", hash, hint), nullptr);  // NOLINT(bugprone-use-after-move)
}

// Every entry is live or erased wherever it stands: the places grow, are copied and moved with
// the mapping, turn into a table and lose their dead ones, and each keeps its state throughout.
// A plain list in insertion order, as a Python dict keeps it, says what the mapping must show.
TEST(Dict, EntriesStayLiveOrErasedWhereverTheyMove) {
    Dict d;
    std::vector<std::pair<std::string, int>> expected;
    const auto check = [&](const Dict& mapping, int step) {
        std::string want;
        for (const auto& [key, value] : expected)
            want += key + " ";
        ASSERT_EQ(keys_of(mapping), want) << "step " << step;
        ASSERT_EQ(mapping.size(), expected.size()) << "step " << step;
        for (const auto& [key, value] : expected)
            ASSERT_EQ(mapping.find(key)->as_small(), value) << key << ", step " << step;
    };
    for (int step = 0; step < 400; ++step) {
        const std::string key = "k" + std::to_string(step * 7 % 23);
        const auto at = std::find_if(expected.begin(), expected.end(),
                                     [&](const auto& entry) { return entry.first == key; });
        if (step % 3 == 2 && at != expected.end()) {
            EXPECT_TRUE(d.erase(key));
            expected.erase(at);
        } else {
            d.set(key, Value(step));
            if (at != expected.end())
                at->second = step;
            else
                expected.emplace_back(key, step);
        }
        check(d, step);
        if (step % 50 == 49) {
            Dict copy = d;
            check(copy, step);
            d = std::move(copy);
            check(d, step);
        }
    }
}

}  // namespace
}  // namespace vok
