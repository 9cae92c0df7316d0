// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Extended +, -, *, / and the store into a double, bit for bit against MPFR,
// on random operands across the whole range and on operands built to land
// at or next to a rounding tie.

#include "MpfrRounding.h"

#include "calc/Exceptions.h"
#include "calc/Extended.h"
#include "calc/FloatEnvironment.h"
#include "calc/Store.h"

#include "tests/support/Random.h"
#include "tests/support/X87.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace ostavel;
using oracle::Number;

namespace {

using testsupport::coin;
using testsupport::Rng;
using testsupport::uniform;

constexpr int CasesPerOperation = 1'000'000;

__extension__ typedef unsigned __int128 U128; // the exact product of two significands

constexpr unsigned ExtendedBias = 16383;
constexpr std::uint64_t TopBit = 1ULL << 63;

// A finite extended value: significand (top bit set) times 2^(exponent - 63),
// with the exponent unbiased. Below the normal range it becomes the
// subnormal (or zero) that keeps the same scale, as the format stores it.
long double makeExtended(bool negative, int exponent, std::uint64_t significand) {
    const int biased = exponent + static_cast<int>(ExtendedBias);
    if (biased >= 1)
        return oracle::extendedFromBits(negative, static_cast<unsigned>(biased),
                                        significand | TopBit);
    const int shift = 1 - biased;
    return oracle::extendedFromBits(negative, 0, shift >= 64 ? 0 : (significand | TopBit) >> shift);
}

// Any valid finite encoding, zero and subnormals included.
long double anyFinite(Rng& rng) {
    const unsigned biased = static_cast<unsigned>(uniform(rng, 0, 0x7FFE));
    std::uint64_t significand = rng();
    significand = biased == 0 ? significand & ~TopBit : significand | TopBit;
    return oracle::extendedFromBits(coin(rng), biased, significand);
}

// A significand with only its top `bits` bits free: short significands make
// exact results and ties common.
std::uint64_t shortSignificand(Rng& rng, int bits) {
    const std::uint64_t s = rng() | TopBit;
    return bits >= 64 ? s : s & ~((1ULL << (64 - bits)) - 1);
}

// An exponent anywhere in the range, the edges drawn more often than their share.
int anyExponent(Rng& rng) {
    switch (uniform(rng, 0, 5)) {
    case 0:
        return uniform(rng, -16445, -16300); // subnormal results
    case 1:
        return uniform(rng, 16250, 16383); // overflow
    case 2:
        return uniform(rng, -1100, 1100); // where doubles live
    default:
        return uniform(rng, -16382, 16383);
    }
}

unsigned bitLength(U128 v) {
    unsigned n = 0;
    while (v != 0) {
        v >>= 1;
        ++n;
    }
    return n;
}

// The whole number m (nonzero) times 2^scale.
long double fromInteger(bool negative, std::uint64_t m, int scale) {
    const unsigned length = bitLength(m);
    return makeExtended(negative, scale + static_cast<int>(length) - 1, m << (64 - length));
}

std::uint64_t inverseMod2to64(std::uint64_t a) { // a odd
    std::uint64_t x = a;                         // correct to 3 bits; each step doubles them
    for (int k = 0; k < 5; ++k)
        x *= 2 - a * x;
    return x;
}

enum class Op { Add, Sub, Mul, Div };

struct Operands {
    long double a, b;
};

// Addition and subtraction: b is half an ulp of a, or an odd multiple of it,
// then moved by a few of its own ulps, so the exact sum lies at a tie or
// just beside it.
Operands halfwayForSum(Rng& rng) {
    const int e = uniform(rng, -16300, 16300);
    const long double a = makeExtended(coin(rng), e, rng());
    // odd halves of a's ulp are ties, odd quarters lie a quarter ulp beside one
    const std::uint64_t odd = (static_cast<std::uint64_t>(uniform(rng, 0, 7)) << 1) | 1;
    long double b = fromInteger(coin(rng), odd, e - 64 - uniform(rng, 0, 1));
    for (int step = uniform(rng, -3, 3); step != 0; step += step > 0 ? -1 : 1)
        b = std::nextafter(b, step > 0 ? HUGE_VALL : -HUGE_VALL);
    return coin(rng) ? Operands{a, b} : Operands{b, a};
}

// Multiplication: two 64-bit significands whose 128-bit product has its low
// 64 bits at 2^63 + eps, that is at a tie (eps = 0) or just beside one. An
// odd significand times any b cannot do that, so a ends in s zero bits and b
// solves a * b = 2^63 + eps modulo 2^64, its top s bits free.
Operands halfwayForProduct(Rng& rng) {
    while (true) {
        const int s = uniform(rng, 1, 24);
        const std::uint64_t aOdd = ((rng() | TopBit) >> s) | 1;
        const std::uint64_t a = aOdd << s;
        const std::uint64_t target =
            TopBit + static_cast<std::uint64_t>(uniform(rng, -3, 3)) * (1ULL << s);
        const std::uint64_t low = ((target >> s) * inverseMod2to64(aOdd)) & (~0ULL >> s);
        const std::uint64_t high = (rng() | TopBit) & ~(~0ULL >> s);
        const std::uint64_t b = high | low;
        const U128 p = static_cast<U128>(a) * b;
        if (bitLength(p) != 128)
            continue;
        const int ea = uniform(rng, -8000, 8000);
        int eb = uniform(rng, -8000, 8000);
        if (uniform(rng, 0, 3) == 0) // a product in the subnormal range or past the top
            eb = (coin(rng) ? -16400 : 16383) - ea + uniform(rng, -70, 5);
        return {makeExtended(coin(rng), ea, a), makeExtended(coin(rng), eb, b)};
    }
}

// Division: a is b * (q + 1/2) rounded to 64 bits, q a 64-bit quotient, so
// a / b lies within about an ulp of a tie (an exact tie is impossible).
Operands nearHalfwayForQuotient(Rng& rng) {
    const std::uint64_t b = (rng() >> 1) | (1ULL << 62); // 63 bits
    const std::uint64_t qHalf = rng() | 1;               // 2q+1 = 2^64 + qHalf: 65 bits, odd
    const U128 p = (static_cast<U128>(b) << 64) + static_cast<U128>(b) * qHalf;
    const unsigned shift = bitLength(p) - 64;
    std::uint64_t a = static_cast<std::uint64_t>(p >> shift);
    const U128 rest = p & ((static_cast<U128>(1) << shift) - 1);
    const U128 half = static_cast<U128>(1) << (shift - 1);
    if (rest > half || (rest == half && (a & 1)))
        ++a;
    a += static_cast<std::uint64_t>(uniform(rng, -1, 1));
    if ((a & TopBit) == 0) // carried out of 64 bits: the tie below 2^64 will do
        a = ~0ULL;
    const int ea = uniform(rng, -8000, 8000);
    int eb = uniform(rng, -8000, 8000);
    if (uniform(rng, 0, 3) == 0)
        eb = ea - (coin(rng) ? -16400 : 16383) + uniform(rng, -5, 70);
    return {makeExtended(coin(rng), ea, a), fromInteger(coin(rng), b, eb)};
}

Operands drawOperands(Op op, Rng& rng) {
    switch (uniform(rng, 0, 9)) {
    case 0:
    case 1:
        return {anyFinite(rng), anyFinite(rng)};
    case 2:
    case 3:
    case 4: { // exponents close together: cancellation, carries, sticky bits
        const int e = anyExponent(rng);
        return {makeExtended(coin(rng), e, rng()),
                makeExtended(coin(rng), e + uniform(rng, -70, 70), rng())};
    }
    case 5: {
        const int e = anyExponent(rng);
        return {makeExtended(coin(rng), e, shortSignificand(rng, uniform(rng, 1, 40))),
                makeExtended(coin(rng), e + uniform(rng, -70, 70),
                             shortSignificand(rng, uniform(rng, 1, 40)))};
    }
    default:
        switch (op) {
        case Op::Add:
        case Op::Sub:
            return halfwayForSum(rng);
        case Op::Mul:
            return halfwayForProduct(rng);
        case Op::Div:
            return nearHalfwayForQuotient(rng);
        }
    }
    return {};
}

const char* name(Op op) {
    switch (op) {
    case Op::Add:
        return "+";
    case Op::Sub:
        return "-";
    case Op::Mul:
        return "*";
    case Op::Div:
        return "/";
    }
    return "?";
}

std::string testName(Op op) {
    switch (op) {
    case Op::Add:
        return "Add";
    case Op::Sub:
        return "Sub";
    case Op::Mul:
        return "Mul";
    case Op::Div:
        return "Div";
    }
    return "Unknown";
}

void PrintTo(Op op, std::ostream* os) {
    *os << testName(op);
}

class ArithmeticOracle : public ::testing::TestWithParam<Op> {
protected:
    void SetUp() override {
        InitFloatEnvironment();
        oracle::useExtendedRange();
    }
};

TEST_P(ArithmeticOracle, ExtendedOperationRoundsOnceToNearestEven) {
    const Op op = GetParam();
    Rng rng(0x05A7E1 + static_cast<unsigned>(op));
    Number x(64), y(64), z(64), wider(65);
    int mismatches = 0, nans = 0, ties = 0;
    std::vector<std::string> examples;
    auto apply = [op](mpfr_ptr result, mpfr_srcptr u, mpfr_srcptr v) {
        switch (op) {
        case Op::Add:
            return mpfr_add(result, u, v, MPFR_RNDN);
        case Op::Sub:
            return mpfr_sub(result, u, v, MPFR_RNDN);
        case Op::Mul:
            return mpfr_mul(result, u, v, MPFR_RNDN);
        case Op::Div:
            return mpfr_div(result, u, v, MPFR_RNDN);
        }
        return 0;
    };

    for (int k = 0; k < CasesPerOperation; ++k) {
        const Operands o = drawOperands(op, rng);
        const Extended a = x87::toExtended(o.a), b = x87::toExtended(o.b);
        Extended got;
        switch (op) {
        case Op::Add:
            got = a + b;
            break;
        case Op::Sub:
            got = a - b;
            break;
        case Op::Mul:
            got = a * b;
            break;
        case Op::Div:
            got = a / b;
            break;
        }
        mpfr_set_ld(x, o.a, MPFR_RNDN); // exact
        mpfr_set_ld(y, o.b, MPFR_RNDN);
        const int ternary = apply(z, x, y);
        // A tie: exact in 65 bits but not in 64, with a normal result.
        if (ternary != 0 && apply(wider, x, y) == 0 && mpfr_regular_p(z) &&
            mpfr_get_exp(z) > oracle::ExtendedEmin + 63)
            ++ties;
        oracle::finishExtended(z, ternary);
        if (mpfr_nan_p(z)) { // 0/0 from two zero draws
            ++nans;
            if (!std::isnan(x87::toLongDouble(got)) && ++mismatches <= 5)
                examples.push_back(oracle::describe(o.a) + name(op) + oracle::describe(o.b) +
                                   " should be NaN");
            continue;
        }
        const long double want = mpfr_get_ld(z, MPFR_RNDN); // exact: z fits the format
        if (!(oracle::bitsOf(x87::toLongDouble(got)) == oracle::bitsOf(want)) && ++mismatches <= 5)
            examples.push_back(
                oracle::describe(o.a) + " " + name(op) + " " + oracle::describe(o.b) + " = " +
                oracle::describe(x87::toLongDouble(got)) + ", MPFR " + oracle::describe(want));
    }
    EXPECT_EQ(mismatches, 0) << ::testing::PrintToString(examples);
    EXPECT_LT(nans, CasesPerOperation / 1000);
    // The draws do reach ties (a quotient of two 64-bit values never is one).
    if (op == Op::Div)
        EXPECT_EQ(ties, 0);
    else
        EXPECT_GT(ties, CasesPerOperation / 50);
}

INSTANTIATE_TEST_SUITE_P(Operations, ArithmeticOracle,
                         ::testing::Values(Op::Add, Op::Sub, Op::Mul, Op::Div),
                         [](const ::testing::TestParamInfo<Op>& info) {
                             return testName(info.param);
                         });

// Extended values for the store into a double: ties between neighbouring
// doubles (normal, subnormal, at the top of the range) and the extended
// values a few ulps beside them, plus values anywhere in the extended range.
long double drawForStore(Rng& rng) {
    const int kind = uniform(rng, 0, 9);
    if (kind <= 1)
        return anyFinite(rng);
    if (kind <= 3)
        return makeExtended(coin(rng), uniform(rng, -1140, 1030), rng());
    if (kind == 4) { // beside the halfway point above the largest double
        long double v = static_cast<long double>(DBL_MAX) + std::ldexp(1.0L, 970);
        for (int step = uniform(rng, -6, 6); step != 0; step += step > 0 ? -1 : 1)
            v = std::nextafter(v, step > 0 ? HUGE_VALL : -HUGE_VALL);
        return coin(rng) ? v : -v;
    }
    // A tie between a double and the next one, then a few extended ulps off.
    double d;
    switch (uniform(rng, 0, 3)) {
    case 0: { // subnormal doubles and the smallest normal ones
        std::uint64_t bits = rng() & ((1ULL << 53) - 1);
        std::memcpy(&d, &bits, 8);
        break;
    }
    case 1: // the largest doubles
        d = DBL_MAX;
        for (int s = uniform(rng, 0, 200); s > 0; --s)
            d = std::nextafter(d, 0.0);
        break;
    default: {
        std::uint64_t bits = (static_cast<std::uint64_t>(uniform(rng, 1, 2046)) << 52) |
                             (rng() & ((1ULL << 52) - 1));
        std::memcpy(&d, &bits, 8);
        break;
    }
    }
    const double next = std::nextafter(d, HUGE_VAL);
    long double v = std::isinf(next) ? static_cast<long double>(d) + std::ldexp(1.0L, 970)
                                     : (static_cast<long double>(d) + next) / 2; // exact
    for (int step = uniform(rng, -3, 3); step != 0; step += step > 0 ? -1 : 1)
        v = std::nextafter(v, step > 0 ? HUGE_VALL : -HUGE_VALL);
    return coin(rng) ? v : -v;
}

TEST(StoreOracle, RoundsOnceToNearestEvenAndOverflowsPastTheLargestDouble) {
    InitFloatEnvironment();
    oracle::useExtendedRange();
    Rng rng(0xD0B1E);
    Number x(64), to53(53), to54(54);
    int mismatches = 0, overflows = 0, ties = 0;
    std::vector<std::string> examples;
    auto note = [&](const std::string& text) {
        if (++mismatches <= 5)
            examples.push_back(text);
    };

    for (int k = 0; k < CasesPerOperation; ++k) {
        const long double v = drawForStore(rng);
        mpfr_set_ld(x, v, MPFR_RNDN);
        if (mpfr_set(to53, x, MPFR_RNDN) != 0 && mpfr_set(to54, x, MPFR_RNDN) == 0 &&
            mpfr_get_exp(x) > oracle::DoubleEmin + 52 && mpfr_get_exp(x) <= oracle::DoubleEmax)
            ++ties; // halfway between two normal doubles
        bool overflow = false;
        const double want = oracle::roundToDouble(x, overflow);
        const Extended e = x87::toExtended(v);

        const double plain = ostavel::roundToDouble(e);
        if (oracle::bitsOf(plain) != oracle::bitsOf(want))
            note("roundToDouble(" + oracle::describe(v) + ") = " + oracle::describe(plain) +
                 ", MPFR " + oracle::describe(want));
        try {
            const double checked = dbl(e);
            if (overflow)
                note("dbl(" + oracle::describe(v) + ") gave " + oracle::describe(checked) +
                     " instead of EOverflow");
            else if (oracle::bitsOf(checked) != oracle::bitsOf(want))
                note("dbl(" + oracle::describe(v) + ") = " + oracle::describe(checked) + ", MPFR " +
                     oracle::describe(want));
        } catch (const EOverflow& error) {
            ++overflows;
            if (!overflow)
                note("dbl(" + oracle::describe(v) + ") raised EOverflow; MPFR gives " +
                     oracle::describe(want));
            if (error.Message != OverflowMessage)
                note("EOverflow says " + error.Message);
        }
    }
    EXPECT_EQ(mismatches, 0) << ::testing::PrintToString(examples);
    // Enough draws reach both sides of the boundary for the check to mean something.
    EXPECT_GT(overflows, CasesPerOperation / 20);
    EXPECT_LT(overflows, CasesPerOperation / 2);
    EXPECT_GT(ties, CasesPerOperation / 50);
}

// A double whose exponent field is `biased` and whose fraction is random.
double doubleWithExponent(Rng& rng, int biased, bool negative) {
    const std::uint64_t bits = (negative ? 1ULL << 63 : 0) |
                               (static_cast<std::uint64_t>(biased) << 52) |
                               (rng() & ((1ULL << 52) - 1));
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

// ext(a) - b of two doubles takes its own way for two normal doubles of one
// sign (exactly, by 64-bit or 128-bit whole numbers, or the larger operand
// alone once the exponents lie 76 or more apart): against the x87 unit for
// every exponent gap on both sides of those edges, equal operands, both
// orders, both signs, and the operands it leaves to the general way.
TEST(DifferenceOracle, DifferenceOfDoublesRoundsOnceToNearestEven) {
    InitFloatEnvironment();
    Rng rng(0xD1FF);
    int mismatches = 0;
    std::vector<std::string> examples;
    for (int k = 0; k < CasesPerOperation; ++k) {
        const bool negative = coin(rng);
        const int gap = uniform(rng, 0, 90);
        const int biased = uniform(rng, 1 + gap, 2046);
        double a = doubleWithExponent(rng, biased, negative);
        double b;
        switch (uniform(rng, 0, 9)) {
        case 0: // equal, or a few ulps apart
            b = a;
            for (int step = uniform(rng, -3, 3); step != 0; step += step > 0 ? -1 : 1)
                b = std::nextafter(b, step > 0 ? HUGE_VAL : -HUGE_VAL);
            break;
        case 1: // the other sign
            b = doubleWithExponent(rng, biased - gap, !negative);
            break;
        case 2: { // zero, a subnormal, an infinity or a NaN
            const double specials[] = {0.0, -0.0, 0x1p-1074, -0x1.8p-1060, HUGE_VAL, -HUGE_VAL,
                                       std::nan("")};
            b = specials[uniform(rng, 0, 6)];
            break;
        }
        case 3: // a power of two, whose binade below has the finer grid
            b = std::ldexp(negative ? -1.0 : 1.0, biased - gap - 1023);
            break;
        default:
            b = doubleWithExponent(rng, biased - gap, negative);
            break;
        }
        if (coin(rng))
            std::swap(a, b);
        const Extended got = ext(a) - b;
        const long double want = static_cast<long double>(a) - static_cast<long double>(b);
        const long double gotValue = x87::toLongDouble(got);
        const bool agree = std::isnan(want) ? std::isnan(gotValue)
                                            : oracle::bitsOf(gotValue) == oracle::bitsOf(want);
        if (!agree && ++mismatches <= 5)
            examples.push_back(oracle::describe(a) + " - " + oracle::describe(b) + " = " +
                               oracle::describe(gotValue) + ", x87 " + oracle::describe(want));
    }
    EXPECT_EQ(mismatches, 0) << ::testing::PrintToString(examples);
}

// The same at the edges that random draws miss: for every gap from 10 to 78
// exponents, the larger significand a power of two (whose difference can
// fall into the binade below), just above it or all ones, and the smaller
// at a tie of either binade's rounding, just beside it, or at its ends.
TEST(DifferenceOracle, DifferenceOfDoublesAtTiesAndTheBinadeBelow) {
    InitFloatEnvironment();
    int mismatches = 0;
    std::vector<std::string> examples;
    const double top = 0x1p52;
    for (int gap = 10; gap <= 78; ++gap) {
        // The rest of m below the rounding's last place: 2^(s - 1) is the tie
        // where the difference keeps H's binade, 2^(s - 2) where it falls.
        const int s = gap - 11;
        std::vector<double> smaller{top, 2 * top - 1, top + 1};
        for (const int place : {s - 1, s - 2})
            if (place >= 0 && place < 52)
                for (const double nudge : {-1.0, 0.0, 1.0}) {
                    const double tie = top + std::ldexp(1.0, place);
                    smaller.push_back(tie + nudge);
                    smaller.push_back(tie + std::ldexp(1.0, place + 1) + nudge); // the other parity
                }
        for (const double M : {top, top + 1, 2 * top - 1})
            for (const double m : smaller)
                for (const bool negative : {false, true})
                    for (const bool swapped : {false, true}) {
                        double a = negative ? -M : M;
                        double b = std::ldexp(negative ? -m : m, -gap);
                        if (swapped)
                            std::swap(a, b);
                        const Extended got = ext(a) - b;
                        const long double want = static_cast<long double>(a) - static_cast<long double>(b);
                        if (oracle::bitsOf(x87::toLongDouble(got)) != oracle::bitsOf(want) && ++mismatches <= 5)
                            examples.push_back(oracle::describe(a) + " - " + oracle::describe(b) + " = " +
                                               oracle::describe(x87::toLongDouble(got)) + ", x87 " +
                                               oracle::describe(want));
                    }
    }
    EXPECT_EQ(mismatches, 0) << ::testing::PrintToString(examples);
}

} // namespace
