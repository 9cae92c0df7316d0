// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberTextDigits.h"

#include "BigUnsigned.h"

#include <array>
#include <cstdint>

namespace ostavel::numbertext {

namespace {

// 10^n for n up to 38, the largest below 2^128, as a table made at compile
// time.
constexpr std::size_t MaxU128PowerOfTen = 38;
constexpr auto PowersOfTen = [] {
    std::array<U128, MaxU128PowerOfTen + 1> powers{};
    U128 p{0, 1};
    for (auto& power : powers) {
        power = p;
        p = shiftLeft(p, 3) + shiftLeft(p, 1);
    }
    return powers;
}();

constexpr U128 powerOfTen(std::size_t n) {
    return PowersOfTen[n];
}

// "00", "01", ..., "99" in a row.
constexpr auto DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// The fast path for values near 1 multiplies the significand by 10^-scale
// in 128 bits, which needs 10^-scale below 2^64 (10^19 is the largest), and
// shifts the product right by -binary, which needs a shift below 128.
constexpr int MaxU64PowerOfTen = 19;
constexpr int MaxU128Shift = 127;

// log10(2) in 32-bit fixed point, rounded down: 1292913986 / 2^32 lies less
// than 1.2e-10 below log10(2).
constexpr long long Log10Of2Fixed32 = 1292913986;

// A first guess at the decimal exponent e of a magnitude m with 2^top <= m <
// 2^(top+1), in integers only: est = floor(top * Log10Of2Fixed32 / 2^32).
// With f = floor(top * log10 2): e is f or f + 1. For top >= 0 the fixed
// point is below top * log10 2 by less than 2e-6, so est is f or f - 1; for
// top < 0 it is above, so est >= f. Either way est >= e - 2, which is all the
// exact decision needs (it bounds the first quotient); est decides nothing.
constexpr int decimalExponentEstimate(int top) {
    return static_cast<int>((static_cast<long long>(top) * Log10Of2Fixed32) >> 32);
}

// The width of the quotient t below for a guess up to two below the exponent:
// t < 10^(Count+2) < 2^(4 * (Count+3)).
template <std::size_t Count> constexpr unsigned QuotientBits = 4 * (Count + 3);

} // namespace

// The first `count` significant digits of a finite nonzero magnitude,
// correctly rounded (an exact tie to the even last digit), and the decimal
// exponent of the first: magnitude ~ d0.d1d2... * 10^exponent.
//
// The exponent is decided exactly, with no floating-point estimate in the
// decision. With m the magnitude, s = e - Count + 1 and t = floor(m / 10^s),
// and since floor(x) >= N exactly when x >= N for a whole number N:
//
//   t >= 10^(Count-1)  <=>  m >= 10^e,
//   t <  10^Count      <=>  m <  10^(e+1).
//
// So the loop below stops only at the e with 10^e <= m < 10^(e+1). Only then
// is t rounded, to q = round(m / 10^s), half to even; 10^(Count-1) <= q <=
// 10^Count. q = 10^Count means the rounding carried into a new digit: the
// Count-digit value is 10^(e+1), written 100...0 with the exponent e + 1.
// (Deciding the exponent from the rounded q instead accepts a q that rounding
// at the next coarser place carried up to 10^(Count-1), as for 10^18 - 2.5.)
template <std::size_t Count>
int significantDigits(Extended magnitude, std::array<char, Count>& digits) {
    const std::uint64_t significand = magnitude.significand();
    // magnitude = significand * 2^binary, exactly, and its leading bit is
    // 2^top: 2^top <= m < 2^(top+1).
    const int binary = magnitude.lastBitExponent();
    const int top = unpack(magnitude).exponent;
    int exponent = decimalExponentEstimate(top);

    const U128 upper = powerOfTen(Count);
    const U128 lower = powerOfTen(Count - 1);

    for (;;) {
        // truncated = t = floor(magnitude / 10^scale), and how the rest compares with half
        // of 10^scale: below (-1), equal (0) or above (1).
        const int scale = exponent - static_cast<int>(Count) + 1;
        U128 truncated;
        int restAgainstHalf;
        if (scale <= 0 && -scale <= MaxU64PowerOfTen && binary <= 0 && -binary <= MaxU128Shift) {
            // Values near 1, the ones shown: significand * 10^-scale fits 128
            // bits (10^19 < 2^64), and the division by 2^-binary is a shift.
            const U128 product = multiplyWide(significand, powerOfTen(-scale).lo);
            const auto shift = static_cast<unsigned>(-binary);
            truncated = shiftRight(product, shift);
            if (shift == 0) {
                restAgainstHalf = -1;
            } else {
                const U128 remainder = product - shiftLeft(truncated, shift);
                const U128 half = shiftLeft(U128{0, 1}, shift - 1);
                restAgainstHalf = remainder < half ? -1 : remainder == half ? 0 : 1;
            }
        } else {
            BigUnsigned numerator(significand), denominator(1);
            if (binary >= 0)
                numerator.shiftLeft(static_cast<std::size_t>(binary));
            else
                denominator.shiftLeft(static_cast<std::size_t>(-binary));
            if (scale >= 0)
                denominator.multiplyByPowerOfTen(static_cast<std::size_t>(scale));
            else
                numerator.multiplyByPowerOfTen(static_cast<std::size_t>(-scale));
            // The estimate is at most two below the exponent, so t < 10^(Count+2).
            truncated = divideSmallQuotient(numerator, denominator, QuotientBits<Count>);
            numerator.shiftLeft(1); // twice the remainder against the divisor
            restAgainstHalf = compare(numerator, denominator);
        }
        if (truncated >= upper) {
            ++exponent;
            continue;
        }
        if (truncated < lower) {
            --exponent;
            continue;
        }
        U128 q = truncated;
        if (restAgainstHalf > 0 || (restAgainstHalf == 0 && (q.lo & 1) != 0))
            q = q + U128{0, 1};
        if (q == upper) {
            q = lower;
            ++exponent;
        }
        if (q.hi == 0) {
            // Up to 19 digits fit 64 bits; two at a time.
            std::uint64_t rest = q.lo;
            std::size_t k = Count;
            for (; k >= 2; k -= 2) {
                const auto pair = static_cast<std::size_t>(rest % 100);
                rest /= 100;
                digits[k - 1] = DigitPairs[2 * pair + 1];
                digits[k - 2] = DigitPairs[2 * pair];
            }
            if (k == 1)
                digits[0] = static_cast<char>('0' + rest % 10);
            return exponent;
        }
        for (std::size_t k = Count; k-- > 0;) {
            // q % 10 and q / 10 in 32-bit pieces
            std::uint64_t rest = 0;
            std::uint32_t parts[4] = {
                static_cast<std::uint32_t>(q.hi >> 32), static_cast<std::uint32_t>(q.hi),
                static_cast<std::uint32_t>(q.lo >> 32), static_cast<std::uint32_t>(q.lo)};
            for (auto& part : parts) {
                const std::uint64_t t = (rest << 32) | part;
                part = static_cast<std::uint32_t>(t / 10);
                rest = t % 10;
            }
            q = {(static_cast<std::uint64_t>(parts[0]) << 32) | parts[1],
                 (static_cast<std::uint64_t>(parts[2]) << 32) | parts[3]};
            digits[k] = static_cast<char>('0' + rest);
        }
        return exponent;
    }
}

template int significantDigits<18>(Extended, std::array<char, 18>&);
template int significantDigits<21>(Extended, std::array<char, 21>&);

} // namespace ostavel::numbertext
