/*
 * Checks how values are turned into text: fractions, the printed form of each kind, the quoted
 * literal form, and containers that hold themselves or nest very deeply. The printed form shows a
 * bare text as it is, but texts inside a list or dict appear in literal form. Lists and dicts are
 * shared between copies of a value, which lets the tests build cycles and obliges them to take
 * those apart at the end.
 */
#include "vok/printing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/bigint.h"

namespace vok {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

Value list_of(List items) {
    return Value::new_list(std::move(items));
}

TEST(PrintingFraction, ShortestRoundTripLayout) {
    // Plain digits are used from 0.0001 up to just below 1e16, and exponent form outside that
    // range: 1e15 prints all its digits, 1e16 prints as "1e+16". Plain whole values gain ".0", and
    // exponents have at least two digits, as in "1e-05".
    const std::vector<std::pair<double, std::string>> cases = {
        {2.0, "2.0"},
        {0.5, "0.5"},
        {-1.5, "-1.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100.0, "100.0"},
        {123456789.125, "123456789.125"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {1e22, "1e+22"},
        {1.5e300, "1.5e+300"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.0001, "0.0001"},
        {0.001234, "0.001234"},
        {0.00001, "1e-05"},
        {1.2345e-7, "1.2345e-07"},
        {5e-324, "5e-324"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {INF, "inf"},
        {-INF, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(fraction_form(value), expected);
}

TEST(PrintingPrintedForm, EachKind) {
    auto record = Value::new_dict();
    record.dict().set("name", Value("b"));
    record.dict().set("x", Value(0));
    const std::vector<std::pair<Value, std::string>> cases = {
        {Value(42), "42"},
        {Value(-7), "-7"},
        {Value(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {from_mpz(mpz_class("18446744073709551616")), "18446744073709551616"},
        {from_mpz(mpz_class("-18446744073709551616")), "-18446744073709551616"},
        {Value(2.5), "2.5"},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(), "None"},
        {Value("it's \"x\"\n"), "it's \"x\"\n"},
        {list_of({}), "[]"},
        {list_of({Value(1), Value("x"), Value(2.5)}), "[1, 'x', 2.5]"},
        {list_of({list_of({Value(1), Value(2)}), list_of({}), Value(true), Value()}),
         "[[1, 2], [], True, None]"},
        {record, "{'name': 'b', 'x': 0}"},
        {Value::new_dict(), "{}"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(printed_form(value), expected);
}

TEST(PrintingLiteralForm, TextQuotesAndEscapes) {
    // Single quotes are the default; double quotes are chosen only when the text has a single
    // quote and no double one. With both present, the single quote is escaped. Invisible
    // characters use the shortest escape that fits: two hex digits, then four, then eight.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x", "'x'"},
        {"", "''"},
        {"it's", "\"it's\""},
        {"say \"hi\"", "'say \"hi\"'"},
        {"it's \"x\"", "'it\\'s \"x\"'"},
        {"a\\b", "'a\\\\b'"},
        {"\n\t\r", "'\\n\\t\\r'"},
        {"\x01\x7f", "'\\x01\\x7f'"},
        {"a b", "'a b'"},
        {"\u00a0", "'\\xa0'"},            // no-break space
        {"\u200b", "'\\u200b'"},          // zero-width space, a format character
        {"\u2028", "'\\u2028'"},          // line separator
        {"\u3000", "'\\u3000'"},          // ideographic space
        {"\U000E0001", "'\\U000e0001'"},  // language tag
        {"你好，世界", "'你好，世界'"},
        {"é١😀", "'é١😀'"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(literal_form(Value(text)), expected);
}

TEST(PrintingLiteralForm, OtherKindsAsPrinted) {
    const std::vector<std::pair<Value, std::string>> cases = {
        {Value(3), "3"},
        {Value(0.1 + 0.2), "0.30000000000000004"},
        {Value(false), "False"},
        {list_of({list_of({Value("a")}), Value("b'c")}), "[['a'], \"b'c\"]"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(literal_form(value), expected);
}

TEST(PrintingCycles, SelfContainingContainers) {
    auto direct = list_of({Value(1)});
    // The pushed copy refers to the same list, so the list now contains itself.
    direct.list().push_back(direct);

    auto outer = list_of({Value(1)});
    auto inner = list_of({outer});
    outer.list().push_back(inner);

    auto item = list_of({Value(1)});
    // The same list twice side by side is no cycle, so both must print in full. Marking every
    // container already seen would break this row.
    auto shared_twice = list_of({item, item});

    auto record = Value::new_dict();
    record.dict().set("self", record);
    record.dict().set("in_list", list_of({record}));

    // The mark replaces a container met again while it is still being printed. For outer, printing
    // goes through 1, then inner, then outer again, giving "[1, [[...]]]".
    const std::vector<std::pair<Value, std::string>> cases = {
        {direct, "[1, [...]]"},
        {outer, "[1, [[...]]]"},
        {shared_twice, "[[1], [1]]"},
        {record, "{'self': {...}, 'in_list': [{...}]}"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(printed_form(value), expected);

    // Break the cycles so the lists are freed.
    direct.list().clear();
    outer.list().clear();
    // Both entries lead back to the record, so each has to go before its storage can be released.
    record.dict().erase("self");
    record.dict().erase("in_list");
}

TEST(PrintingCycles, VeryDeepNestingStopsWithMark) {
    Value deep = list_of({});
    // Wraps the list 5000 times without any cycle, so a mark in the output can only come from a
    // depth limit.
    for (int i = 0; i < 5000; ++i)
        deep = list_of({deep});
    const std::string printed = printed_form(deep);
    EXPECT_EQ(printed.substr(0, 3), "[[[");
    EXPECT_NE(printed.find("[...]"), std::string::npos);
    // Unwind the chain one level at a time so freeing it does not recurse deeply.
    while (!deep.list().empty()) {
        // Holds the inner list before the outer one is cleared, so clearing does not free the rest
        // of the chain at once.
        Value next = deep.list().front();
        deep.list().clear();
        deep = next;
    }
}

}  // namespace
}  // namespace vok
