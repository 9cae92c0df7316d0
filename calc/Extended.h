// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DoubleBits.h"
#include "Exceptions.h"

#include <cfloat>
#include <cstdint>
#include <limits>

namespace ostavel {

// The computation needs IEEE 754 doubles, rounded to nearest, and evaluated
// as doubles: no wider intermediate results (a 32-bit x86 build must use
// SSE2, not the x87 unit). Everything wider is done by the code below.
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "double must be IEEE 754 binary64");
static_assert(FLT_EVAL_METHOD == 0, "doubles must be evaluated as doubles (use SSE2 on x86)");

// A value of the 80-bit extended format: sign, 15-bit biased exponent and a
// 64-bit significand whose leading bit is explicit. Every operation rounds
// its exact result once, to nearest even, to 64 bits, with the format's
// exponent range and its subnormals, all in integer arithmetic.
class Extended {
public:
    static constexpr std::uint16_t ExponentBias = 16383;
    static constexpr std::uint16_t MaxBiasedExponent = 0x7FFF; // infinities and NaNs

    constexpr Extended() = default;
    // Doubles and whole numbers enter exactly.
    Extended(double v);
    Extended(std::int32_t v);

    // The stored bits; a leading significand bit that disagrees with the
    // exponent is taken as it comes, as no operation here makes one.
    static constexpr Extended fromBits(bool negative, std::uint16_t biasedExponent,
                                       std::uint64_t significand) {
        Extended e;
        e.signExponent_ =
            static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | (biasedExponent & 0x7FFFu));
        e.significand_ = significand;
        return e;
    }
    constexpr bool negative() const { return (signExponent_ & 0x8000u) != 0; }
    constexpr std::uint16_t biasedExponent() const {
        return static_cast<std::uint16_t>(signExponent_ & 0x7FFFu);
    }
    constexpr std::uint64_t significand() const { return significand_; }

    constexpr bool isNaN() const {
        return biasedExponent() == MaxBiasedExponent && (significand_ << 1) != 0;
    }
    constexpr bool isInfinite() const {
        return biasedExponent() == MaxBiasedExponent && (significand_ << 1) == 0;
    }
    constexpr bool isFinite() const { return biasedExponent() != MaxBiasedExponent; }
    constexpr bool isZero() const { return biasedExponent() == 0 && significand_ == 0; }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    friend constexpr Extended operator-(Extended a) {
        return fromBits(!a.negative(), a.biasedExponent(), a.significand_);
    }

    // As IEEE comparisons: -0 equals +0, a NaN equals nothing.
    friend bool operator==(Extended a, Extended b);
    friend bool operator<(Extended a, Extended b);
    friend bool operator>(Extended a, Extended b) { return b < a; }
    friend bool operator<=(Extended a, Extended b) { return a < b || a == b; }
    friend bool operator>=(Extended a, Extended b) { return b <= a; }

private:
    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

// The whole part of a value (toward zero), exactly.
Extended trunc(Extended v);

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
    friend Extended operator-(ExtendedDouble x, double y) { return Extended(x.v) - Extended(y); }
    friend Extended operator/(ExtendedDouble x, double y) { return Extended(x.v) / Extended(y); }
};

constexpr ExtendedDouble ext(double v) {
    return {v};
}
inline Extended ext(std::int32_t v) {
    return Extended(v);
}

namespace detail {
// An exact value given as a 128-bit significand (hi, lo; leading bit at bit
// 127, anything lost below folded into bit 0) times 2^(exponent - 127),
// rounded once to extended: the one rounding all operations share.
Extended roundToExtended(bool negative, int exponent, std::uint64_t hi, std::uint64_t lo);
double dblOfSumSlow(double a, double b);
double dblOfProductSlow(double a, double b);
} // namespace detail

// dbl(ext(a + b)). The double sum s and its exact error e (Fast2Sum, the
// larger operand first) give the exact sum s + e, and rounding that to
// double directly gives s. The two roundings differ from that only where the
// rounding to 64 bits lands the sum on the midpoint between s and a
// neighbour while s is odd: then |e| is at least 1 - 2^-11 of half s's ulp,
// so s + e * (1 + 2^-10) no longer rounds to s. That test lets through a few
// more sums than needed, and an overflow anywhere makes it fail as well
// (infinities and NaNs never equal s); those go the exact way. Near zero no
// test is needed: a sum of doubles lies on the grid of 2^-1074, and where
// half an ulp of s is that small the 64-bit rounding cannot reach the
// midpoint without being exact.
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

// dbl(ext(a * b)), the same way: the product p and its exact error e by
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

// `days` times over a := dbl(ext(a) + d), exactly as one day after the other,
// at about the price of one plain addition a day.
//
// While a stays in one binade [2^k, 2^(k+1)) with a >= d > 0, every exact
// sum a + d leaves the same error to the double grid u = 2^(k-52): a is a
// multiple of u, so the error is d's remainder modulo u, rounded to the
// nearer grid point. One day's error therefore speaks for all the days of
// the binade. Where it is below (1 - 2^-10) u/2, the rounding to 64 bits
// moves the sum by at most u/2^12 and cannot reach a midpoint, so both
// roundings give the plain double sum, and those days are plain additions
// until a sum leaves the binade (a sum that overflows leaves it too). The
// first day's error is looked at after the run, so that the additions need
// not wait for it; where it is too large, the days of that binade are taken
// again the exact way, dbl(ext(a) + d) one by one.
inline double dblDailySum(double a, double d, std::int32_t days) {
    constexpr std::uint64_t OneBinadeUp = doublebits::HiddenBit;
    while (days > 0) {
        std::int32_t exactDays = 1; // days to take the exact way before the next run
        // Far above the subnormals, so that u/2 is a normal double.
        if (a >= d && d > 0 && a >= 0x1p-900 && a <= DBL_MAX) {
            const std::uint64_t binade = doublebits::bits(a) & doublebits::ExponentField;
            const double limit = doublebits::fromBits(binade + OneBinadeUp); // 2^(k+1), or infinity
            double sum = a;
            std::int32_t left = days;
            // Four days a step: the sums only grow, so the fourth below the
            // limit means all four are.
            for (; left >= 4; left -= 4) {
                const double day1 = sum + d, day2 = day1 + d, day3 = day2 + d, day4 = day3 + d;
                if (!(day4 < limit))
                    break;
                sum = day4;
            }
            if (left >= 2) {
                const double day1 = sum + d, day2 = day1 + d;
                if (day2 < limit) {
                    sum = day2;
                    left -= 2;
                }
            }
            if (left >= 1) {
                const double day1 = sum + d;
                if (day1 < limit) {
                    sum = day1;
                    left -= 1;
                }
            }
            const double halfUlp = doublebits::fromBits(binade) * 0x1p-53; // u/2, exact
            const double first = a + d;
            const double error = d - (first - a); // exact: a >= d (Fast2Sum)
            const double magnitude = error < 0 ? -error : error;
            const bool errorSmall = magnitude < halfUlp * (1 - 0x1p-10);
            if (errorSmall && left < days) {
                a = sum;
                days = left;
                continue;
            }
            if (!errorSmall)
                exactDays = days - left;
        }
        do {
            a = dbl(ext(a) + d);
            --days;
        } while (--exactDays > 0 && days > 0);
    }
    return a;
}

} // namespace ostavel
