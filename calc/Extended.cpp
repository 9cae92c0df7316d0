// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Extended.h"

#include "DoubleBits.h"
#include "Wide.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace ostavel {

namespace {

constexpr std::uint64_t TopBit = 1ULL << 63;

// Leading zero bits, by the processor's own count where it has one.
int leadingZeros(std::uint64_t v) {
    return std::countl_zero(v);
}
int leadingZeros(U128 v) {
    return v.hi != 0 ? std::countl_zero(v.hi) : 64 + std::countl_zero(v.lo);
}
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

// A finite nonzero value as significand (leading bit set) times
// 2^(exponent - 63): the exponent is that of the leading bit.
struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

Unpacked unpack(Extended v) {
    const int biased = v.biasedExponent();
    const std::uint64_t s = v.significand();
    const int shift = leadingZeros(s);
    // Exponent 0 holds subnormals, scaled as exponent 1.
    return {v.negative(), (biased == 0 ? 1 : biased) - Bias - shift, s << shift};
}

// The one rounding of every operation: an exact result given as a 128-bit
// significand (leading bit at bit 127, anything lost below folded into bit
// 0) times 2^(exponent - 127), rounded to nearest even to 64 bits within the
// extended range: past the largest value it is infinite, below the smallest
// normal it keeps the bits a subnormal holds.
Extended roundAndPack(bool negative, int exponent, U128 significand) {
    int biased = exponent + Bias;
    if (biased < 1) {
        significand = shiftRightSticky(significand, static_cast<unsigned>(1 - biased));
        biased = 0;
    }
    std::uint64_t kept = significand.hi;
    const std::uint64_t rest = significand.lo;
    if (rest > TopBit || (rest == TopBit && (kept & 1) != 0)) {
        ++kept;
        if (kept == 0) { // carried out of the top
            kept = TopBit;
            ++biased;
        }
    }
    if (biased == 0 && (kept & TopBit) != 0)
        biased = 1; // a subnormal rounded up to the smallest normal value
    if (biased >= Extended::MaxBiasedExponent)
        return infinity(negative);
    return Extended::fromBits(negative, static_cast<std::uint16_t>(biased), kept);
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
    const int leading = leadingZeros(sum); // 0, or more after cancellation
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
    using namespace doublebits;
    const std::uint64_t b = bits(v);
    const bool negative = (b & SignBit) != 0;
    const int biased = doublebits::biasedExponent(b);
    const std::uint64_t fraction = b & FractionField;
    if (biased == MaxBiasedExponent) {
        *this = fraction == 0 ? infinity(negative)
                              : fromBits(negative, MaxBiasedExponent, TopBit | (fraction << 11));
    } else if (biased == 0) {
        if (fraction == 0) {
            *this = zero(negative);
        } else { // a subnormal double is a normal extended value
            const int shift = leadingZeros(fraction);
            *this = fromBits(negative, static_cast<std::uint16_t>(-1074 + 63 - shift + Bias),
                             fraction << shift);
        }
    } else {
        *this =
            fromBits(negative, static_cast<std::uint16_t>(biased - doublebits::ExponentBias + Bias),
                     TopBit | (fraction << 11));
    }
}

Extended::Extended(std::int32_t v) {
    if (v == 0)
        return;
    const bool negative = v < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(v))
                 : static_cast<std::uint64_t>(v);
    const int shift = leadingZeros(magnitude);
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
    const int leading = leadingZeros(product);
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
    const int leading = leadingZeros(quotient);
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

Extended roundToExtended(bool negative, int exponent, std::uint64_t hi, std::uint64_t lo) {
    return roundAndPack(negative, exponent, U128{hi, lo});
}

} // namespace detail

} // namespace ostavel
