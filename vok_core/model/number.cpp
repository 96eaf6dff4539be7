#include "model/number.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "model/bigint.h"
#include "model/text.h"

namespace vok {

namespace {

// Walks a number written with digits of any script and collects its plain ASCII spelling,
// which the standard converters then read with correct rounding.
class NumberScanner {
  public:
    explicit NumberScanner(std::string_view s) : s_(s) {}

    bool at_end() const { return pos_ == s_.size(); }

    bool accept(char c) {
        if (at_end() || s_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // The converters take no '+', so only a minus reaches the spelling.
    void accept_sign(std::string& ascii) {
        if (accept('-')) {
            ascii += '-';
        } else {
            accept('+');
        }
    }

    // A run of digits; one underscore may stand between two of them. Returns how many digits.
    std::size_t digits(std::string& ascii) {
        std::size_t count = 0;
        while (!at_end()) {
            std::size_t at = pos_;
            if (count > 0 && s_[at] == '_') ++at;
            if (at == s_.size()) break;
            const int d = text::digit_value(text::next_code_point(s_, at));
            if (d < 0) break;
            ascii += static_cast<char>('0' + d);
            pos_ = at;
            ++count;
        }
        return count;
    }

  private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

// Whole number: optional sign and digits, nothing else.
std::optional<std::string> scan_whole(std::string_view s) {
    NumberScanner scan(s);
    std::string ascii;
    scan.accept_sign(ascii);
    if (scan.digits(ascii) == 0 || !scan.at_end()) return std::nullopt;
    return ascii;
}

// Decimal fraction: optional sign, digits around an optional point (not missing on both
// sides), optional exponent.
std::optional<std::string> scan_decimal(std::string_view s, bool point_required) {
    NumberScanner scan(s);
    std::string ascii;
    scan.accept_sign(ascii);
    std::size_t mantissa_digits = scan.digits(ascii);
    const bool has_point = scan.accept('.');
    if (has_point) {
        ascii += '.';
        mantissa_digits += scan.digits(ascii);
    }
    if (mantissa_digits == 0 || (point_required && !has_point)) return std::nullopt;
    if (scan.accept('e') || scan.accept('E')) {
        ascii += 'e';
        scan.accept_sign(ascii);
        if (scan.digits(ascii) == 0) return std::nullopt;
    }
    if (!scan.at_end()) return std::nullopt;
    return ascii;
}

// Power of ten of the first significant digit of a well-formed decimal spelling; only its
// sign matters, so a huge exponent is capped.
long leading_power_of_ten(std::string_view ascii) {
    const std::size_t e = ascii.find('e');
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::size_t i = e + 1;
        const bool negative = ascii[i] == '-';
        if (negative) ++i;
        for (; i < ascii.size(); ++i)
            exponent = std::min(exponent * 10 + (ascii[i] - '0'), 1'000'000'000L);
        if (negative) exponent = -exponent;
    }
    const std::string_view mantissa = ascii.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return LONG_MIN;
    const long shift =
        first < point ? static_cast<long>(point - first - 1) : -static_cast<long>(first - point);
    return exponent + shift;
}

double to_double(std::string_view ascii) {
    double out = 0.0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), out);
    if (result.ec != std::errc::result_out_of_range) return out;
    // Out of range leaves `out` untouched; the nearest double is infinity for a number far too
    // large and zero for one far too small.
    const double sign = ascii.front() == '-' ? -1.0 : 1.0;
    const double magnitude =
        leading_power_of_ten(ascii) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return sign * magnitude;
}

Value to_whole(const std::string& ascii) {
    std::int64_t small = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), small);
    if (result.ec == std::errc()) return Value(small);
    return from_mpz(mpz_class(ascii, 10));
}

// "inf", "infinity" and "nan" in any case, with an optional sign.
std::optional<double> read_special_word(std::string_view s) {
    double sign = 1.0;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        if (s.front() == '-') sign = -1.0;
        s.remove_prefix(1);
    }
    if (s.size() > 8) return std::nullopt;
    std::string word;
    for (char c : s)
        word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (word == "inf" || word == "infinity") return sign * std::numeric_limits<double>::infinity();
    if (word == "nan") return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    return std::nullopt;
}

std::optional<double> read_fraction_text(std::string_view raw) {
    const std::string_view s = text::strip(raw);
    if (auto ascii = scan_decimal(s, /*point_required=*/false)) return to_double(*ascii);
    return read_special_word(s);
}

// A big whole number rounded to the nearest double (ties to even). GMP's own conversion
// truncates, so the top 64 bits are rounded by the hardware with the bits below them folded
// into a sticky bit. Too large for a double gives infinity.
double big_to_double(const mpz_class& v) {
    const mpz_class magnitude = abs(v);
    const std::size_t bits = mpz_sizeinbase(magnitude.get_mpz_t(), 2);
    if (bits <= 64) {
        const double d = static_cast<double>(mpz_get_ui(magnitude.get_mpz_t()));
        return sgn(v) < 0 ? -d : d;
    }
    const std::size_t dropped = bits - 64;
    mpz_class top;
    mpz_tdiv_q_2exp(top.get_mpz_t(), magnitude.get_mpz_t(), dropped);
    std::uint64_t head = mpz_get_ui(top.get_mpz_t());
    if (mpz_scan1(magnitude.get_mpz_t(), 0) < dropped) head |= 1;
    // Beyond a few thousand bits the result is infinite anyway; the cap keeps the shift an int.
    const int shift = static_cast<int>(std::min<std::size_t>(dropped, 4096));
    const double d = std::ldexp(static_cast<double>(head), shift);
    return sgn(v) < 0 ? -d : d;
}

