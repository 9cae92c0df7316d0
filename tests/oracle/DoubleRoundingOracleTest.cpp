// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// dbl(ext(a + b)) and dbl(ext(a * b)) of two doubles, the two roundings of
// the day loop, bit for bit against the x87 unit (long double arithmetic,
// then the store into a double) and against MPFR. The operands reach the
// rare cases on purpose: sums and products whose rounding to 64 bits lands
// on the midpoint between two doubles, ties, binade edges, subnormals and
// the edge of overflow.

#include "MpfrRounding.h"
#include "tests/support/Random.h"
#include "tests/support/X87.h"

#include "calc/Exceptions.h"
#include "calc/Extended.h"
#include "calc/Store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace ostavel;

namespace {

using testsupport::coin;
using testsupport::Rng;
using testsupport::uniform;

#ifdef OSTAVEL_ORACLE_SANITIZED
constexpr long long AdditionsPerShard = 100'000;
#else
constexpr long long AdditionsPerShard = 10'000'000;
#endif
constexpr long long ProductsPerShard = AdditionsPerShard / 10;
constexpr int Shards = 10;
constexpr int MpfrEvery = 16; // MPFR is slower: it sees every 16th case

double fromBits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}
std::uint64_t bitsOf(double d) {
    return std::bit_cast<std::uint64_t>(d);
}

// A finite double: sign, biased exponent (0 for subnormals), 52 fraction bits.
double makeDouble(bool negative, int biased, std::uint64_t fraction) {
    return fromBits((negative ? 1ULL << 63 : 0) | (static_cast<std::uint64_t>(biased) << 52) |
                    (fraction & ((1ULL << 52) - 1)));
}

double anyFinite(Rng& rng) {
    return makeDouble(coin(rng), uniform(rng, 0, 2046), rng());
}

// Half an ulp of a normal double, as a double (exact).
double halfUlp(double d) {
    const int biased = static_cast<int>((bitsOf(d) >> 52) & 0x7FF);
    return std::ldexp(1.0, std::max(biased, 1) - 1023 - 53);
}

double nudge(double d, int steps) {
    for (; steps > 0; --steps)
        d = std::nextafter(d, HUGE_VAL);
    for (; steps < 0; ++steps)
        d = std::nextafter(d, -HUGE_VAL);
    return d;
}

// a + b where the exact sum lies at or next to the point where rounding to
// 64 bits lands on the midpoint between a and its neighbour. That happens
// for b from half an ulp of a times 1 - 2^-11 up to (not including) half an
// ulp: b is half an ulp times 1 - j * 2^-13, j from 0 to 4, then moved by a
// few of its own ulps. a is odd or even, at binade edges or not.
std::pair<double, double> nearMidpointSum(Rng& rng) {
    int biased = uniform(rng, 1, 2046);
    if (coin(rng))
        biased = uniform(rng, 60, 1200);
    std::uint64_t fraction = rng();
    switch (uniform(rng, 0, 4)) {
    case 0:
        fraction = 0; // a power of two
        break;
    case 1:
        fraction = ~0ULL; // just below one
        break;
    default:
        break;
    }
    const double a = makeDouble(coin(rng), biased, fraction);
    const double h = halfUlp(a);
    const double towardMidpoint = h * (1 - uniform(rng, 0, 4) * 0x1p-13);
    double b = nudge(towardMidpoint, uniform(rng, -3, 3));
    if (coin(rng))
        b = -b;
    if (coin(rng) && biased > 2)
        b = b / 2; // the midpoint below a power of two
    return coin(rng) ? std::pair{a, b} : std::pair{b, a};
}

// Sums as the day loop makes them: a running total and a small daily amount.
std::pair<double, double> runningTotal(Rng& rng) {
    const double total =
        std::ldexp(1.0 + static_cast<double>(rng() >> 12) * 0x1p-52, uniform(rng, -30, 180));
    const double daily =
        total * std::ldexp(1.0 + static_cast<double>(rng() >> 12) * 0x1p-52, -uniform(rng, 1, 40));
    return {total, daily};
}

// Both operands close to the largest double, or b near half its ulp.
std::pair<double, double> overflowEdgeSum(Rng& rng) {
    const double a = nudge(DBL_MAX, -uniform(rng, 0, 8));
    const double b =
        coin(rng)
            ? nudge(halfUlp(DBL_MAX) * (1 - uniform(rng, 0, 3) * 0x1p-12), uniform(rng, -3, 3))
            : fromBits(bitsOf(DBL_MAX) - static_cast<std::uint64_t>(uniform(rng, 0, 1 << 20)));
    const bool negative = coin(rng);
    return {negative ? -a : a, negative ? -b : b};
}

std::pair<double, double> drawSum(Rng& rng) {
    switch (uniform(rng, 0, 9)) {
    case 0:
        return {anyFinite(rng), anyFinite(rng)};
    case 1: { // exponents close together: cancellation, carries
        const int e = uniform(rng, 1, 2046);
        return {makeDouble(coin(rng), e, rng()),
                makeDouble(coin(rng), std::clamp(e + uniform(rng, -60, 60), 0, 2046), rng())};
    }
    case 2: // subnormals and the smallest normal doubles
        return {makeDouble(coin(rng), uniform(rng, 0, 2), rng()),
                makeDouble(coin(rng), uniform(rng, 0, 70), rng())};
    case 3:
        return overflowEdgeSum(rng);
    case 4:
    case 5:
        return runningTotal(rng);
    default:
        return nearMidpointSum(rng);
    }
}

std::uint64_t inverseMod2to64(std::uint64_t a) { // a odd
    std::uint64_t x = a;
    for (int k = 0; k < 5; ++k)
        x *= 2 - a * x;
    return x;
}

