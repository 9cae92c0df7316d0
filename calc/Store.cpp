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
