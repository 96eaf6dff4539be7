/*
 * Both readers go through read_number and fall back to zero when it yields nothing, which a caller
 * cannot tell from a written 0.
 */
#include "parser/numbers.h"

#include <limits>

#include "model/number.h"

namespace vok {

Value whole_from_digits(std::string_view digits) {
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
