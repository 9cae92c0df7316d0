#pragma once

#include "Exceptions.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace ostavel {

// The 80-bit extended format: 64-bit significand with explicit leading bit,
// 15-bit exponent. On x86-64 with GCC or Clang, long double is exactly that
// format and its arithmetic runs on the x87 unit, which rounds every operation
// once to 64 bits while the precision control says so (see FloatEnvironment.h).
// A software model with the same rounding can replace this class on machines
// without an x87 unit; the interest computation only sees the operations below.
static_assert(std::numeric_limits<long double>::is_iec559 &&
                  std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::min_exponent == -16381,
              "the interest computation needs the x87 80-bit extended format");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "double must be IEEE 754 binary64");

class Extended {
public:
    constexpr Extended() = default;
    // Doubles and whole numbers enter exactly.
    constexpr Extended(double v) : value_(v) {}
    constexpr Extended(std::int32_t v) : value_(v) {}
    static constexpr Extended fromLongDouble(long double v) {
        Extended e;
        e.value_ = v;
        return e;
    }

    constexpr long double value() const { return value_; }

    // Each operation rounds its exact result once, to nearest even, to 64 bits.
    friend Extended operator+(Extended a, Extended b) {
        return fromLongDouble(a.value_ + b.value_);
    }
    friend Extended operator-(Extended a, Extended b) {
        return fromLongDouble(a.value_ - b.value_);
    }
    friend Extended operator*(Extended a, Extended b) {
        return fromLongDouble(a.value_ * b.value_);
    }
    friend Extended operator/(Extended a, Extended b) {
        return fromLongDouble(a.value_ / b.value_);
    }
    friend Extended operator-(Extended a) { return fromLongDouble(-a.value_); }

    friend bool operator==(Extended a, Extended b) { return a.value_ == b.value_; }
    friend bool operator<(Extended a, Extended b) { return a.value_ < b.value_; }
    friend bool operator>(Extended a, Extended b) { return a.value_ > b.value_; }
    friend bool operator<=(Extended a, Extended b) { return a.value_ <= b.value_; }
    friend bool operator>=(Extended a, Extended b) { return a.value_ >= b.value_; }

private:
    long double value_ = 0.0L;
};

// ext(v): a double or whole number as an extended operand, exactly.
constexpr Extended ext(double v) {
    return Extended(v);
}
constexpr Extended ext(std::int32_t v) {
    return Extended(v);
}

// The store of an extended value into a double: rounds once more, to nearest
// even, to 53 bits. No error check; see dbl() for the checked store.
inline double roundToDouble(Extended v) {
    return static_cast<double>(v.value());
}

// dbl(v): the checked store. A finite value that rounds beyond the largest
// double raises EOverflow, so no infinite value ever enters a double.
inline double dbl(Extended v) {
    const double stored = roundToDouble(v);
    if (std::isinf(stored)) [[unlikely]]
        throw EOverflow(OverflowMessage);
    return stored;
}

} // namespace ostavel