double whole_to_double(const Value& whole) {
    if (whole.is_small()) return static_cast<double>(whole.as_small());
    return big_to_double(whole.as_big().v);
}

// True and false take part in sums and equality as the whole numbers 1 and 0.
std::optional<Value> as_number(const Value& v) {
    if (v.is_bool()) return Value(std::int64_t{v.as_bool() ? 1 : 0});
    if (v.is_number()) return v;
    return std::nullopt;
}

// A value as the number an ordering compares: whole numbers stay exact, and so does a text of
// digits alone; any other text reads as a fraction.
std::optional<Value> comparable(const Value& v) {
    if (!v.is_text()) return as_number(v);
    if (auto ascii = scan_whole(text::strip(v.text()))) return to_whole(*ascii);
    const auto d = read_fraction_text(v.text());
    if (!d) return std::nullopt;
    return Value(*d);
}

std::partial_ordering whole_against_fraction(const Value& whole, double d) {
    if (std::isnan(d)) return std::partial_ordering::unordered;
    double exact = 0;
    if (exactly_as_fraction(whole, exact)) return exact <=> d;
    // GMP compares exactly, infinities included.
    return mpz_cmp_d(to_mpz(whole).get_mpz_t(), d) <=> 0;
}

// Two numbers, each whole or a fraction.
std::partial_ordering compare_number_values(const Value& a, const Value& b) {
    if (a.is_fraction() && b.is_fraction()) return a.as_fraction() <=> b.as_fraction();
    if (b.is_fraction()) return whole_against_fraction(a, b.as_fraction());
    if (a.is_fraction()) return 0 <=> whole_against_fraction(b, a.as_fraction());
    if (a.is_small() && b.is_small()) return a.as_small() <=> b.as_small();
    return cmp(to_mpz(a), to_mpz(b)) <=> 0;
}

enum class Sign { plus, minus };

Value combine_wholes(const Value& a, const Value& b, Sign sign) {
    if (a.is_small() && b.is_small()) {
        std::int64_t out = 0;
        const bool overflow = sign == Sign::plus
                                  ? __builtin_add_overflow(a.as_small(), b.as_small(), &out)
                                  : __builtin_sub_overflow(a.as_small(), b.as_small(), &out);
        if (!overflow) return Value(out);
    }
    return from_mpz(sign == Sign::plus ? mpz_class(to_mpz(a) + to_mpz(b))
                                       : mpz_class(to_mpz(a) - to_mpz(b)));
}

double fraction_of(const Value& number) {
    return number.is_fraction() ? number.as_fraction() : whole_to_double(number);
}

std::optional<Value> combine(const Value& a, const Value& b, Sign sign) {
    const auto x = as_number(a);
    const auto y = as_number(b);
    if (!x || !y) return std::nullopt;
    if (x->is_whole() && y->is_whole()) return combine_wholes(*x, *y, sign);
    // A whole number too large for a double takes part as infinity of its sign, so the sum
    // still answers instead of failing the statement.
    const double l = fraction_of(*x);
    const double r = fraction_of(*y);
    return Value(sign == Sign::plus ? l + r : l - r);
}

}  // namespace

std::optional<Value> read_number(std::string_view raw) {
    const std::string_view s = text::strip(raw);
    if (s.find('.') != std::string_view::npos) {
        auto ascii = scan_decimal(s, /*point_required=*/true);
        if (!ascii) return std::nullopt;
        return Value(to_double(*ascii));
    }
    auto ascii = scan_whole(s);
    if (!ascii) return std::nullopt;
    return to_whole(*ascii);
}

std::optional<double> to_fraction(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::boolean:
            return value.as_bool() ? 1.0 : 0.0;
        case Value::Kind::whole:
            return static_cast<double>(value.as_small());
        case Value::Kind::big: {
            const double d = big_to_double(value.as_big().v);
            if (std::isinf(d)) return std::nullopt;
            return d;
        }
        case Value::Kind::fraction:
            return value.as_fraction();
        case Value::Kind::text:
            return read_fraction_text(value.text());
        default:
            return std::nullopt;
    }
}

std::optional<std::partial_ordering> compare_numerically(const Value& a, const Value& b) {
    const auto x = comparable(a);
    const auto y = comparable(b);
    if (!x || !y) return std::nullopt;
    return compare_number_values(*x, *y);
}

bool numbers_equal(const Value& a, const Value& b) {
    const auto x = as_number(a);
    const auto y = as_number(b);
    return x && y && compare_number_values(*x, *y) == 0;
}

std::optional<Value> add_numbers(const Value& a, const Value& b) {
    return combine(a, b, Sign::plus);
}

std::optional<Value> subtract_numbers(const Value& a, const Value& b) {
    return combine(a, b, Sign::minus);
}

}  // namespace vok