// Significands whose 106-bit product has its low 53 bits at 2^52 plus a
// small offset: rounding to 53 bits meets a tie or just misses one, and
// the offsets within 2^42 reach the rounding to 64 bits as well.
std::pair<double, double> nearMidpointProduct(Rng& rng, int biasedSum) {
    constexpr std::uint64_t Low53 = (1ULL << 53) - 1;
    while (true) {
        const std::uint64_t ma = (rng() & Low53) | (1ULL << 52) | 1;
        std::int64_t offset = static_cast<std::int64_t>(rng() >> (64 - uniform(rng, 1, 44)));
        if (coin(rng))
            offset = -offset;
        const std::uint64_t target = ((1ULL << 52) + static_cast<std::uint64_t>(offset)) & Low53;
        const std::uint64_t mb = (target * inverseMod2to64(ma)) & Low53;
        if (mb < (1ULL << 52))
            continue;
        const int ea = uniform(rng, std::max(1, biasedSum - 2046), std::min(2046, biasedSum - 1));
        const int eb = biasedSum - ea;
        return {makeDouble(coin(rng), ea, ma), makeDouble(coin(rng), eb, mb)};
    }
}

std::pair<double, double> drawProduct(Rng& rng) {
    switch (uniform(rng, 0, 9)) {
    case 0:
        return {anyFinite(rng), anyFinite(rng)};
    case 1: // products near overflow
        return nearMidpointProduct(rng, 1023 + 1023 + uniform(rng, -3, 2));
    case 2: // subnormal products
        return nearMidpointProduct(rng, 1023 + uniform(rng, -60, 2));
    case 3: { // a daily rate times a capital
        const double rate =
            std::ldexp(1.0 + static_cast<double>(rng() >> 12) * 0x1p-52, -uniform(rng, 9, 25));
        const double capital =
            std::ldexp(1.0 + static_cast<double>(rng() >> 12) * 0x1p-52, uniform(rng, 0, 1000));
        return {rate, capital};
    }
    default:
        return nearMidpointProduct(rng, 1023 + uniform(rng, -900, 900));
    }
}

// The two roundings on the x87 unit; nothing where the store overflows.
std::optional<double> x87Store(long double exact) {
    const double d = static_cast<double>(exact);
    if (std::isinf(d) && !std::isinf(exact))
        return std::nullopt;
    return d;
}

// The same by MPFR: the operation rounded to 64 bits in the extended range,
// then to a double.
enum class Op { Sum, Product };
std::optional<double> mpfrStore(Op op, double a, double b) {
    oracle::Number x(64), y(64), z(64);
    mpfr_set_d(x, a, MPFR_RNDN);
    mpfr_set_d(y, b, MPFR_RNDN);
    const int ternary = op == Op::Sum ? mpfr_add(z, x, y, MPFR_RNDN) : mpfr_mul(z, x, y, MPFR_RNDN);
    oracle::finishExtended(z, ternary);
    bool overflow = false;
    const double d = oracle::roundToDouble(z, overflow);
    if (overflow)
        return std::nullopt;
    return d;
}

std::optional<double> program(Op op, double a, double b) {
    try {
        return op == Op::Sum ? dbl(ext(a) + b) : dbl(ext(a) * b);
    } catch (const EOverflow&) {
        return std::nullopt;
    }
}

std::string show(std::optional<double> d) {
    return d ? oracle::describe(*d) : std::string("EOverflow");
}

bool same(std::optional<double> x, std::optional<double> y) {
    return x.has_value() == y.has_value() && (!x || bitsOf(*x) == bitsOf(*y));
}

class DoubleRoundingOracle : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { oracle::useExtendedRange(); }

    // Runs `count` cases of one operation; counts the cases where rounding
    // twice differs from rounding once, so the draws are seen to reach them.
    void compare(Op op, long long count, Rng& rng) {
        long long mismatches = 0, doubleRoundings = 0, overflows = 0;
        std::vector<std::string> examples;
        for (long long k = 0; k < count; ++k) {
            const auto [a, b] = op == Op::Sum ? drawSum(rng) : drawProduct(rng);
            const long double la = a, lb = b;
            const long double exact = op == Op::Sum ? la + lb : la * lb;
            const std::optional<double> want = x87Store(exact);
            const std::optional<double> got = program(op, a, b);
            bool ok = same(got, want);
            if (ok && k % MpfrEvery == 0)
                ok = same(got, mpfrStore(op, a, b));
            if (!want)
                ++overflows;
            else if (bitsOf(*want) != bitsOf(op == Op::Sum ? a + b : a * b))
                ++doubleRoundings;
            if (!ok && ++mismatches <= 5)
                examples.push_back(oracle::describe(a) + (op == Op::Sum ? " + " : " * ") +
                                   oracle::describe(b) + ": " + show(got) + ", x87 " + show(want) +
                                   ", MPFR " + show(mpfrStore(op, a, b)));
        }
        EXPECT_EQ(mismatches, 0) << ::testing::PrintToString(examples);
        EXPECT_GT(doubleRoundings, count / 1000);
        EXPECT_GT(overflows, count / 1000);
    }
};

TEST_P(DoubleRoundingOracle, SumsOfDoubles) {
    Rng rng(0x5A11 + static_cast<unsigned>(GetParam()));
    compare(Op::Sum, AdditionsPerShard, rng);
}

TEST_P(DoubleRoundingOracle, ProductsOfDoubles) {
    Rng rng(0x9B0D + static_cast<unsigned>(GetParam()));
    compare(Op::Product, ProductsPerShard, rng);
}

INSTANTIATE_TEST_SUITE_P(Shards, DoubleRoundingOracle, ::testing::Range(0, Shards),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Shard" + std::to_string(info.param);
                         });

} // namespace
