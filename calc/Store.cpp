// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Store.h"

#include <bit>
#include <cstdint>

namespace ostavel {

namespace {
constexpr std::uint64_t TopBit = 1ULL << 63;
} // namespace

double roundToDouble(Extended v) {
    const std::uint64_t sign = v.negative() ? TopBit : 0;
    if (v.isNaN())
        return doublebits::fromBits(sign | doublebits::ExponentField | doublebits::QuietNaNBit |
                                    (v.significand() << 1 >> 12));
    if (v.isInfinite())
        return doublebits::fromBits(sign | doublebits::ExponentField);
    if (v.isZero())
        return doublebits::fromBits(sign);
    // The significand with its leading bit at bit 63, times 2^(exponent - 63);
    // exponent 0 holds subnormals, scaled as exponent 1.
    const int shift = std::countl_zero(v.significand());
    int exponent =
        (v.biasedExponent() == 0 ? 1 : v.biasedExponent()) - Extended::ExponentBias - shift;
    const std::uint64_t significand = v.significand() << shift;
    // Bits of the significand below the double's last place: 11 for a normal
    // double, more for a subnormal one.
    const int dropped = exponent >= -1022 ? 11 : 11 + (-1022 - exponent);
    if (dropped > 64) // below half the smallest subnormal
        return doublebits::fromBits(sign);
    const std::uint64_t kept = dropped == 64 ? 0 : significand >> dropped;
    const std::uint64_t rest = dropped == 64 ? significand : significand << (64 - dropped);
    std::uint64_t rounded = kept;
    if (rest > TopBit || (rest == TopBit && (kept & 1) != 0))
        ++rounded;
    if (dropped > 11) // subnormal; rounding up into 2^52 gives the smallest normal's bits
        return doublebits::fromBits(sign | rounded);
    if (rounded == 1ULL << 53) {
        rounded >>= 1;
        ++exponent;
    }
    if (exponent > doublebits::ExponentBias)
        return doublebits::fromBits(sign | doublebits::ExponentField);
    return doublebits::fromBits(sign |
                                (static_cast<std::uint64_t>(exponent + doublebits::ExponentBias)
                                 << doublebits::FractionWidth) |
                                (rounded & doublebits::FractionField));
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
    const std::uint64_t eBits = bits(e);
    const int sExponent = biasedExponent(bits(s));
    const int eExponent = biasedExponent(eBits);
    // Both normal and finite, e not zero.
    if (sExponent != 0 && sExponent != MaxBiasedExponent && eExponent != 0 &&
        eExponent != MaxBiasedExponent) {
        const std::uint64_t eSignificand = (eBits & FractionField) | HiddenBit;
        const int eLowestBit = eExponent - FractionWidth + std::countr_zero(eSignificand);
        if (eLowestBit >= sExponent - 63)
            return s;
    }
    return dbl(Extended(a) + Extended(b));
}

double dblOfProductSlow(double a, double b) {
    return dbl(Extended(a) * Extended(b));
}

} // namespace detail

} // namespace ostavel
