// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/Berechnen.h"
#include "calc/FloatEnvironment.h"
#include "calc/NumberText.h"
#include "calc/Store.h"
#include "calc/Zinsberechnung.h"

#include "tests/support/X87.h"

#include <gtest/gtest.h>

#include <ostream>

#include <charconv>
#include <cstdio>
#include <string>

using namespace ostavel;

namespace {

std::string shortest(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// 20 significant digits of an extended value, as "d.ddd...e+XX".
std::string digits20(Extended v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.19Le", x87::toLongDouble(v));
    return buf;
}

// The same form for a plain decimal text with at most 20 significant digits.
std::string digits20(const std::string& decimal) {
    std::string digits;
    int pointAt = -1, firstSignificant = -1;
    for (char c : decimal) {
        if (c == '.') {
            pointAt = static_cast<int>(digits.size());
            continue;
        }
        if (firstSignificant < 0 && c != '0')
            firstSignificant = static_cast<int>(digits.size());
        digits += c;
    }
    if (pointAt < 0)
        pointAt = static_cast<int>(digits.size());
    const int exponent = pointAt - firstSignificant - 1;
    digits = digits.substr(firstSignificant);
    digits.resize(20, '0');
    char buf[64];
    std::snprintf(buf, sizeof buf, "%c.%se%c%02d", digits[0], digits.substr(1).c_str(),
                  exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return buf;
}

struct Row {
    int row;
    double P;
    int N;
    const char* x; // annual percent as typed with '.'
    int T;
    const char* endkapital;
    const char* zinsertrag; // 20 significant digits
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
    EXPECT_EQ(digits20(z.Zinsertrag), digits20(std::string(row.zinsertrag)));
    EXPECT_EQ(digits20(z.Rendite), digits20(std::string(row.rendite)));
    EXPECT_EQ(FormatFloat("0.00", z.Zinsertrag, ','), row.shownZinsertrag);
    EXPECT_EQ(FormatFloat("0.00", z.Rendite, ','), row.shownRendite);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WorkedExamples,
    ::testing::Values(Row{1, 500, 360, "1", 30, "505.022980443591", "5.0229804435909954918",
                          "1.0045960887181991004", "5,02", "1,00"},
                      Row{2, 500, 360, "1", 90, "505.01878126953125", "5.0187812695312459255",
                          "1.0037562539062491892", "5,02", "1,00"},
                      Row{3, 500, 360, "1", 360, "505", "5", "0.99999999999999999913", "5,00",
                          "1,00"},
                      Row{4, 500, 45, "2", 30, "501.25069444444443", "1.2506944444444343389",
                          "2.0011111111110949264", "1,25", "2,00"},
                      Row{5, 100, 1, "3", 360, "100.00833333333334", "0.0083333333333399650655",
                          "3.0000000000023861746", "0,01", "3,00"},
                      Row{6, 100, 30, "1", 30, "100.08333333333333", "0.083333333333328596382",
                          "0.99999999999994320862", "0,08", "1,00"},
                      Row{7, 100, 31, "1", 30, "100.08611342592592", "0.086113425925915976222",
                          "1.0000268817203145676", "0,09", "1,00"},
                      Row{8, 280, 160, "6", 180, "287.46666666666664", "7.4666666666666401397",
                          "5.9999999999999786742", "7,47", "6,00"},
                      Row{9, 250, 100, "3.3", 90, "252.29355729166667", "2.2935572916666728815",
                          "3.3027225000000089454", "2,29", "3,30"},
                      Row{10, 484, 334, "3.89", 90, "501.70420308866636", "17.704203088666361054",
                          "3.9426393773939043222", "17,70", "3,94"},
                      Row{11, 200, 50000, "5", 180, "190504.07619811737", "190304.07619811737095",
                          "685.09467431322253544", "190304,08", "685,09"},
                      Row{12, 1000, 50000, "0.00108", 360, "1001.5011174563791",
                          "1.5011174563791200853", "0.0010808045685929664696", "1,50", "0,00"},
                      Row{13, 750, 4110, "6", 30, "1485.2915969497396", "735.29159694973964179",
                          "8.5873471176611928966", "735,29", "8,59"}),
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
    // K is the double nearest 1/36000, not the extended one
    EXPECT_NE(ext(K), x87::toExtended(1.0L / 36000.0L));
}

TEST(Zinsberechnung, OverflowRaisesAndReturnsNothing) {
    InitFloatEnvironment();
    EXPECT_THROW(Zinsberechnung(1e308, 360, rateOf("90"), 30), EOverflow);
    EXPECT_THROW(Zinsberechnung(1.7976931348623157e308, 1, K, 360), EOverflow);
    EXPECT_EQ(Zinsberechnung(1, 50000, rateOf("90"), 30).Endkapital, 2.2268488627830657e52);
}

TEST(Zinsberechnung, LongestTermRunsTheLastIncompletePeriod) {
    InitFloatEnvironment();
    // At 50000 days m is 20, 50, 140, 320: the end capital differs from the
    // capital of the last full period by m days of simple interest.
    for (int T : {30, 90, 180, 360}) {
        const double r = rateOf("5");
        const double full = Zinsberechnung(200, 50000 - 50000 % T, r, T).Endkapital;
        const double D = dbl(ext(r) * full);
        EXPECT_EQ(Zinsberechnung(200, 50000, r, T).Endkapital, dbl(ext(50000 % T) * D + full)) << T;
    }
}

} // namespace
