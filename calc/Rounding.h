// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one rounding of this program, for every binary format it rounds to:
// to nearest, ties to even, with the format's exponent range and subnormals.
// The extended operations and the store into a double both go through it,
// with their format as the parameter.

#include "Wide.h"

#include <cstdint>

namespace ostavel {

// A binary format: its significand bits (the leading one included) and the
// bias and largest value of its exponent field, which holds 0 for the
// subnormals and MaxBiasedExponent for infinities and NaNs.
struct BinaryFormat {
    int precision; // at most 64
    int exponentBias;
    int maxBiasedExponent;
};

inline constexpr BinaryFormat ExtendedFormat{64, 16383, 0x7FFF};
inline constexpr BinaryFormat DoubleFormat{53, 1023, 0x7FF};

// A rounded value's fields: the biased exponent, and the significand with its
// leading bit at bit precision - 1 (below it for a subnormal, whose exponent
// field is 0). MaxBiasedExponent with a significand of only the leading bit is
// infinity: the rounding went past the largest finite value.
struct RoundedFields {
    int biasedExponent;
    std::uint64_t significand;
};

// An exact value given as a 128-bit significand (leading bit at bit 127,
// anything lost below folded into bit 0) times 2^(exponent - 127), rounded
// once to the format. The format is a template parameter, so that each
// rounding compiles to the shifts of its own format.
template <BinaryFormat format>
constexpr RoundedFields roundToFormat(int exponent, U128 significand) {
    constexpr auto dropped = static_cast<unsigned>(128 - format.precision);
    constexpr std::uint64_t leadingBit = std::uint64_t{1} << (format.precision - 1);
    int biased = exponent + format.exponentBias;
    if (biased < 1) { // subnormal: the grid of the smallest normal binade
        significand = shiftRightSticky(significand, static_cast<unsigned>(1 - biased));
        biased = 0;
    }
    std::uint64_t kept = shiftRight(significand, dropped).lo;
    const U128 rest = significand - shiftLeft(U128{0, kept}, dropped);
    constexpr U128 half = shiftLeft(U128{0, 1}, dropped - 1);
    if (half < rest || (rest == half && (kept & 1) != 0)) {
        if (kept == (leadingBit << 1) - 1) { // carried out of the top
            kept = leadingBit;
            ++biased;
        } else {
            ++kept;
        }
    }
    if (biased == 0 && (kept & leadingBit) != 0)
        biased = 1; // a subnormal rounded up to the smallest normal value
    if (biased >= format.maxBiasedExponent)
        return {format.maxBiasedExponent, leadingBit};
    return {biased, kept};
}

} // namespace ostavel
