/*
 * Checks number handling across value kinds: reading spelled text, converting to double, equality,
 * ordering, addition and subtraction. Tables of inputs drive the tests, and most results are first
 * turned into a short string by a helper. That string names the kind as well as the value, so a
 * sum that comes back as a big integer where a 64-bit one is expected fails even if the amounts
 * agree. Many rows sit on the edges where kinds meet: the 64-bit limits, 2**53 and the top of the
 * double range.
 */
#include "model/number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/bigint.h"

namespace vok {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t LARGEST = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t SMALLEST = std::numeric_limits<std::int64_t>::min();

// The text must be a plain base-10 integer, since mpz_class throws on anything it cannot parse.
Value big(const char* decimal) {
    return from_mpz(mpz_class(decimal, 10));
}

// A double ends near 1.8e308, so this value has no finite double. It separates code that compares
// integers exactly from code that goes through a double.
const Value TOO_BIG_FOR_DOUBLE = from_mpz(mpz_class("1" + std::string(400, '0')));  // 10**400

// Without a format argument, to_chars writes the fewest digits that read back to the same double,
// so 5.0 gives "5" and 1e10 gives "1e+10". It adds no terminating null, hence the string is built
// from the start and end pointers. The longest such output is 24 characters, which fits the
// buffer.
std::string shortest(double d) {
    char buf[40];
    const auto result = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, result.ptr);
}

// Kind and exact value in one comparable line, e.g. "whole 5", "big 2**64 digits", "fraction 3.5".
std::string describe(const std::optional<Value>& v) {
    if (!v) return "nothing";
    if (v->is_small()) return "whole " + std::to_string(v->as_small());
    if (v->is_big()) return "big " + v->as_big().v.get_str();
    if (v->is_fraction()) return "fraction " + shortest(v->as_fraction());
    // Reached by a value that passes none of the three kind checks above; the text then only
    // labels a failure message.
    return "other";
}

TEST(NumberRead, WholeNumbers) {
    // The switch to big comes one step past the 64-bit range: 9223372036854775807 is whole and
    // 9223372036854775808 is big, while the negative side reaches one further. The value decides,
    // not the number of digits typed, so leading zeros do not make 42 big.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"42", "whole 42"},
        {"  -7 ", "whole -7"},
        {"+5", "whole 5"},
        {"007", "whole 7"},
        {"-0", "whole 0"},
        {"1_000_000", "whole 1000000"},
        {"١٢٣", "whole 123"},          // Arabic-Indic digits
        {"１２", "whole 12"},          // fullwidth digits
        {"\u3000\t99\n", "whole 99"},  // ideographic space trimmed
        {"9223372036854775807", "whole 9223372036854775807"},
        {"-9223372036854775808", "whole -9223372036854775808"},
        {"9223372036854775808", "big 9223372036854775808"},
        {"-9223372036854775809", "big -9223372036854775809"},
        {"100000000000000000000000000000", "big 100000000000000000000000000000"},
        {"000000000000000000000000000042", "whole 42"},  // long spelling, small value
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(describe(read_number(input)), expected) << input;
}

