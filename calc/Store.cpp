// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Store.h"

#include "Rounding.h"

#include <bit>
#include <cstdint>

namespace ostavel {

double roundToDouble(Extended v) {
    using namespace doublebits;
    const std::uint64_t sign = v.negative() ? SignBit : 0;
    if (v.isNaN())
        return fromBits(sign | ExponentField | QuietNaNBit | (v.significand() << 1 >> 12));
    if (v.isInfinite())
        return fromBits(sign | ExponentField);
    if (v.isZero())
        return fromBits(sign);
    const Unpacked u = unpack(v);
    const RoundedFields r = roundToFormat<DoubleFormat>(u.exponent, U128{u.significand, 0});
    // The hidden bit is dropped; a subnormal's exponent field is 0.
    return fromBits(sign | (static_cast<std::uint64_t>(r.biasedExponent) << FractionWidth) |
                    (r.significand & FractionField));
}

namespace detail {

// The pairs that differenceOfDoubles leaves: two normal doubles of one sign
// whose exponents lie 12 or more apart, and all others. With the larger
// magnitude M * 2^d times the smaller's ulp and the smaller m: below 2^76
// units the exact difference M * 2^d - m is a 128-bit whole number, not 0,
// rounded by the one rounding of every operation. From d = 76 on, M * 2^d has
// 11 zero bits below its 64 and so is on the grid of 2^(d - 11) units
// (2^(d - 12) just below a power of two), and m < 2^53 is less than a quarter
// of that grid: the difference rounds to the larger operand itself. Other
// operands go the general way.
Extended differenceOfDoublesSlow(double a, double b) {
    using namespace doublebits;
    const std::uint64_t bitsA = bits(a), bitsB = bits(b);
    const int exponentA = biasedExponent(bitsA), exponentB = biasedExponent(bitsB);
    if (((bitsA ^ bitsB) & SignBit) != 0 || exponentA == 0 || exponentB == 0 ||
        exponentA == MaxBiasedExponent || exponentB == MaxBiasedExponent)
        return Extended(a) - Extended(b);
    std::uint64_t larger = (bitsA & FractionField) | HiddenBit;
    std::uint64_t smaller = (bitsB & FractionField) | HiddenBit;
    int largerExponent = exponentA, smallerExponent = exponentB;
    bool negative = (bitsA & SignBit) != 0;
    if (exponentA < exponentB) {
        std::swap(larger, smaller);
        std::swap(largerExponent, smallerExponent);
        negative = !negative;
    }
    const auto d = static_cast<unsigned>(largerExponent - smallerExponent); // 12 or more
    if (d >= 76) // the larger operand, whose 53 bits fit the 64 exactly
        return Extended::fromBits(
            negative,
            static_cast<std::uint16_t>(largerExponent - ExponentBias + Extended::ExponentBias),
            larger << (63 - FractionWidth));
    // The smaller operand's last bit is 2^(smallerExponent - bias - 52).
    const int lastBit = smallerExponent - ExponentBias - FractionWidth;
    const U128 difference = shiftLeft(U128{0, larger}, d) - U128{0, smaller};
    const int leading = countLeadingZeros(difference);
    const RoundedFields rounded = roundToFormat<ExtendedFormat>(
        lastBit + 127 - leading, shiftLeft(difference, static_cast<unsigned>(leading)));
    return Extended::fromBits(negative, static_cast<std::uint16_t>(rounded.biasedExponent),
                              rounded.significand);
}

double dblOfSumSlow(double a, double b) {
    // The sum rounded once and its exact error (TwoSum, either order). Where
    // the exact sum s + e fits 64 bits, the rounding to extended is exact and
    // s, rounded once, is the answer. It fits where e is a multiple of 2^-11
    // of s's ulp: then s + e is a multiple of that too, and below s's binade
    // end, so under 2^64 of them. Sums of doubles whose exponents lie close
    // (ties of a principal and the interest so far among them) end here.
    const double s = a + b;
    const double bPart = s - a;
    const double aPart = s - bPart;
    const double e = (a - aPart) + (b - bPart);
    using namespace doublebits;
    const Fields sFields = fields(s), eFields = fields(e);
    const auto normal = [](const Fields& f) {
        return f.biasedExponent != 0 && f.biasedExponent != MaxBiasedExponent;
    };
    // Both normal and finite, e not zero.
    if (normal(sFields) && normal(eFields)) {
        const int eLowestBit = eFields.lastBitExponent() + std::countr_zero(eFields.significand);
        if (eLowestBit >= sFields.lastBitExponent() + FractionWidth - 63)
            return s;
    }
    return dbl(Extended(a) + Extended(b));
}

double dblOfProductSlow(double a, double b) {
    return dbl(Extended(a) * Extended(b));
}

} // namespace detail

} // namespace ostavel
