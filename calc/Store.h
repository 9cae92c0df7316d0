// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The stores into a double: dbl() of an extended value, and dbl(ext(a) + b)
// and dbl(ext(a) * b) of two doubles, which give both roundings at once on a
// fast path of plain double arithmetic.

#include "DoubleBits.h"
#include "Exceptions.h"
#include "Extended.h"
#include "Rounding.h"

#include <cfloat>
#include <cstdint>
#include <utility>

namespace ostavel {

// The fast paths need doubles rounded to nearest and evaluated as doubles:
// no wider intermediate results (a 32-bit x86 build must use SSE2, not the
// x87 unit).
static_assert(FLT_EVAL_METHOD == 0, "doubles must be evaluated as doubles (use SSE2 on x86)");

// The store of an extended value into a double: rounds once more, to nearest
// even, to 53 bits, with the double's subnormals. No error check: a value
// beyond the largest double becomes infinite; see dbl() for the checked store.
double roundToDouble(Extended v);

// dbl(v): the checked store. A finite value that rounds beyond the largest
// double raises EOverflow, so no infinite value ever enters a double.
inline double dbl(Extended v) {
    const double stored = roundToDouble(v);
    if (doublebits::bits(stored) << 1 == doublebits::ExponentField << 1 && v.isFinite())
        [[unlikely]]
        throw EOverflow(OverflowMessage);
    return stored;
}

namespace detail {
// ext(a) - b of the pairs that differenceOfDoubles does not take inline.
Extended differenceOfDoublesSlow(double a, double b);
} // namespace detail

// ext(a) - b of two doubles: their exact difference rounded once to
// extended, as Extended(a) - Extended(b), without unpacking two extended
// values. Two normal doubles of one sign, the larger magnitude M * 2^d times
// the smaller's ulp and the smaller m: up to d = 11, M * 2^d - m fits 64
// bits, so the difference is exact and nothing is rounded. That way, which
// every difference of neighbouring capitals takes, is inline (always: the
// plan takes two a row); the others go to detail::differenceOfDoublesSlow.
[[gnu::always_inline]] inline Extended differenceOfDoubles(double a, double b) {
    using namespace doublebits;
    const std::uint64_t bitsA = bits(a), bitsB = bits(b);
    const int exponentA = biasedExponent(bitsA), exponentB = biasedExponent(bitsB);
    // Exponent fields 1 to 0x7FE, one unsigned comparison each.
    constexpr auto normalFields = static_cast<unsigned>(MaxBiasedExponent - 1);
    if (((bitsA ^ bitsB) & SignBit) == 0 && static_cast<unsigned>(exponentA - 1) < normalFields &&
        static_cast<unsigned>(exponentB - 1) < normalFields) [[likely]] {
        std::uint64_t larger = (bitsA & FractionField) | HiddenBit;
        std::uint64_t smaller = (bitsB & FractionField) | HiddenBit;
        int largerExponent = exponentA, smallerExponent = exponentB;
        bool negative = (bitsA & SignBit) != 0;
        if (exponentA < exponentB || (exponentA == exponentB && larger < smaller)) {
            std::swap(larger, smaller);
            std::swap(largerExponent, smallerExponent);
            negative = !negative;
        }
        const auto d = static_cast<unsigned>(largerExponent - smallerExponent);
        if (d <= 11) [[likely]] {
            const std::uint64_t difference = (larger << d) - smaller;
            if (difference == 0)
                return Extended(); // an exact zero difference is +0 when rounding to nearest
            // The smaller operand's last bit is 2^(smallerExponent - bias - 52).
            const int lastBit = smallerExponent - ExponentBias - FractionWidth;
            const int leading = countLeadingZeros(difference);
            return Extended::fromBits(
                negative,
                static_cast<std::uint16_t>(lastBit + 63 - leading + Extended::ExponentBias),
                difference << leading);
        }
    }
    return detail::differenceOfDoublesSlow(a, b);
}

// ext(a) + b and ext(a) * b of two doubles: the exact operands, kept until
// the result is needed. Taken as an extended value they round once; stored
// by dbl() they give both roundings at once, on the fast path below.
struct DoubleSum {
    double a, b;
    operator Extended() const { return Extended(a) + Extended(b); }
};
struct DoubleProduct {
    double a, b;
    operator Extended() const { return Extended(a) * Extended(b); }
};

// ext(v) of a double: an operand that enters exactly.
struct ExtendedDouble {
    double v;
    operator Extended() const { return Extended(v); }

    friend constexpr DoubleSum operator+(ExtendedDouble x, double y) { return {x.v, y}; }
    friend constexpr DoubleProduct operator*(ExtendedDouble x, double y) { return {x.v, y}; }
    friend Extended operator-(ExtendedDouble x, double y) { return differenceOfDoubles(x.v, y); }
    friend Extended operator/(ExtendedDouble x, double y) { return Extended(x.v) / Extended(y); }
};

constexpr ExtendedDouble ext(double v) {
    return {v};
}
inline Extended ext(std::int32_t v) {
    return Extended(v);
}

namespace detail {
// The exact way, where the fast paths below cannot decide.
double dblOfSumSlow(double a, double b);
double dblOfProductSlow(double a, double b);
} // namespace detail

// dbl(ext(a) + b): the exact sum rounded to extended, then to double. The
// double sum s and its exact error e (Fast2Sum, the larger operand first) give
// the exact sum s + e, and rounding that to double directly gives s. The two
// roundings differ from that only where the rounding to 64 bits lands the sum
// on the midpoint between s and a neighbour while s is odd: then |e| is at
// least 1 - 2^-11 of half s's ulp, so s + e * (1 + 2^-10) no longer rounds to
// s. That test lets through a few more sums than needed, and an overflow
// anywhere makes it fail as well (infinities and NaNs never equal s); those go
// the exact way. Near zero no test is needed: a sum of doubles lies on the grid
// of 2^-1074, and where half an ulp of s is that small the 64-bit rounding
// cannot reach the midpoint without being exact.
inline double dbl(DoubleSum x) {
    const double s = x.a + x.b; // all the next day waits for
    const bool aLarger = (doublebits::bits(x.a) << 1) >= (doublebits::bits(x.b) << 1);
    const double larger = aLarger ? x.a : x.b;
    const double smaller = aLarger ? x.b : x.a;
    const double e = smaller - (s - larger);
    if (s + e * 0x1.004p0 != s) [[unlikely]]
        return detail::dblOfSumSlow(x.a, x.b);
    return s;
}

// dbl(ext(a) * b), the same way: the product p and its exact error e by
// Dekker's product (Veltkamp's split; no fused multiply-add, whose library
// versions are not correctly rounded everywhere). The split or the product
// overflowing makes the test fail and take the exact way; products below
// 2^-900, where the error's last bits could fall below the doubles, take it
// too.
inline double dbl(DoubleProduct x) {
    constexpr double Splitter = 0x1p27 + 1;
    const double p = x.a * x.b;
    const double ga = x.a * Splitter, gb = x.b * Splitter;
    const double aHigh = ga - (ga - x.a), bHigh = gb - (gb - x.b);
    const double aLow = x.a - aHigh, bLow = x.b - bHigh;
    const double e = (((aHigh * bHigh - p) + aHigh * bLow) + aLow * bHigh) + aLow * bLow;
    const double magnitude = p < 0 ? -p : p;
    if ((p + e * 0x1.004p0 != p) | !(magnitude >= 0x1p-900)) [[unlikely]]
        return detail::dblOfProductSlow(x.a, x.b);
    return p;
}

} // namespace ostavel
