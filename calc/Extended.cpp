// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Extended.h"

#include "DoubleBits.h"
#include "Rounding.h"
#include "Wide.h"

#include <cstdint>
#include <utility>

namespace ostavel {

namespace {

constexpr std::uint64_t TopBit = 1ULL << 63;

constexpr int Bias = Extended::ExponentBias;

// The invalid operation's result, the x87 unit's "indefinite": a negative quiet NaN.
constexpr Extended DefaultNaN =
    Extended::fromBits(true, Extended::MaxBiasedExponent, 0xC000000000000000u);

constexpr Extended infinity(bool negative) {
    return Extended::fromBits(negative, Extended::MaxBiasedExponent, TopBit);
}

constexpr Extended zero(bool negative) {
    return Extended::fromBits(negative, 0, 0);
}

Extended quieted(Extended nan) {
    return Extended::fromBits(nan.negative(), nan.biasedExponent(),
                              nan.significand() | 0xC000000000000000u);
}

// The one rounding of every operation (see roundToFormat).
Extended roundAndPack(bool negative, int exponent, U128 significand) {
    const RoundedFields r = roundToFormat<ExtendedFormat>(exponent, significand);
    return Extended::fromBits(negative, static_cast<std::uint16_t>(r.biasedExponent),
                              r.significand);
}

// a + b for finite nonzero operands, |a| >= |b|.
Extended addMagnitudes(Unpacked a, Unpacked b, bool subtract) {
    // Both significands with their leading bit at bit 126, one bit of room
    // for a carry. An addend shifted further than 63 places loses bits into
    // the sticky bit only; then the difference cancels at most one bit, so
    // they stay far below the rounding position.
    const U128 big{a.significand >> 1, a.significand << 63};
    const U128 small = shiftRightSticky(U128{b.significand >> 1, b.significand << 63},
                                        static_cast<unsigned>(a.exponent - b.exponent));
    const U128 sum = subtract ? big - small : big + small;
    if (sum.isZero())
        return zero(false); // an exact zero difference is +0 when rounding to nearest
    const int leading = countLeadingZeros(sum); // 0, or more after cancellation
    return roundAndPack(a.negative, a.exponent + 1 - leading,
                        shiftLeft(sum, static_cast<unsigned>(leading)));
}

bool magnitudeBelow(Unpacked a, Unpacked b) {
    return a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand);
}

Extended add(Extended a, Extended b) {
    if (a.isNaN())
        return quieted(a);
    if (b.isNaN())
        return quieted(b);
    if (a.isInfinite()) {
        if (b.isInfinite() && a.negative() != b.negative())
            return DefaultNaN;
        return a;
    }
    if (b.isInfinite())
        return b;
    if (a.isZero()) {
        if (b.isZero())
            return zero(a.negative() && b.negative());
        return b;
    }
    if (b.isZero())
        return a;
    Unpacked ua = unpack(a), ub = unpack(b);
    if (magnitudeBelow(ua, ub))
        std::swap(ua, ub);
    return addMagnitudes(ua, ub, ua.negative != ub.negative);
}

} // namespace

Extended::Extended(double v) {
    const doublebits::Fields d = doublebits::fields(v);
    constexpr int Widen = 63 - doublebits::FractionWidth; // the significand's leading bit to bit 63
    if (d.biasedExponent == doublebits::MaxBiasedExponent) {
        *this = fromBits(d.negative, MaxBiasedExponent, d.significand << Widen);
    } else if (d.biasedExponent != 0) {
        *this = fromBits(d.negative,
                         static_cast<std::uint16_t>(d.lastBitExponent() + 63 - Widen + Bias),
                         d.significand << Widen);
    } else if (d.significand == 0) {
        *this = zero(d.negative);
    } else { // a subnormal double is a normal extended value
        const int shift = countLeadingZeros(d.significand);
        *this = fromBits(d.negative,
                         static_cast<std::uint16_t>(d.lastBitExponent() + 63 - shift + Bias),
                         d.significand << shift);
    }
}

