// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The extended arithmetic on cases whose results can be checked by hand:
// each carries its derivation. The oracle tests compare millions of random
// cases with the x87 unit and MPFR; these stay readable and run everywhere.

#include "calc/Extended.h"
#include "calc/DailySum.h"
#include "calc/Exceptions.h"
#include "calc/NumberText.h"
#include "calc/Store.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <ostream>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <optional>
#include <string>

using namespace ostavel;

namespace {

constexpr std::uint64_t Top = 1ULL << 63;
constexpr std::uint16_t Bias = Extended::ExponentBias;

// Bits as sign, biased exponent, significand, for readable failures.
std::string bits(Extended v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%c %04x %016llx", v.negative() ? '-' : '+', v.biasedExponent(),
                  static_cast<unsigned long long>(v.significand()));
    return buf;
}

std::string bits(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", d);
    return buf;
}

TEST(Extended, DoublesAndWholeNumbersEnterExactly) {
    EXPECT_EQ(bits(Extended(1.0)), bits(Extended::fromBits(false, Bias, Top)));
    EXPECT_EQ(bits(Extended(-0.0)), bits(Extended::fromBits(true, 0, 0)));
    EXPECT_EQ(bits(Extended(std::int32_t{-3})),
              bits(Extended::fromBits(true, Bias + 1, 3ULL << 62)));
    EXPECT_EQ(bits(Extended(INT32_MIN)), bits(Extended::fromBits(true, Bias + 31, Top)));
    // The smallest subnormal double, 2^-1074, is a normal extended value.
    EXPECT_EQ(bits(Extended(DBL_TRUE_MIN)), bits(Extended::fromBits(false, Bias - 1074, Top)));
    // DBL_MAX: 53 ones, then zeros.
    EXPECT_EQ(bits(Extended(DBL_MAX)), bits(Extended::fromBits(false, Bias + 1023, ~0ULL << 11)));
    for (const double d : {0.1, -2.5e-300, DBL_MIN, DBL_TRUE_MIN * 3, 1e308, 505.022980443591})
        EXPECT_EQ(bits(roundToDouble(Extended(d))), bits(d));
}

struct OperationCase {
    const char* name;
    Extended result;
    Extended expected;
};

void PrintTo(const OperationCase& c, std::ostream* os) {
    *os << c.name;
}

class ExtendedOperation : public ::testing::TestWithParam<OperationCase> {};

TEST_P(ExtendedOperation, RoundsOnceToNearestEven) {
    EXPECT_EQ(bits(GetParam().result), bits(GetParam().expected));
}

const Extended One(1.0);
const Extended SmallestSubnormal = Extended::fromBits(false, 0, 1);
const Extended Largest = Extended::fromBits(false, 0x7FFE, ~0ULL);

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtendedOperation,
    ::testing::Values(
        // 1/3 = 0.0101...: the 64 bits 0xAAAA...AA, then 1010... rounds up to ...AB.
        OperationCase{"OneThird", One / Extended(3.0),
                      Extended::fromBits(false, Bias - 2, 0xAAAAAAAAAAAAAAABu)},
        // 1 + 2^-64 lies halfway between 1 and 1 + 2^-63: the even one, 1.
        OperationCase{"TieDown", One + Extended(0x1p-64), One},
        // 1 + 3 * 2^-64 lies halfway between 1 + 2^-63 (odd) and 1 + 2^-62 (even).
        OperationCase{"TieUp", One + Extended(0x3p-64), Extended::fromBits(false, Bias, Top | 2)},
        // 1 - 2^-65: below 1 the spacing is 2^-64, so this is a tie between
        // 1 - 2^-64 (odd) and 1 (even).
        OperationCase{"TieAcrossBinade", One - Extended(0x1p-65), One},
        // Cancellation leaves one bit.
        OperationCase{"Cancellation", Extended(1.0 + 0x1p-52) - One, Extended(0x1p-52)},
        OperationCase{"ExactZeroIsPositive", Extended(2.5) - Extended(2.5), Extended(0.0)},
        // (2^32 + 1)^2 = 2^64 + 2^33 + 1: the 1 is a quarter ulp below the
        // tie point; rounds down.
        OperationCase{"Product", Extended(4294967297.0) * Extended(4294967297.0),
                      Extended::fromBits(false, Bias + 64, Top | (1ULL << 32))},
        // Subnormals: half the smallest is a tie with 0 (even); 3/2 of it a tie
        // between 1 and 2 units, going to 2.
        OperationCase{"HalfSmallestSubnormal", SmallestSubnormal / Extended(2.0), Extended(0.0)},
        OperationCase{"ThreeHalvesSmallestSubnormal", SmallestSubnormal* Extended(1.5),
                      Extended::fromBits(false, 0, 2)},
        // The largest subnormal plus the smallest is the smallest normal value.
        OperationCase{"SubnormalCarriesIntoNormal",
                      Extended::fromBits(false, 0, Top - 1) + SmallestSubnormal,
                      Extended::fromBits(false, 1, Top)},
        OperationCase{"Overflow", Largest* Extended(2.0), Extended::fromBits(false, 0x7FFF, Top)},
        OperationCase{"DivisionBySubnormal", Extended(1.0) / SmallestSubnormal,
                      Extended::fromBits(false, 0x7FFF, Top)}),
    [](const ::testing::TestParamInfo<OperationCase>& info) {
        return std::string(info.param.name);
    });

