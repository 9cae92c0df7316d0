// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The interest plan: its rows at the period edges, its last row against the
// plain computation to the bit, and its texts. The capital of every row
// against the day-by-day models is checked by the oracle tests.

#include "calc/Zinsplan.h"
#include "calc/Berechnen.h"
#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"
#include "calc/Store.h"
#include "calc/TextWindow.h"
#include "calc/Zinsberechnung.h"

#include "tests/support/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace ostavel;

namespace {

using testsupport::logUniform;
using testsupport::Rng;
using testsupport::uniform;

std::uint64_t bitsOf(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, 8);
    return b;
}

bool sameBits(Extended a, Extended b) {
    return a.negative() == b.negative() && a.biasedExponent() == b.biasedExponent() &&
           a.significand() == b.significand();
}

// What every plan must be, whatever its case: rows 1, 2, ... ending on the
// days k*T and N last, each row's credit the step from the row before, and
// the last row the plain computation's answer to the bit. The credits are
// checked by the general extended subtraction, not the way the plan takes.
void expectPlanOf(double P, std::int32_t N, double r, std::int32_t T) {
    SCOPED_TRACE(::testing::Message() << "P=" << P << " N=" << N << " r=" << r << " T=" << T);
    const Zinsergebnis plain = Zinsberechnung(P, N, r, T);
    const std::vector<Planzeile> plan = Zinsplan(P, N, r, T);
    const std::size_t rows = static_cast<std::size_t>((N + T - 1) / T);
    ASSERT_EQ(plan.size(), rows);
    double previous = P;
    for (std::size_t k = 0; k < rows; ++k) {
        const Planzeile& row = plan[k];
        const auto periode = static_cast<std::int32_t>(k + 1);
        ASSERT_EQ(row.Periode, periode);
        ASSERT_EQ(row.Tag, k + 1 < rows ? periode * T : N);
        ASSERT_TRUE(sameBits(row.Zinsgutschrift, Extended(row.Kapital) - Extended(previous)))
            << "row " << periode;
        ASSERT_TRUE(sameBits(row.ZinsenBisher, Extended(row.Kapital) - Extended(P)))
            << "row " << periode;
        previous = row.Kapital;
    }
    EXPECT_EQ(bitsOf(plan.back().Kapital), bitsOf(plain.Endkapital));
    EXPECT_TRUE(sameBits(plan.back().ZinsenBisher, plain.Zinsertrag));
}

class Plan : public ::testing::Test {
protected:
    void SetUp() override { InitFloatEnvironment(); }
};

struct Edge {
    const char* name;
    std::int32_t N;
    std::int32_t T;
    std::size_t rows;
    std::int32_t lastDay;
    std::int32_t dayBeforeLast; // 0 where there is one row
};

void PrintTo(const Edge& edge, std::ostream* os) {
    *os << edge.name;
}

class PlanEdges : public ::testing::TestWithParam<Edge> {
protected:
    void SetUp() override { InitFloatEnvironment(); }
};

// Around the end of a period, and at both ends of the term: a term shorter
// than one period has the incomplete row alone; a whole number of periods
// has no incomplete row; one day past it adds one.
INSTANTIATE_TEST_SUITE_P(
    Terms, PlanEdges,
    ::testing::Values(Edge{"OneDay", 1, 30, 1, 1, 0}, Edge{"ShorterThanAPeriod", 17, 90, 1, 17, 0},
                      Edge{"OneDayShortOfAPeriod", 29, 30, 1, 29, 0},
                      Edge{"OnePeriod", 30, 30, 1, 30, 0},
                      Edge{"OneDayPastAPeriod", 31, 30, 2, 31, 30},
                      Edge{"WholeYearMonthly", 360, 30, 12, 360, 330},
                      Edge{"WholeYearsYearly", 720, 360, 2, 720, 360},
                      Edge{"OneDayShortOfTwoYears", 719, 360, 2, 719, 360},
                      Edge{"LongestTermMonthly", 50000, 30, 1667, 50000, 49980},
                      Edge{"LongestTermYearly", 50000, 360, 139, 50000, 49680}),
    [](const ::testing::TestParamInfo<Edge>& info) { return std::string(info.param.name); });

TEST_P(PlanEdges, RowsEndOnThePeriodsAndTheLastIsTheComputation) {
    const Edge& edge = GetParam();
    for (const double percent : {1.0, 90.0}) {
        const double r = roundToDouble(Extended(percent) * K);
        const std::vector<Planzeile> plan = Zinsplan(1234.56, edge.N, r, edge.T);
        ASSERT_EQ(plan.size(), edge.rows);
        EXPECT_EQ(plan.back().Tag, edge.lastDay);
        if (edge.rows > 1) {
            EXPECT_EQ(plan[edge.rows - 2].Tag, edge.dayBeforeLast);
        }
        expectPlanOf(1234.56, edge.N, r, edge.T);
    }
}

