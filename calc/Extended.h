// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Wide.h"

#include <cstdint>
#include <limits>

namespace ostavel {

// Doubles enter by their bits, so they must be IEEE 754 binary64.
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "double must be IEEE 754 binary64");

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
    // A finite value is significand() * 2^lastBitExponent(); exponent 0
    // holds the subnormals, scaled as exponent 1.
    constexpr int lastBitExponent() const {
        const int biased = biasedExponent();
        return (biased == 0 ? 1 : biased) - ExponentBias - 63;
    }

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

// A finite nonzero value as significand (leading bit set) times
// 2^(exponent - 63): the exponent is that of the leading bit.
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

constexpr Unpacked unpack(Extended v) {
    const int shift = countLeadingZeros(v.significand());
    return {v.negative(), v.lastBitExponent() + 63 - shift, v.significand() << shift};
}

namespace detail {
// An exact value given as a 128-bit significand (leading bit at bit 127,
// anything lost below folded into bit 0) times 2^(exponent - 127), rounded
// once to extended (see roundToFormat).
Extended roundToExtended(bool negative, int exponent, U128 significand);
} // namespace detail

} // namespace ostavel
