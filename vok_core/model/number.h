// Numbers: reading them from text, converting values to fractions, and the one plus or minus
// the language has.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

#include "vok/value.h"

namespace vok {

// A number literal, after trimming: a fraction when the text holds a point, else a whole
// number. Digits of any script count; one underscore may stand between two digits.
std::optional<Value> read_number(std::string_view text);

// Numeric conversion where a fraction is wanted (pauses, coordinates): numbers as they
// are, true and false as 1 and 0, a text read as a fraction with or without a point (also
// "inf", "infinity", "nan"); nothing for lists, none and the rest, and for a whole number beyond
// the range of doubles.
std::optional<double> to_fraction(const Value& value);

// The quick case of `to_fraction`, for sums worked out in place: a small whole number or a
// fraction as its double; false for any other value.
inline bool small_as_fraction(const Value& v, double& d) {
    if (v.is_small()) {
        d = static_cast<double>(v.as_small());
        return true;
    }
    if (v.is_fraction()) {
        d = v.as_fraction();
        return true;
    }
    return false;
}

// The order of two values for ordering comparisons and mixed equality. Texts are read and true
// and false count as 1 and 0, as in `to_fraction`, but whole numbers keep their exact value, also
// when a text spells one: they compare exactly with each other and with fractions at any size. A
// whole number is finite, so infinity lies beyond every one; NaN is unordered with everything.
// Nothing when either value does not convert.
std::optional<std::partial_ordering> compare_numerically(const Value& a, const Value& b);

// The quick case of `compare_numerically`, for comparisons worked out in place: a fraction, or a
// small whole number that a double holds exactly, as its double; false for any other value.
inline bool exactly_as_fraction(const Value& v, double& d) {
    constexpr std::int64_t EXACT = std::int64_t{1} << 53;
    if (v.is_fraction()) {
        d = v.as_fraction();
        return true;
    }
    if (!v.is_small()) return false;
    const std::int64_t n = v.as_small();
    d = static_cast<double>(n);
    return n >= -EXACT && n <= EXACT;
}

// Plain equality of two numbers (true/false counting as 1/0), exact across kinds:
// 2 equals 2.0, but 2**53 + 1 does not equal 2.0**53.
bool numbers_equal(const Value& a, const Value& b);

// Sum and difference of two numbers (true/false as 1/0): whole when both are whole, exact at
// any size; a fraction otherwise. Nothing when either is no number.
std::optional<Value> add_numbers(const Value& a, const Value& b);
std::optional<Value> subtract_numbers(const Value& a, const Value& b);

}  // namespace vok