// Seeded deposits of every kind the command accepts, as the cross-build
// cases draw them: amounts up to the edge of overflow, rates from the
// lowest to 90 percent, terms of any length.
TEST_F(Plan, LastRowIsTheComputationOnRandomDeposits) {
    Rng rng(0x2A5B1A);
    int computed = 0, overflows = 0;
    for (int k = 0; k < 3000; ++k) {
        const std::int32_t T =
            Zinsverrechnungsarten[static_cast<std::size_t>(uniform(rng, 0, 3))].Verrechnungstage;
        // A tenth near the top of the doubles, long enough to overflow now and then.
        const bool huge = uniform(rng, 0, 9) == 0;
        const std::int32_t N = huge || uniform(rng, 0, 3) == 0 ? uniform(rng, 1, HighestDuration)
                                                               : uniform(rng, 1, 1500);
        const double P = huge ? logUniform(rng, 1e250, 1.7e308) : logUniform(rng, 1, 1e12);
        const double r = logUniform(rng, huge ? 1e-4 : LowestDailyRate, HighestDailyRate);
        try {
            Zinsberechnung(P, N, r, T);
        } catch (const EOverflow&) {
            ++overflows;
            EXPECT_THROW(Zinsplan(P, N, r, T), EOverflow);
            continue;
        }
        ++computed;
        expectPlanOf(P, N, r, T);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(overflows, 10);
    EXPECT_GT(computed, 2000);
}

// An overflow leaves no plan, whether it comes in the first period or after
// many (1e300 at 90 percent passes the largest double after some 260 of the
// 1667 months).
TEST_F(Plan, OverflowLeavesNoPlan) {
    EXPECT_THROW(Zinsplan(1e308, 360, HighestDailyRate, 30), EOverflow);
    EXPECT_THROW(Zinsplan(1e300, 50000, HighestDailyRate, 30), EOverflow);
    EXPECT_THROW(Zinsberechnung(1e300, 50000, HighestDailyRate, 30), EOverflow);
    // An amount near the top whose month at 1 percent still fits.
    const double r = roundToDouble(Extended(1.0) * K);
    EXPECT_NO_THROW(Zinsplan(1.7e308, 30, r, 30));
}

// The worked road: 500 EUR for 360 days at 1 percent, monthly. The command
// hands on the checked values it computed from; their plan ends on the
// window's result, in the window's texts.
TEST_F(Plan, OfTheCommandsInputsEndsOnTheWindowsResult) {
    TextWindow window({"500", "360", "1,00", "monatlich"}, U',');
    const CommandOutcome outcome = Berechnen(window);
    ASSERT_EQ(outcome.kind, CommandOutcome::Kind::Computed);
    EXPECT_EQ(outcome.inputs.Anlagebetrag, 500.0);
    EXPECT_EQ(outcome.inputs.Anlagedauer, 360);
    EXPECT_EQ(outcome.inputs.Tageszinssatz, K);
    EXPECT_EQ(outcome.inputs.Verrechnungstage, 30);
    const std::vector<Planzeile> plan =
        Zinsplan(outcome.inputs.Anlagebetrag, outcome.inputs.Anlagedauer,
                 outcome.inputs.Tageszinssatz, outcome.inputs.Verrechnungstage);
    ASSERT_EQ(plan.size(), 12u);
    EXPECT_EQ(plan.back().Kapital, outcome.result.Endkapital);
    // 500 * 30/36000 = 0.41666...; the last row's interest is the window's text.
    EXPECT_EQ(PlanTexte(plan.front(), U','),
              (std::array<std::string, 5>{"1", "30", "0,42", "0,42", "500,42"}));
    EXPECT_EQ(PlanTexte(plan.back(), U','),
              (std::array<std::string, 5>{"12", "360", "0,42", "5,02", "505,02"}));
    EXPECT_EQ(PlanTexte(plan.back(), U'.')[3], "5.02");
    EXPECT_EQ(PlanTexte(plan.back(), U',')[3], window.text(Control::Zinsertrag));
}

// A refused entry computes nothing and hands on no inputs.
TEST_F(Plan, RefusedEntryHandsOnNoInputs) {
    TextWindow window({"500", "360", "1,00", ""}, U',');
    const CommandOutcome outcome = Berechnen(window);
    EXPECT_EQ(outcome.kind, CommandOutcome::Kind::Warned);
    EXPECT_EQ(outcome.inputs.Anlagebetrag, 0.0); // though the amount passed its check
}

} // namespace

// The capital axis's unit at each of its edges: the power of a thousand
// changes where the amount's 18 significant digits reach the next power of ten
// that begins one, the names end at "Trio.", then a power of ten is written.
TEST(CapitalAxisUnit, AtEachEdgeAndJustBelow) {
    struct Case {
        double largest;
        int power;
        const char* name;
    };
    for (const Case& c : std::vector<Case>{
             {std::nextafter(1e7, 0.0), 0, "EUR"},
             {1e7, 6, "Mio. EUR"},
             {std::nextafter(1e10, 0.0), 6, "Mio. EUR"},
             {1e10, 9, "Mrd. EUR"},
             {1e13, 12, "Bio. EUR"},
             {1e16, 15, "Brd. EUR"},
             {std::nextafter(1e22, 0.0), 18, "Trio. EUR"},
             {1e22, 21, "10²¹ EUR"},
             {1e100, 99, "10⁹⁹ EUR"},
             {1.7178760966910602e305, 303, "10³⁰³ EUR"},
             {std::numeric_limits<double>::max(), 306, "10³⁰⁶ EUR"},
             {0.0, 0, "EUR"},
             {-1e12, 0, "EUR"},
             {std::numeric_limits<double>::infinity(), 0, "EUR"},
             {std::numeric_limits<double>::quiet_NaN(), 0, "EUR"},
         }) {
        const AxisUnit unit = CapitalAxisUnit(c.largest);
        EXPECT_EQ(unit.power, c.power) << c.largest;
        EXPECT_EQ(unit.name, c.name) << c.largest;
    }
}
