// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// dblDailySum, the day loop's run of additions with the same daily interest,
// against the days taken one by one, dbl(ext(a) + d) each (which the other
// oracle tests hold against the x87 unit and MPFR).
//
// The run takes whole steps of a's binade grid u and leaves that form where
// a sum reaches the binade's end, where d's rest to u rounds to the midpoint
// u/2, and outside the normal binades. The cases are built to land on each
// of those: binade ends reached exactly, missed by one step of d's grid or
// passed; rests at, next to and far from u/2 and at the ends of the window
// that rounds to it; d above a, d far below u; subnormal sums and sums at the
// largest double; runs that end inside a binade and on its end.

#include "calc/DailySum.h"
#include "calc/DoubleBits.h"
#include "calc/Exceptions.h"
#include "calc/Store.h"
#include "tests/support/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>

using namespace ostavel;
using testsupport::coin;
using testsupport::Rng;
using testsupport::uniform;

namespace {

#ifdef OSTAVEL_ORACLE_SANITIZED
constexpr int Runs = 300'000;
#else
constexpr int Runs = 1'200'000;
#endif

// Steps of u in a binade: a = s u with 2^52 <= s < BinadeEnd.
constexpr std::uint64_t BinadeEnd = std::uint64_t{1} << 53;
constexpr int TopField = doublebits::MaxBiasedExponent - 1;

std::optional<double> oneByOne(double a, double d, std::int32_t days) {
    try {
        for (std::int32_t day = 0; day < days; ++day)
            a = dbl(ext(a) + d);
        return a;
    } catch (const EOverflow&) {
        return std::nullopt;
    }
}

std::optional<double> inRuns(double a, double d, std::int32_t days) {
    try {
        return dblDailySum(a, d, days);
    } catch (const EOverflow&) {
        return std::nullopt;
    }
}

std::uint64_t uniform64(Rng& rng, std::uint64_t lo, std::uint64_t hi) {
    return std::uniform_int_distribution<std::uint64_t>(lo, hi)(rng);
}

// A whole number below 2^bits, every size alike.
std::uint64_t anySize(Rng& rng, int bits) {
    const int size = uniform(rng, 0, bits);
    return size == 0
               ? 0
               : uniform64(rng, std::uint64_t{1} << (size - 1), (std::uint64_t{1} << size) - 1);
}

// The double s u in the binade of the biased exponent `field`.
double inBinade(int field, std::uint64_t s) {
    return doublebits::fromBits(
        (static_cast<std::uint64_t>(field - 1) << doublebits::FractionWidth) + s);
}

// q u + rest u / 2^finer for a's grid u in the binade of `field`, with
// q 2^finer + rest below 2^53 (so that it is a double, where it is not
// subnormal).
double daily(int field, int finer, std::uint64_t q, std::uint64_t rest) {
    const auto whole = static_cast<double>((q << finer) + rest);
    return std::ldexp(whole, field - 1075 - finer);
}

// The rest to u, in steps of u / 2^finer, from the places that decide a
// day: u/2, the ends of the window of u/2 - u/2^12 to u/2 + u/2^12 that
// rounds to it, one step of d's grid off each, near 0 and near u, the ties
// of the 64-bit rounding anywhere, and anywhere at all.
std::uint64_t rest(Rng& rng, int finer) {
    const std::uint64_t whole = std::uint64_t{1} << finer;
    const std::uint64_t half = whole >> 1;
    const std::uint64_t window = finer >= 12 ? std::uint64_t{1} << (finer - 12) : 0;
    const std::uint64_t off = rng() % 3; // 0 on the place, else one step below or above
    const auto near = [&](std::uint64_t place) {
        const std::uint64_t r = off == 0 ? place : off == 1 ? place - 1 : place + 1;
        return std::min(r, whole - 1);
    };
    switch (rng() % 8) {
    case 0:
        return half;
    case 7: // a tie of the 64-bit rounding anywhere: an odd multiple of u/2^12
        if (finer >= 12)
            return (2 * uniform64(rng, 0, 2047) + 1) << (finer - 12);
        return half;
    case 1:
        return near(half);
    case 2:
        return near(half - window);
    case 3:
        return near(half + window);
    case 4:
        return std::min(anySize(rng, finer), whole - 1); // near 0 mostly
    case 5:
        return whole - 1 - std::min(anySize(rng, finer), whole - 1); // near u
    default:
        return uniform64(rng, 0, whole - 1);
    }
}

int field(Rng& rng) {
    switch (rng() % 8) {
    case 0:
        return uniform(rng, 1, TopField);
    case 1:
        return TopField - uniform(rng, 0, 2); // sums up to the largest double
    case 2:
        return uniform(rng, 1, 60); // the lowest binades, their d subnormal
    default:
        return uniform(rng, 1023 - 40, 1023 + 60);
    }
}

struct Case {
    double a, d;
    std::int32_t days;
};

// A run aimed at the binade's end: d is q u + a rest, and a lies so many
// whole days below the end that a chosen day reaches it exactly, or falls
// short of it or passes it by one step or by any part of a day. The run
// stops before that day, on it, or after it.
Case towardTheEnd(Rng& rng) {
    const int f = field(rng);
    const int finer = uniform(rng, 1, 60);
    const std::uint64_t q = finer >= 53 ? 0 : anySize(rng, 53 - finer);
    const std::uint64_t r = rest(rng, finer);
    const double d = daily(f, finer, q, r);
    // What a day adds: q, q + 1, or at the midpoint q for an even s + q,
    // q + 1 for an odd one, and after that day the even one of them.
    const std::uint64_t scaled = finer >= 64 ? 0 : r << (64 - finer);
    const std::uint64_t half = std::uint64_t{1} << 63, window = half >> 11;
    const bool midpoint = scaled >= half - window && scaled <= half + window;
    const std::uint64_t step = midpoint ? q + (q & 1) : q + (scaled > half + window ? 1 : 0);
    Case c{0, d, 0};
    if (step == 0) { // never moves: any a and any length
        c.a = inBinade(f, uniform64(rng, BinadeEnd / 2, BinadeEnd - 1));
        c.days = rng() % 64 == 0 ? uniform(rng, 1, 60'000) : uniform(rng, 1, 400);
        return c;
    }
    const auto n = static_cast<std::uint64_t>(
        std::min<std::uint64_t>(uniform(rng, 1, 300), (BinadeEnd / 2) / step));
    std::int64_t miss = 0; // where the n-th day lands, from the end
    switch (rng() % 4) {
    case 0:
        break;
    case 1:
        miss = coin(rng) ? 1 : -1;
        break;
    default:
        miss = static_cast<std::int64_t>(uniform64(rng, 0, 2 * step)) -
               static_cast<std::int64_t>(step);
        break;
    }
    std::uint64_t s = BinadeEnd + static_cast<std::uint64_t>(miss) - n * step;
    if (midpoint) {
        // Days 2 to n add step each from an even s; the first day reaches
        // that s from s - q (an even s + q) or s - q - 1 (an odd one).
        s += step; // the sum after the first day
        s &= ~std::uint64_t{1};
        s -= q + (coin(rng) ? 1 : 0);
    }
    s = std::clamp(s, BinadeEnd / 2, BinadeEnd - 1);
    c.a = inBinade(f, s);
    const auto last = static_cast<std::int32_t>(n);
    switch (rng() % 4) {
    case 0:
        c.days = std::max(1, last - 1);
        break;
    case 1:
        c.days = last;
        break;
    case 2:
        c.days = last + 1;
        break;
    default:
        c.days = last + uniform(rng, 1, 300);
        break;
    }
    return c;
}

// d above a: the first days leave the binade each, a starting at 0 among them.
Case dailyAboveTheSum(Rng& rng) {
    const int f = field(rng);
    const double d = inBinade(f, uniform64(rng, BinadeEnd / 2, BinadeEnd - 1));
    const double a = coin(rng) ? 0.0
                               : d * std::ldexp(std::uniform_real_distribution<double>(0, 1)(rng),
                                                -uniform(rng, 0, 60));
    return {a, d, uniform(rng, 1, 400)};
}

// d below u: from u/2 down to 2^-80 u, where a day adds nothing, across
// 2^-11 u, below which the run stops looking at d's bits; and d at the ends
// of the window around u/2, or one step of d's grid off them.
Case dailyFarBelowTheStep(Rng& rng) {
    const int f = std::max(field(rng), 90);
    const std::uint64_t s = uniform64(rng, BinadeEnd / 2, BinadeEnd - 1);
    const int below = uniform(rng, 1, 80);
    double d =
        std::ldexp(1.0 + std::uniform_real_distribution<double>(0, 1)(rng), f - 1075 - below);
    if (coin(rng)) // u/2^12 below or above u/2, or one step of d off those
        d = std::nextafter(std::ldexp(coin(rng) ? 2047.0 : 2049.0, f - 1075 - 12),
                           coin(rng) ? 0.0 : DBL_MAX);
    return {inBinade(f, s), d, rng() % 64 == 0 ? uniform(rng, 1, 50'000) : uniform(rng, 1, 400)};
}

// Subnormal sums and the lowest normal binade, which share the grid
// 2^-1074, and runs that cross into the next binades.
Case nearTheSubnormals(Rng& rng) {
    const std::uint64_t s = anySize(rng, 53);
    const double a = coin(rng) ? doublebits::fromBits(s) : 0.0;
    const double d = doublebits::fromBits(coin(rng) ? anySize(rng, 53) : anySize(rng, 12));
    return {a, d, uniform(rng, 1, 400)};
}

// Anything else: any sizes of a and d, a negative or infinite one, NaN.
Case anywhere(Rng& rng) {
    const int f = uniform(rng, 1, TopField);
    double a = inBinade(f, uniform64(rng, BinadeEnd / 2, BinadeEnd - 1));
    double d = std::ldexp(1.0 + std::uniform_real_distribution<double>(0, 1)(rng),
                          std::max(-1074, std::ilogb(a) - uniform(rng, -2, 70)));
    switch (rng() % 8) {
    case 0:
        a = -a;
        break;
    case 1:
        d = -d;
        break;
    case 2:
        a = coin(rng) ? -0.0 : INFINITY;
        break;
    case 3:
        d = coin(rng) ? 0.0 : coin(rng) ? -0.0 : NAN;
        break;
    default:
        break;
    }
    return {a, d, uniform(rng, 1, 400)};
}

TEST(DailySum, EqualsTheDaysOneByOne) {
    Rng rng(0xDA11);
    for (int run = 0; run < Runs; ++run) {
        const auto pick = rng() % 16;
        const char* const way = pick == 0   ? "d above a"
                                : pick == 1 ? "d far below u"
                                : pick == 2 ? "subnormal"
                                : pick == 3 ? "anywhere"
                                            : "toward the binade's end";
        const Case c = pick == 0   ? dailyAboveTheSum(rng)
                       : pick == 1 ? dailyFarBelowTheStep(rng)
                       : pick == 2 ? nearTheSubnormals(rng)
                       : pick == 3 ? anywhere(rng)
                                   : towardTheEnd(rng);
        const auto want = oneByOne(c.a, c.d, c.days);
        const auto got = inRuns(c.a, c.d, c.days);
        ASSERT_EQ(want.has_value(), got.has_value())
            << way << ", overflow differs: a " << std::hexfloat << c.a << " d " << c.d << " days "
            << std::dec << c.days;
        if (want) {
            ASSERT_EQ(doublebits::bits(*want), doublebits::bits(*got))
                << way << ": a " << std::hexfloat << c.a << " d " << c.d << " days " << std::dec
                << c.days << std::hexfloat << ": want " << *want << ", got " << *got;
        }
    }
}

} // namespace
