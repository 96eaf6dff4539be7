// Whole numbers beyond 64 bits.
//
// Whole numbers are exact in VOK. Values that fit in 64 bits are held inline in a Value; a sum
// that would overflow, or a literal with many digits, moves to GMP's arbitrary-precision
// integer behind a shared pointer, and a result that fits 64 bits again comes back inline.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>

#include "vok/value.h"

namespace vok {

struct BigInt {
    mpz_class v;
};

// The exact value of a whole-number Value as a GMP integer.
mpz_class to_mpz(const Value& whole);
// A whole-number Value: inline when it fits 64 bits.
Value from_mpz(const mpz_class& v);
std::optional<std::int64_t> fits_int64(const mpz_class& v);

}  // namespace vok