TEST(Extended, ComparesAsNumbers) {
    EXPECT_TRUE(Extended(0.0) == Extended(-0.0));
    EXPECT_FALSE(Extended(0.0) < Extended(-0.0));
    const Extended nan = Extended(0.0) / Extended(0.0);
    EXPECT_TRUE(nan.isNaN());
    EXPECT_FALSE(nan == nan);
    EXPECT_FALSE(nan < One || One < nan);
    EXPECT_LT(Extended(-2.0), Extended(-1.0));
    EXPECT_LT(Extended(-1.0), SmallestSubnormal);
    EXPECT_LT(SmallestSubnormal, One);
    EXPECT_GT(Largest, Extended(DBL_MAX));
    EXPECT_LE(One, One);
}

TEST(Extended, TruncKeepsTheWholePart) {
    EXPECT_EQ(bits(trunc(Extended(30.9))), bits(Extended(30.0)));
    EXPECT_EQ(bits(trunc(Extended(-0.9))), bits(Extended(-0.0)));
    EXPECT_EQ(bits(trunc(Extended(50000.99))), bits(Extended(50000.0)));
    // Just below 50001: the whole part is 50000, though the nearest double is 50001.
    const Extended below = Extended::fromBits(false, Bias + 15, (50001ULL << 48) - 1);
    EXPECT_EQ(roundToDouble(below), 50001.0);
    EXPECT_EQ(bits(trunc(below)), bits(Extended(50000.0)));
    EXPECT_EQ(bits(trunc(Largest)), bits(Largest));
}