Extended::Extended(std::int32_t v) {
    if (v == 0)
        return;
    const bool negative = v < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(v))
                 : static_cast<std::uint64_t>(v);
    const int shift = countLeadingZeros(magnitude);
    *this = fromBits(negative, static_cast<std::uint16_t>(63 - shift + Bias), magnitude << shift);
}

Extended operator+(Extended a, Extended b) {
    return add(a, b);
}

Extended operator-(Extended a, Extended b) {
    return add(a, -b);
}

Extended operator*(Extended a, Extended b) {
    if (a.isNaN())
        return quieted(a);
    if (b.isNaN())
        return quieted(b);
    const bool negative = a.negative() != b.negative();
    if (a.isInfinite() || b.isInfinite()) {
        if (a.isZero() || b.isZero())
            return DefaultNaN;
        return infinity(negative);
    }
    if (a.isZero() || b.isZero())
        return zero(negative);
    const Unpacked ua = unpack(a), ub = unpack(b);
    const U128 product = multiplyWide(ua.significand, ub.significand); // bit 127 or 126 leads
    const int leading = countLeadingZeros(product);
    return roundAndPack(negative, ua.exponent + ub.exponent + 1 - leading,
                        shiftLeft(product, static_cast<unsigned>(leading)));
}

Extended operator/(Extended a, Extended b) {
    if (a.isNaN())
        return quieted(a);
    if (b.isNaN())
        return quieted(b);
    const bool negative = a.negative() != b.negative();
    if (a.isInfinite())
        return b.isInfinite() ? DefaultNaN : infinity(negative);
    if (b.isInfinite())
        return zero(negative);
    if (b.isZero())
        return a.isZero() ? DefaultNaN : infinity(negative);
    if (a.isZero())
        return zero(negative);
    const Unpacked ua = unpack(a), ub = unpack(b);
    // 66 quotient bits of the significands, floor(a / b * 2^65), so bit 65 or
    // 64 leads; the remainder tells whether anything is left below. The wide
    // division gives the first 65, floor(a * 2^64 / b); one more step of long
    // division the last.
    std::uint64_t remainder;
    const U128 first = divideWide(U128{ua.significand, 0}, ub.significand, remainder);
    const bool carry = (remainder & TopBit) != 0; // twice the remainder exceeds the divisor
    remainder <<= 1;
    const bool bit = carry || remainder >= ub.significand;
    if (bit)
        remainder -= ub.significand;
    U128 quotient = shiftLeft(first, 1);
    quotient.lo |= bit ? 1u : 0u;
    const int leading = countLeadingZeros(quotient);
    U128 significand = shiftLeft(quotient, static_cast<unsigned>(leading));
    significand.lo |= remainder != 0 ? 1u : 0u;
    return roundAndPack(negative, ua.exponent - ub.exponent + 62 - leading, significand);
}

bool operator==(Extended a, Extended b) {
    if (a.isNaN() || b.isNaN())
        return false;
    if (a.isZero() && b.isZero())
        return true;
    return a.negative() == b.negative() && a.biasedExponent() == b.biasedExponent() &&
           a.significand() == b.significand();
}

bool operator<(Extended a, Extended b) {
    if (a.isNaN() || b.isNaN() || (a.isZero() && b.isZero()))
        return false;
    if (a.negative() != b.negative())
        return a.negative();
    const bool magnitudeLess =
        a.biasedExponent() < b.biasedExponent() ||
        (a.biasedExponent() == b.biasedExponent() && a.significand() < b.significand());
    const bool magnitudeEqual =
        a.biasedExponent() == b.biasedExponent() && a.significand() == b.significand();
    return a.negative() ? !magnitudeLess && !magnitudeEqual : magnitudeLess;
}

Extended trunc(Extended v) {
    if (!v.isFinite() || v.isZero())
        return v;
    const Unpacked u = unpack(v);
    if (u.exponent < 0)
        return zero(v.negative());
    if (u.exponent >= 63)
        return v;
    const std::uint64_t whole = u.significand & ~((TopBit >> u.exponent) - 1);
    return Extended::fromBits(v.negative(), v.biasedExponent(), whole);
}

namespace detail {

Extended roundToExtended(bool negative, int exponent, U128 significand) {
    return roundAndPack(negative, exponent, significand);
}

} // namespace detail

} // namespace ostavel
