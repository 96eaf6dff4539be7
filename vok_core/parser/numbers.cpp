#include "parser/numbers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "model/number.h"

namespace vok {

Value whole_from_digits(std::string_view digits) {
    // Up to 18 ASCII digits, after a minus or not, always fit 64 bits: counted here, as the
    // number reader would, without its copy.
    const std::string_view magnitude = digits.starts_with('-') ? digits.substr(1) : digits;
    if (!magnitude.empty() && magnitude.size() <= 18 &&
        std::all_of(magnitude.begin(), magnitude.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
        std::int64_t n = 0;
        for (const char c : magnitude)
            n = n * 10 + (c - '0');
        return Value(digits.size() == magnitude.size() ? n : -n);
    }
    auto v = read_number(digits);
    return v ? *v : Value(0);
}

double fraction_from_digits(std::string_view digits) {
    const auto value = read_number(digits);
    if (!value) return 0.0;
    if (value->is_fraction()) return value->as_fraction();
    return to_fraction(*value).value_or(std::numeric_limits<double>::infinity());
}

}  // namespace vok
