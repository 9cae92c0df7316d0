// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/Berechnen.h"
#include "calc/FloatEnvironment.h"
#include "calc/NumberText.h"
#include "calc/Store.h"
#include "calc/Zinsberechnung.h"

#include <gtest/gtest.h>

#include <ostream>

#include <charconv>
#include <string>

using namespace ostavel;

namespace {

std::string shortest(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

struct Row {
    int row;
    double P;
    int N;
    const char* x; // annual percent as typed with '.'
    int T;
    const char* endkapital;
    // The exact values as printf's "%.20Le" writes them: 21 significant
    // digits, one more than the worked examples give, so that a text names
    // one extended value.
    const char* zinsertrag;
    const char* rendite;
    const char* shownZinsertrag;
    const char* shownRendite;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << "row " << row.row;
}

class WorkedExamples : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override { InitFloatEnvironment(); }
};

TEST_P(WorkedExamples, MatchToTheLastBit) {
    const Row& row = GetParam();
    const double r = dbl(StrToFloat(row.x, '.') * K);
    const Zinsergebnis z = Zinsberechnung(row.P, row.N, r, row.T);
    EXPECT_EQ(shortest(z.Endkapital), row.endkapital);
    EXPECT_EQ(FormatExtendedExact(z.Zinsertrag), row.zinsertrag);
    EXPECT_EQ(FormatExtendedExact(z.Rendite), row.rendite);
    EXPECT_EQ(FormatFloat(z.Zinsertrag, ','), row.shownZinsertrag);
    EXPECT_EQ(FormatFloat(z.Rendite, ','), row.shownRendite);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WorkedExamples,
    ::testing::Values(
        Row{1, 500, 360, "1", 30, "505.022980443591", "5.02298044359099549183e+00",
            "1.00459608871819910036e+00", "5,02", "1,00"},
        Row{2, 500, 360, "1", 90, "505.01878126953125", "5.01878126953124592546e+00",
            "1.00375625390624918917e+00", "5,02", "1,00"},
        Row{3, 500, 360, "1", 360, "505", "5.00000000000000000000e+00",
            "9.99999999999999999133e-01", "5,00", "1,00"},
        Row{4, 500, 45, "2", 30, "501.25069444444443", "1.25069444444443433895e+00",
            "2.00111111111109492636e+00", "1,25", "2,00"},
        Row{5, 100, 1, "3", 360, "100.00833333333334", "8.33333333333996506553e-03",
            "3.00000000000238617459e+00", "0,01", "3,00"},
        Row{6, 100, 30, "1", 30, "100.08333333333333", "8.33333333333285963818e-02",
            "9.99999999999943208623e-01", "0,08", "1,00"},
        Row{7, 100, 31, "1", 30, "100.08611342592592", "8.61134259259159762223e-02",
            "1.00002688172031456762e+00", "0,09", "1,00"},
        Row{8, 280, 160, "6", 180, "287.46666666666664", "7.46666666666664013974e+00",
            "5.99999999999997867418e+00", "7,47", "6,00"},
        Row{9, 250, 100, "3.3", 90, "252.29355729166667", "2.29355729166667288155e+00",
            "3.30272250000000894537e+00", "2,29", "3,30"},
        Row{10, 484, 334, "3.89", 90, "501.70420308866636", "1.77042030886663610545e+01",
            "3.94263937739390432223e+00", "17,70", "3,94"},
        Row{11, 200, 50000, "5", 180, "190504.07619811737", "1.90304076198117370950e+05",
            "6.85094674313222535444e+02", "190304,08", "685,09"},
        Row{12, 1000, 50000, "0.00108", 360, "1001.5011174563791", "1.50111745637912008533e+00",
            "1.08080456859296646960e-03", "1,50", "0,00"},
        Row{13, 750, 4110, "6", 30, "1485.2915969497396", "7.35291596949739641786e+02",
            "8.58734711766119289660e+00", "735,29", "8,59"}),
    [](const auto& info) { return "Row" + std::to_string(info.param.row); });

// The shortcuts a port is tempted by, each giving other last bits.
double naive(double P, int N, double r, int T, bool sumInDouble, bool roundMD, bool lastByPA) {
    double C = P, D = dbl(ext(r) * C), A = 0;
    bool flag = false;
    for (int i = 1; i <= N; ++i) {
        A = sumInDouble ? A + D : dbl(ext(A) + D);
        flag = false;
        if (i % T == 0) {
            C = dbl(ext(P) + A);
            flag = true;
            D = dbl(ext(r) * C);
        }
    }
    if (!flag) {
        if (lastByPA)
            C = dbl(ext(P) + A);
        else if (roundMD)
            C = dbl(ext(dbl(ext(N % T) * D)) + C);
        else
            C = dbl(ext(N % T) * D + C);
    }
    return C;
}

double rateOf(const char* percent) {
    return dbl(StrToFloat(percent, '.') * K);
}

TEST(Departures, EachShortcutGivesOtherBits) {
    InitFloatEnvironment();
    struct Case {
        double P;
        int N;
        const char* x;
        int T;
        bool sumInDouble, roundMD, lastByPA;
        const char* shortcut;
    };
    const Case cases[] = {
        {750, 4110, "6", 30, true, false, false, "1485.291596949743"},
        {280, 160, "6", 180, false, true, false, "287.4666666666667"},
        {100, 31, "1", 30, false, false, true, "100.08611342592593"},
        {484, 334, "3.89", 90, false, false, true, "501.7042030886664"},
        {200, 50000, "5", 180, false, false, true, "190504.07619811877"},
        {1000, 50000, "0.00108", 360, false, false, true, "1001.501117456379"},
    };
    for (const auto& c : cases) {
        const double r = rateOf(c.x);
        EXPECT_EQ(shortest(naive(c.P, c.N, r, c.T, c.sumInDouble, c.roundMD, c.lastByPA)),
                  c.shortcut);
        EXPECT_NE(Zinsberechnung(c.P, c.N, r, c.T).Endkapital,
                  naive(c.P, c.N, r, c.T, c.sumInDouble, c.roundMD, c.lastByPA));
        // and the faithful path through the same helper agrees with the real one
        EXPECT_EQ(Zinsberechnung(c.P, c.N, r, c.T).Endkapital,
                  naive(c.P, c.N, r, c.T, false, false, false));
    }
}

TEST(Zinsberechnung, RateOfOnePercentIsK) {
    InitFloatEnvironment();
    EXPECT_EQ(rateOf("1"), K);
    // K is the double nearest 1/36000, not the extended one: 1/36000 is
    // 0x1.D208A5A912E319B6...p-16. The extended keeps 64 bits, the
    // significand 0xE90452D489718CDB; the double keeps 53, ...E31|9B6 rounds
    // up to ...E32.
    EXPECT_EQ(Extended(1.0) / Extended(36000.0),
              Extended::fromBits(false, Extended::ExponentBias - 16, 0xE90452D489718CDBULL));
    EXPECT_NE(ext(K), Extended(1.0) / Extended(36000.0));
}

TEST(Zinsberechnung, OverflowRaisesAndReturnsNothing) {
    InitFloatEnvironment();
    EXPECT_THROW(Zinsberechnung(1e308, 360, rateOf("90"), 30), EOverflow);
    EXPECT_THROW(Zinsberechnung(1.7976931348623157e308, 1, K, 360), EOverflow);
    EXPECT_EQ(Zinsberechnung(1, 50000, rateOf("90"), 30).Endkapital, 2.2268488627830657e52);
}

TEST(Zinsberechnung, LongestTermRunsTheLastIncompletePeriod) {
    InitFloatEnvironment();
    // 200 EUR at 5 percent. At 50000 days m is 20, 50, 140, 320: the end
    // capital is the capital of the last full period (day 50000 - m) plus m
    // days of simple interest on it. Both values come from the x87 unit
    // running the algorithm as written (64-bit precision control, every
    // store a double); the half-yearly one is worked example row 11.
    struct Case {
        std::int32_t T;
        double lastFullPeriod; // Endkapital at day 50000 - m
        double endkapital;     // at day 50000
    };
    const Case cases[] = {
        {30, 0x1.8e50144266567p+17, 0x1.8f6b52e4b7b04p+17},
        {90, 0x1.817b148e7e84cp+17, 0x1.84286124d12cdp+17},
        {180, 0x1.6cfb3de226c2dp+17, 0x1.741409c0dc231p+17},
        {360, 0x1.4801d45ddc0dap+17, 0x1.5695d26d68ad8p+17},
    };
    const double r = rateOf("5");
    for (const Case& c : cases) {
        EXPECT_EQ(Zinsberechnung(200, 50000 - 50000 % c.T, r, c.T).Endkapital, c.lastFullPeriod)
            << c.T;
        EXPECT_EQ(Zinsberechnung(200, 50000, r, c.T).Endkapital, c.endkapital) << c.T;
    }
}

} // namespace