TEST(NumberRead, Fractions) {
    // Each spelling has a point, and that is what makes it a fraction even when the value is
    // whole, as in "5.". Exponents beyond the double range still read as numbers, giving an
    // infinity or 0. The last row prints as 5e-324 because that is the shortest spelling of the
    // smallest positive double.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1.5", "fraction 1.5"},
        {".5", "fraction 0.5"},
        {"5.", "fraction 5"},
        {"-2.5e3", "fraction -2500"},
        {"+1.5E-2", "fraction 0.015"},
        {"1.e2", "fraction 100"},
        {"1_0.2_5", "fraction 10.25"},
        {"1.0e1_0", "fraction 1e+10"},
        {"١.٥", "fraction 1.5"},
        {" 0.1000000000000000055511151231257827 ", "fraction 0.1"},
        {"-0.0", "fraction -0"},
        {"1.0e400", "fraction inf"},
        {"-1.0e400", "fraction -inf"},
        {"1.0e-400", "fraction 0"},
        {"1.0e99999999999999999999", "fraction inf"},
        {"4.9e-324", "fraction 5e-324"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(describe(read_number(input)), expected) << input;
}

TEST(NumberRead, NotNumbers) {
    // An underscore must stand between two digits, so "1._5" and "1__0" fail. An exponent needs a
    // point before it, so "1e5" fails here although to_fraction accepts the same text, and
    // likewise "inf" and "nan".
    const std::vector<std::string> cases = {
        "",     " ",    "1e5",  "1.2.3", ".",    "-",     "+.e5",   "_1",    "1_",
        "1__0", "1._5", "1_.5", "1.5_",  "1.5e", "1.5e+", "1.0e_5", "abc",   "1 000",
        "- 5",  "0x10", "inf",  "nan",   "1,5",  "٣.e",   "--1",    "1.5 x",
    };
    for (const auto& input : cases)
        EXPECT_EQ(describe(read_number(input)), "nothing") << input;
}

TEST(NumberToFraction, Conversions) {
    // Doubles near 2**70 are 2**18 apart, so adding 2**17 lands midway between two of them; the
    // tie goes down to 2**70, and one more tips it up to 2**70 + 2**18. Integers too large for a
    // double give nothing instead of infinity, while a text that spells infinity does convert.
    const std::vector<std::pair<Value, std::optional<double>>> cases = {
        {Value(3), 3.0},
        {Value(2.5), 2.5},
        {Value(true), 1.0},
        {Value(false), 0.0},
        {Value(std::int64_t{9007199254740993}), 9007199254740992.0},  // 2**53 + 1, to even
        {big("18446744073709551616"), 18446744073709551616.0},
        {big("-1000000000000000000000000000000"), -1e30},
        // 2**70 + 2**17 is exactly halfway and rounds to even; one more rounds up.
        {big("1180591620717411434496"), 1180591620717411303424.0},
        {big("1180591620717411434497"), 1180591620717411565568.0},
        {TOO_BIG_FOR_DOUBLE, std::nullopt},
        {Value("7"), 7.0},
        {Value("1e5"), 100000.0},
        {Value(" -2.5 "), -2.5},
        {Value("1_000.5"), 1000.5},
        {Value("１２"), 12.0},
        {Value("inf"), INF},
        {Value("-Infinity"), -INF},
        {Value("+INF"), INF},
        {Value("NaN"), NaN},
        {Value("infinit"), std::nullopt},
        {Value("abc"), std::nullopt},
        {Value("1e"), std::nullopt},
        {Value(""), std::nullopt},
        {Value::new_list({Value(1)}), std::nullopt},
        {Value(), std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        const auto got = to_fraction(value);
        // Must be an ASSERT: the lines below dereference both optionals, which is only valid once
        // they are known to agree on holding a value.
        ASSERT_EQ(got.has_value(), expected.has_value()) << describe(value);
        if (!got) continue;
        // NaN is unequal to itself, so the equality check below would fail even for a correct
        // result.
        if (std::isnan(*expected)) {
            EXPECT_TRUE(std::isnan(*got));
        } else {
            // Compares without tolerance, so a result rounded to the neighbouring double fails.
            EXPECT_EQ(*got, *expected) << describe(value);
        }
    }
}

TEST(NumberEqual, AcrossKinds) {
    struct Case {
        Value a, b;
        bool equal;
    };
    // Equality has to be exact: LARGEST converted to double becomes 2**63 and would wrongly match
    // 9223372036854775808.0, though the two differ by one. Only numbers and booleans can be equal
    // here, so the text "2" does not equal 2 and an empty value does not even equal itself.
    const std::vector<Case> cases = {
        {Value(2), Value(2.0), true},
        {Value(true), Value(1), true},
        {Value(false), Value(0.0), true},
        {Value(true), Value(true), true},
        {Value(1.5), Value(1), false},
        {Value(0.0), Value(-0.0), true},
        {Value(NaN), Value(NaN), false},
        {Value(std::int64_t{9007199254740993}), Value(9007199254740992.0), false},
        {Value(LARGEST), Value(9223372036854775808.0), false},
        {Value(SMALLEST), Value(-9223372036854775808.0), true},
        {big("18446744073709551616"), Value(18446744073709551616.0), true},
        {big("18446744073709551617"), Value(18446744073709551616.0), false},
        {big("18446744073709551616"), big("18446744073709551616"), true},
        {big("18446744073709551616"), Value(INF), false},
        {big("18446744073709551616"), Value(LARGEST), false},
        {Value("2"), Value(2), false},
        {Value(), Value(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numbers_equal(c.a, c.b), c.equal) << describe(c.a) << " vs " << describe(c.b);
        // Swapping the operands must not change the answer, which also covers each mixed pair with
        // its kinds the other way round.
        EXPECT_EQ(numbers_equal(c.b, c.a), c.equal) << describe(c.b) << " vs " << describe(c.a);
    }
}

// "<", "=", ">" or "unordered" for two values; "nothing" when they do not compare as numbers.
std::string order_of(const Value& a, const Value& b) {
    const auto order = compare_numerically(a, b);
    if (!order) return "nothing";
    if (*order < 0) return "<";
    if (*order > 0) return ">";
    if (*order == 0) return "=";
    // Left over when the result is neither below, above nor equal to zero, which is how a
    // comparison with NaN comes out.
    return "unordered";
}

// Gives the order expected after swapping operands. Only "<" and ">" change places; "=",
// "unordered" and "nothing" read the same both ways.
std::string reversed(const std::string& order) {
    return order == "<" ? ">" : order == ">" ? "<" : order;
}

TEST(NumberCompare, ExactAtAnySize) {
    struct Case {
        Value a, b;
        std::string order;  // of a against b
    };
    // Texts that spell numbers take part here, unlike in numbers_equal: "5" against 5 gives "=".
    // Whole-number texts keep their exact value, so a 1 followed by 400 zeros equals 10**400, but
    // "1.0e400" is read as a fraction, becomes infinity and so ranks above it.
    const std::vector<Case> cases = {
        {Value(2), Value(3), "<"},
        {Value(2), Value(2.0), "="},
        {Value(0.0), Value(-0.0), "="},
        {Value(true), Value(1), "="},
        {Value(LARGEST), Value(LARGEST - 1), ">"},
        {Value(std::int64_t{9007199254740993}), Value(9007199254740992.0), ">"},
        {Value(LARGEST), Value(9223372036854775808.0), "<"},
        {Value(SMALLEST), Value(-9223372036854775808.0), "="},
        {big("18446744073709551617"), Value(18446744073709551616.0), ">"},
        {big("18446744073709551616"), Value(LARGEST), ">"},
        {big("-18446744073709551616"), Value(SMALLEST), "<"},
        {big("18446744073709551617"), big("18446744073709551616"), ">"},
        {TOO_BIG_FOR_DOUBLE, Value(1e308), ">"},
        {TOO_BIG_FOR_DOUBLE, Value(INF), "<"},
        {TOO_BIG_FOR_DOUBLE, Value(-INF), ">"},
        {TOO_BIG_FOR_DOUBLE, Value(NaN), "unordered"},
        {Value(1), Value(NaN), "unordered"},
        {Value(NaN), Value(NaN), "unordered"},
        {TOO_BIG_FOR_DOUBLE, Value("1e300"), ">"},
        {TOO_BIG_FOR_DOUBLE, Value("inf"), "<"},
        {Value("5"), Value(5), "="},
        {Value(" 9007199254740993 "), Value(std::int64_t{9007199254740993}), "="},
        {Value("18446744073709551617"), big("18446744073709551616"), ">"},
        {Value("1" + std::string(400, '0')), TOO_BIG_FOR_DOUBLE, "="},
        {Value("1.0e400"), TOO_BIG_FOR_DOUBLE, ">"},
        {Value(" 2.5 "), Value(true), ">"},
        {Value("abc"), Value(1), "nothing"},
        {Value::new_list({Value(1)}), Value(1), "nothing"},
        {Value(), Value(0), "nothing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(order_of(c.a, c.b), c.order) << describe(c.a) << " vs " << describe(c.b);
        EXPECT_EQ(order_of(c.b, c.a), reversed(c.order))
            << describe(c.b) << " vs " << describe(c.a);
    }
}

TEST(NumberAdd, Sums) {
    struct Case {
        Value a, b;
        std::string expected;
    };
    // Sums leave the 64-bit range and return to it: LARGEST + 1 is big, and 9223372036854775808 +
    // -1 is whole again. One fraction operand makes the result a fraction, so 2**64 + 0.5 loses
    // the half, as doubles there are thousands apart. Booleans count as 1 or 0, but a text such as
    // "5" is not converted and gives nothing.
    const std::vector<Case> cases = {
        {Value(2), Value(3), "whole 5"},
        {Value(true), Value(1), "whole 2"},
        {Value(true), Value(true), "whole 2"},
        {Value(LARGEST), Value(1), "big 9223372036854775808"},
        {Value(SMALLEST), Value(-1), "big -9223372036854775809"},
        {big("9223372036854775808"), Value(-1), "whole 9223372036854775807"},
        {big("18446744073709551616"), big("-18446744073709551615"), "whole 1"},
        {Value(2.5), Value(1), "fraction 3.5"},
        {Value(1.5), Value(1.5), "fraction 3"},
        {Value(0.1), Value(0.2), "fraction 0.30000000000000004"},
        {Value(1.5), Value(true), "fraction 2.5"},
        {big("18446744073709551616"), Value(0.5), "fraction 18446744073709551616"},
        {TOO_BIG_FOR_DOUBLE, Value(1.0), "fraction inf"},
        {Value("5"), Value(1), "nothing"},
        {Value::new_list(), Value(1), "nothing"},
        {Value(1), Value(), "nothing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(add_numbers(c.a, c.b)), c.expected)
            << describe(c.a) << " + " << describe(c.b);
}

TEST(NumberSubtract, Differences) {
    struct Case {
        Value a, b;
        std::string expected;
    };
    // Subtracting SMALLEST from 0 gives 2**63, which no 64-bit integer holds, so negating the
    // right operand in 64 bits and then adding would overflow. Equal big operands come back as
    // whole 0, and an oversized right operand against a fraction gives negative infinity.
    const std::vector<Case> cases = {
        {Value(3), Value(-2), "whole 5"},
        {Value(-3), Value(2), "whole -5"},
        {Value(SMALLEST), Value(1), "big -9223372036854775809"},
        {Value(0), Value(SMALLEST), "big 9223372036854775808"},
        {big("-9223372036854775809"), Value(-1), "whole -9223372036854775808"},
        {big("18446744073709551616"), big("18446744073709551616"), "whole 0"},
        {Value(false), Value(true), "whole -1"},
        {Value(1.0), Value(3), "fraction -2"},
        {Value(1.0), TOO_BIG_FOR_DOUBLE, "fraction -inf"},
        {Value(1), Value("a"), "nothing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(subtract_numbers(c.a, c.b)), c.expected)
            << describe(c.a) << " - " << describe(c.b);
}

}  // namespace
}  // namespace vok
