// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// dblDailySum, the day loop's run of additions with the same daily interest,
// against the days taken one by one, dbl(ext(a) + d) each (which the other
// oracle tests hold against the x87 unit and MPFR). The runs start in every
// kind of binade, cross binade edges, and use daily amounts whose remainder
// to the sum's grid lies at or next to half a step, where the run must fall
// back to the exact way, and up against the largest double.

#include "calc/DailySum.h"
#include "calc/Exceptions.h"
#include "calc/Store.h"
#include "tests/support/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>

using namespace ostavel;
using testsupport::Rng;
using testsupport::uniform;

namespace {

#ifdef OSTAVEL_ORACLE_SANITIZED
constexpr int Runs = 2'000;
#else
constexpr int Runs = 200'000;
#endif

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

// A daily amount for a sum near a: its remainder to a's grid u is drawn from
// the places that matter: near 0, near u/2 (on either side, or exactly), and
// anywhere.
double dailyAmount(Rng& rng, double a) {
    const int exponent = std::ilogb(a);
    const double u = std::ldexp(1.0, exponent - 52);
    const int below = uniform(rng, 1, 40);
    double d = std::ldexp(1.0 + std::uniform_real_distribution<double>(0, 1)(rng),
                          exponent - below); // a >= d
    const double whole = std::floor(d / u) * u;
    const double fraction =
        std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng), -uniform(rng, 10, 60));
    switch (rng() % 4) {
    case 0:
        d = whole + u / 2; // a tie on every day
        break;
    case 1:
        d = whole + u / 2 + u * fraction; // next to one
        break;
    case 2:
        d = whole + u * std::abs(fraction); // next to the grid
        break;
    default:
        break;
    }
    return d > 0 ? d : u;
}

TEST(DailySum, EqualsTheDaysOneByOne) {
    Rng rng(0xDA11);
    int compared = 0;
    for (int run = 0; run < Runs; ++run) {
        double a;
        switch (rng() % 5) {
        case 0:
            a = 0.0; // the first day of a term
            break;
        case 1: // just below a binade edge, so that the run crosses it
            a = std::nextafter(std::ldexp(1.0, uniform(rng, -30, 60)), 0.0);
            break;
        case 2: // near the largest double: the run may overflow
            a = DBL_MAX / std::ldexp(1.0 + std::uniform_real_distribution<double>(0, 1)(rng),
                                     uniform(rng, 0, 3));
            break;
        default:
            a = std::ldexp(1.0 + std::uniform_real_distribution<double>(0, 1)(rng),
                           uniform(rng, -30, 60));
            break;
        }
        const double d = dailyAmount(rng, a > 0 ? a : 1.0);
        const auto days = uniform(rng, 1, 400);
        const auto want = oneByOne(a, d, days);
        const auto got = inRuns(a, d, days);
        ASSERT_EQ(want.has_value(), got.has_value())
            << "overflow differs: a " << std::hexfloat << a << " d " << d << " days " << days;
        if (want) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*want), std::bit_cast<std::uint64_t>(*got))
                << std::hexfloat << "a " << a << " d " << d << " days " << days << ": want "
                << *want << ", got " << *got;
        }
        ++compared;
    }
    EXPECT_EQ(compared, Runs);
}

} // namespace