// dbl(ext(a op b)) for two doubles, on the fast path or off it, against the
// direct rounding a op b where the two differ.
struct StoreCase {
    const char* name;
    double a, b;
    bool product;
    std::optional<double> twice; // nothing: EOverflow
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

class DoubleRounding : public ::testing::TestWithParam<StoreCase> {};

TEST_P(DoubleRounding, StoresBothRoundings) {
    const StoreCase& c = GetParam();
    std::optional<double> got;
    try {
        got = c.product ? dbl(ext(c.a) * c.b) : dbl(ext(c.a) + c.b);
    } catch (const EOverflow& e) {
        EXPECT_EQ(e.Message, OverflowMessage);
    }
    ASSERT_EQ(got.has_value(), c.twice.has_value()) << (got ? bits(*got) : "EOverflow");
    if (got) {
        EXPECT_EQ(bits(*got), bits(*c.twice));
    }
    // The slow exact route agrees.
    try {
        const Extended exact =
            c.product ? Extended(c.a) * Extended(c.b) : Extended(c.a) + Extended(c.b);
        EXPECT_EQ(bits(dbl(exact)), bits(*c.twice));
    } catch (const EOverflow&) {
        EXPECT_FALSE(c.twice.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleRounding,
    ::testing::Values(
        // 1 + 2^-52 (odd) plus 2^-53 - 2^-64: the exact sum lies 2^-64 below
        // the midpoint 1 + 3 * 2^-53. Once rounded it stays 1 + 2^-52; to 64
        // bits (spacing 2^-63) it is a tie that goes to the midpoint, which
        // then goes to the even 1 + 2^-51.
        StoreCase{"SumRoundsUpTwice", 1 + 0x1p-52, 0x1p-53 - 0x1p-64, false, 1 + 0x1p-51},
        // 2^-63 below the midpoint the sum is a 64-bit value itself: no tie.
        StoreCase{"SumJustOutsideTheWindow", 1 + 0x1p-52, 0x1p-53 - 0x1p-63, false, 1 + 0x1p-52},
        // From an even double the midpoint goes back to it.
        StoreCase{"SumFromEvenStays", 1.0, 0x1p-53 - 0x1p-64, false, 1.0},
        // The same below: -(1 + 2^-52) - (2^-53 - 2^-64).
        StoreCase{"NegativeSum", -(1 + 0x1p-52), -(0x1p-53 - 0x1p-64), false, -(1 + 0x1p-51)},
        // Found by search, checked with exact fractions: the product's 64-bit
        // rounding is the midpoint between ...752 and ...753, which goes to
        // the even ...752; once rounded it is ...753.
        StoreCase{"ProductRoundsDownTwice", 0x1.00001b25a4p+0, 0x1.000000004b752p+0, true,
                  0x1.00001b25ef752p+0},
        StoreCase{"ProductRoundsUpTwice", 0x1.00142ccp+0, 0x1.00000252478p+0, true,
                  0x1.00142f1276558p+0},
        // DBL_MAX + 2^970 is the midpoint to 2^1024: the tie goes to the even
        // 2^1024, beyond the largest double.
        StoreCase{"SumOverflowsAtTheMidpoint", DBL_MAX, 0x1p970, false, std::nullopt},
        // 2^959 below that midpoint: half the 64-bit spacing (2^960) at
        // 2^1023, so rounding to 64 bits makes the midpoint, which overflows,
        // though the direct rounding gives DBL_MAX.
        StoreCase{"SumOverflowsByDoubleRounding", DBL_MAX, 0x1p970 - 0x1p959, false, std::nullopt},
        StoreCase{"SumBelowTheOverflowWindow", DBL_MAX, 0x1p970 - 0x1p960, false, DBL_MAX},
        StoreCase{"ProductOverflows", 0x1p512, 0x1p512, true, std::nullopt},
        StoreCase{"ProductAtTheTop", 0x1p511, 0x1.fffffffffffffp512, true, DBL_MAX},
        // Subnormal results: 2^-1075 is a tie between 0 and 2^-1074 (odd)
        // and goes to 0; 3 * 2^-1076 is above it and goes to 2^-1074.
        StoreCase{"ProductSmallestSubnormal", 0x1p-537, 0x1p-537, true, DBL_TRUE_MIN},
        StoreCase{"ProductTieToZero", 0x1p-538, 0x1p-537, true, 0.0},
        StoreCase{"ProductAboveTheTie", 0x1.8p-538, 0x1p-537, true, DBL_TRUE_MIN},
        StoreCase{"SubnormalSum", DBL_TRUE_MIN, 0x1p-1073, false, 0x3p-1074},
        StoreCase{"SumToZero", 5.0, -5.0, false, 0.0},
        StoreCase{"DailyInterest", 505.0, 0.014027777777777778, false, 505.01402777777778}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

// Runs of days with the same daily amount, a := dbl(ext(a) + d) each day,
// derived by hand: u is the step of a's binade, 2^-52 from 1 to 2.
struct DailyCase {
    const char* name;
    double a, d;
    std::int32_t days;
    std::optional<double> sum; // nothing: EOverflow
};

void PrintTo(const DailyCase& c, std::ostream* os) {
    *os << c.name;
}

class DailySum : public ::testing::TestWithParam<DailyCase> {};

TEST_P(DailySum, IsTheDaysOneAfterTheOther) {
    const DailyCase& c = GetParam();
    std::optional<double> got;
    try {
        got = dblDailySum(c.a, c.d, c.days);
    } catch (const EOverflow&) {
    }
    ASSERT_EQ(got.has_value(), c.sum.has_value()) << (got ? bits(*got) : "EOverflow");
    if (got) {
        EXPECT_EQ(bits(*got), bits(*c.sum));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DailySum,
    ::testing::Values(
        // d = u/2: every sum is a tie, which goes to the even neighbour. From
        // an even a it stays; from an odd one the first day goes up to the
        // even one, and from there it stays.
        DailyCase{"HalfAStepFromEven", 1.0, 0x1p-53, 10, 1.0},
        DailyCase{"HalfAStepFromOdd", 1 + 0x1p-52, 0x1p-53, 10, 1 + 0x1p-51},
        // d = 1.5 u: from 1 (even) the first sum 1 + 1.5 u goes up to 1 + 2 u,
        // and from every even a so does each day after: 2 u a day.
        DailyCase{"OneAndAHalfSteps", 1.0, 0x3p-53, 10, 1 + 20 * 0x1p-52},
        // From the odd 1 + u the first sum 1 + 2.5 u goes down to 1 + 2 u,
        // then 2 u a day: the same 1 + 20 u after ten days.
        DailyCase{"OneAndAHalfStepsFromOdd", 1 + 0x1p-52, 0x3p-53, 10, 1 + 20 * 0x1p-52},
        // u/2 - u/2^12 rounds to u/2 in 64 bits (a tie, to the even side):
        // the odd a goes up once. One 64-bit step lower it stays below u/2.
        DailyCase{"LowerEndOfTheWindow", 1 + 0x1p-52, 0x1p-53 - 0x1p-64, 10, 1 + 0x1p-51},
        DailyCase{"BelowTheWindow", 1 + 0x1p-52, 0x1p-53 - 0x1p-63, 10, 1 + 0x1p-52},
        // u/2 + u/2^12 also rounds to u/2, so the odd a goes up once; one
        // 64-bit step higher it is above u/2 and adds u every day.
        DailyCase{"UpperEndOfTheWindow", 1 + 0x1p-52, 0x1p-53 + 0x1p-64, 10, 1 + 0x1p-51},
        DailyCase{"AboveTheWindow", 1.0, 0x1p-53 + 0x1p-63, 10, 1 + 10 * 0x1p-52},
        // d = u from 2 - 4u: the fourth day reaches 2, where u doubles and d
        // is half a step, a tie from the even 2 ever after.
        DailyCase{"ReachesTheBinadeEnd", 2 - 4 * 0x1p-52, 0x1p-52, 4, 2.0},
        DailyCase{"StaysAtTheBinadeEnd", 2 - 4 * 0x1p-52, 0x1p-52, 100, 2.0},
        // d = 3u from 2 - 6u: 2 on the second day; above 2 d is 1.5 of the
        // new step 2u, so from the even 2 the days add 2 new steps each.
        DailyCase{"CrossesTheBinadeEnd", 2 - 6 * 0x1p-52, 0x3p-52, 5, 2 + 6 * 0x1p-51},
        // Below u/2^11 a day adds nothing at all.
        DailyCase{"FarBelowTheStep", 1.0, 0x1p-70, 50000, 1.0},
        // Three steps below the largest double, u = 2^971: three days reach
        // it, the fourth reaches 2^1024.
        DailyCase{"UpToTheLargestDouble", 0x1.ffffffffffffcp1023, 0x1p971, 3, DBL_MAX},
        DailyCase{"PastTheLargestDouble", 0x1.ffffffffffffcp1023, 0x1p971, 4, std::nullopt},
        // Below 2^-1021 every sum of doubles is exact.
        DailyCase{"Subnormal", 3 * DBL_TRUE_MIN, DBL_TRUE_MIN, 10, 13 * DBL_TRUE_MIN},
        DailyCase{"SubnormalIntoNormal", 0x0.ffffffffffffcp-1022, 0x1p-1073, 10,
                  0x1.0000000000010p-1022},
        DailyCase{"FromZero", 0.0, 0.25, 3, 0.75},
        // d far above a: 1 + 2^60 is exact in 64 bits and 2^60 in 53; from
        // there the days add 2^60 exactly.
        DailyCase{"DailyFarAboveTheSum", 1.0, 0x1p60, 3, 0x3p60}),
    [](const ::testing::TestParamInfo<DailyCase>& info) { return std::string(info.param.name); });

struct ExactFormCase {
    Extended value;
    const char* text;
};

void PrintTo(const ExactFormCase& c, std::ostream* os) {
    *os << c.text;
}

class ExactForm : public ::testing::TestWithParam<ExactFormCase> {};

TEST_P(ExactForm, IsPrintfsLongDoubleForm) {
    EXPECT_EQ(FormatExtendedExact(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExactForm,
    ::testing::Values(ExactFormCase{Extended(1.0), "1.00000000000000000000e+00"},
                      ExactFormCase{Extended(0.0), "0.00000000000000000000e+00"},
                      ExactFormCase{Extended(-0.0), "-0.00000000000000000000e+00"},
                      // the double 0.1 is 0.1000000000000000055511151231...
                      ExactFormCase{Extended(0.1), "1.00000000000000005551e-01"},
                      ExactFormCase{Extended(-1234.5), "-1.23450000000000000000e+03"},
                      // 9.99999999999999999999|6 carries into the exponent
                      ExactFormCase{Extended(1e100), "1.00000000000000001590e+100"},
                      ExactFormCase{Largest, "1.18973149535723176502e+4932"},
                      ExactFormCase{SmallestSubnormal, "3.64519953188247460253e-4951"},
                      ExactFormCase{Extended(1.0) / Extended(0.0), "inf"}),
    [](const ::testing::TestParamInfo<ExactFormCase>& info) {
        return testnames::name(info.index, {info.param.text});
    });

} // namespace
