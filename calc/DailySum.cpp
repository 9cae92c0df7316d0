// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DailySum.h"

#include "DoubleBits.h"
#include "Store.h"
#include "Wide.h"

#include <cstdint>

namespace ostavel {

// Why the days of one binade are one step.
//
// Let a >= 0 and d >= 0 be finite doubles, and a in the binade [2^k, 2^(k+1))
// of the doubles, whose grid step is u = 2^(k-52): a = s u with s whole,
// 2^52 <= s < 2^53. Write d = q u + rho, q whole, 0 <= rho < u.
//
// 1. If the day's exact sum a + d = (s + q) u + rho stays below 2^(k+1), it
//    lies in [2^k, 2^(k+1)), where the extended grid step is u / 2^11.
//    (s + q) u is on that grid, an even number of its steps, so the rounding
//    to 64 bits, to nearest even, rounds rho alone: to t u / 2^11 with t
//    whole, 0 <= t <= 2^11. t depends on rho only, not on s.
// 2. The rounding to 53 bits then rounds t u / 2^11 alone, to 0 or to u:
//    t < 2^10 gives (s + q) u and t > 2^10 gives (s + q + 1) u (2^53 u =
//    2^(k+1) is a double too). So the day adds the same i steps every day,
//    i = q or q + 1: s := s + i.
// 3. The one exception is t = 2^10, the midpoint, where the even one of
//    s + q and s + q + 1 is taken: the parity of s decides, day by day. From
//    an even s the day adds whichever of q and q + 1 is even, and s stays
//    even; from an odd s it adds the other one, which makes s even. So the
//    first day adds q or q + 1 by the parity of s + q, and every later day
//    the even one of q and q + 1.
// 4. t = 2^10 exactly where rho lies within half an extended step of u/2,
//    u/2 - u/2^12 <= rho <= u/2 + u/2^12: the two ends are ties between
//    t = 2^10 and an odd neighbour, and go to the even 2^10. Above that
//    window t > 2^10, below it t < 2^10.
// 5. Where s + i < 2^53 the condition of 1 holds: the exact sum is below
//    (s + q + 1) u, and s + q + 1 <= 2^53 (i = q) or s + q + 1 = s + i
//    < 2^53 (i = q + 1). So n days are s + n i exactly as long as
//    s + n i < 2^53. The day that reaches or passes 2^53 u, which may
//    overflow, is taken the exact way, and the next binade starts over.
// 6. Below 2^-1021 (the subnormals and the lowest normal binade) the grid
//    step is u = 2^-1074 throughout, with 0 <= s < 2^53. Every double is a
//    whole number of these steps, so rho = 0 and i = q; every multiple of u
//    below 2^53 u = 2^-1021 is a double and an extended value, so both
//    roundings leave the sum as it is, and 5 holds as it stands.
// 7. A d below u / 2^11 has q = 0 and t <= 1 < 2^10: it adds nothing, on
//    every day.
//
// So a run of days costs one step per binade and per call, in whole steps
// of u, where the days one by one cost an addition each.

namespace {

using namespace doublebits;

// s of the proof ends at 2^53: the binade's end, in steps of its grid.
constexpr std::uint64_t BinadeEnd = HiddenBit << 1;
// rho / u as a 64-bit fraction: u/2 and half the extended grid step.
constexpr std::uint64_t HalfStep = std::uint64_t{1} << 63;
constexpr std::uint64_t HalfExtendedStep = HalfStep >> 11;

// A non-negative finite double as whole steps of its binade's grid
// 2^(scale - 1075); the subnormals share the lowest normal binade's grid.
struct OnGrid {
    int scale;
    std::uint64_t steps;
};

OnGrid onGrid(double v) {
    const Fields f = fields(v);
    return {f.biasedExponent == 0 ? 1 : f.biasedExponent, f.significand};
}

double fromGrid(int scale, std::uint64_t steps) {
    return fromBits((static_cast<std::uint64_t>(scale - 1) << FractionWidth) + steps);
}

// What a day adds to a of the given scale, in steps of a's grid.
struct Increment {
    std::uint64_t steps;  // i; at the midpoint q
    bool midpoint;        // t = 2^10: the parity of s decides
    bool beyondTheBinade; // q >= 2^53: no day stays in the binade
};

Increment increment(OnGrid d, int aScale) {
    const int finer = aScale - d.scale; // d's grid step is u / 2^finer
    if (finer <= 0) {                   // d a whole number of steps, rho = 0
        const int coarser = -finer;
        if (coarser >= Precision || (d.steps >> (Precision - coarser)) != 0)
            return {0, false, true};
        return {d.steps << coarser, false, false};
    }
    if (finer >= 64) // d < 2^53 u / 2^64 = u / 2^11
        return {0, false, false};
    const std::uint64_t q = d.steps >> finer;
    const std::uint64_t rho = d.steps << (64 - finer); // rho / u, times 2^64
    const bool midpoint = rho - (HalfStep - HalfExtendedStep) <= 2 * HalfExtendedStep;
    const bool above = rho > HalfStep + HalfExtendedStep;
    return {q + (above ? 1u : 0u), midpoint, false};
}

// n / m for whole numbers n < 2^53 and m >= 1, rounded down: the double
// quotient, cut to a whole number (faster than a 64-bit division). Both enter
// exactly, and the rounded quotient keeps the whole part: it is not below
// k = floor(n / m), a double, and n / m lies at least 1/m below k + 1, while
// the rounding moves it by at most n / m * 2^-53 < 1/m.
std::uint64_t wholeQuotient(std::uint64_t n, std::uint64_t m) {
    return static_cast<std::uint64_t>(static_cast<double>(n) / static_cast<double>(m));
}

} // namespace

double dblDailySum(double a, double d, std::int32_t days) {
    const bool closedForm = ((bits(a) | bits(d)) & SignBit) == 0 &&
                            biasedExponent(bits(a)) != MaxBiasedExponent &&
                            biasedExponent(bits(d)) != MaxBiasedExponent;
    const OnGrid dSteps = onGrid(d);
    while (days > 0) {
        if (closedForm) {
            const OnGrid s = onGrid(a);
            const Increment i = increment(dSteps, s.scale);
            std::uint64_t steps = s.steps;
            std::uint64_t step = i.steps;
            bool inBinade = !i.beyondTheBinade;
            if (i.midpoint && inBinade) [[unlikely]] {
                const std::uint64_t first = step + ((steps + step) & 1);
                inBinade = first < BinadeEnd - steps;
                if (inBinade) {
                    steps += first;
                    --days;
                    step += step & 1;
                }
            }
            if (inBinade) {
                const U128 all = multiplyWide(static_cast<std::uint64_t>(days), step);
                if (all.hi == 0 && all.lo < BinadeEnd - steps)
                    return fromGrid(s.scale, steps + all.lo);
                // step > 0 here, and fewer days than are left fit.
                const std::uint64_t fit = wholeQuotient(BinadeEnd - 1 - steps, step);
                steps += fit * step;
                days -= static_cast<std::int32_t>(fit);
            }
            a = fromGrid(s.scale, steps);
        }
        // The day that leaves the binade, or any day outside the closed form.
        a = dbl(ext(a) + d);
        --days;
    }
    return a;
}

} // namespace ostavel
