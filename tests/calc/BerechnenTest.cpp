// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/Berechnen.h"
#include "calc/FloatEnvironment.h"
#include "calc/Store.h"
#include "calc/TextWindow.h"
#include "tests/support/WindowLog.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using namespace ostavel;

namespace {

using testsupport::logOf;

using Log = std::vector<std::string>;

class Command : public ::testing::Test {
protected:
    // Run before each test, so that flags or a rounding mode left by an earlier overflow cannot
    // affect the next one.
    void SetUp() override { InitFloatEnvironment(); }
};

// 360 days are twelve months of 30 days: 500 times (1 + 0.01/12) to the 12th power is 505.02298,
// which leaves 5,02 of interest.
TEST_F(Command, RoadOfOneCalculation) {
    TextWindow w({"500", "360", "1,00", "monatlich"});
    const auto outcome = Berechnen(w);
    EXPECT_EQ(outcome.kind, CommandOutcome::Kind::Computed);
    // The order is part of the behaviour: the day count is written back before the rate is read,
    // results appear only after the four entries are accepted, and the beep comes last.
    EXPECT_EQ(logOf(w), (Log{"read Anlagebetrag", "read Anlagedauer", "write Anlagedauer 360",
                             "read Zinssatz", "read Zinsverrechnung", "write Zinsertrag 5,02",
                             "write EffZinssatz 1,00", "beep"}));
    // Compared exactly, because a small drift in the arithmetic would not show in the two decimals
    // written.
    EXPECT_EQ(outcome.result.Endkapital, 505.022980443591);
}

struct Refusal {
    const char* amount;
    const char* days;
    const char* rate;
    const char* interval;
    Log log; // everything after the day count is written back (or from the start)
};

// gtest finds this by its name and signature and prints the entries in a failure, not the raw
// bytes of the struct.
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << '"' << c.amount << "\" \"" << c.days << "\" \"" << c.rate << "\" \"" << c.interval
        << '"';
}

class Refuses : public Command, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refuses, WithTheEntrysWarningRestoreAndFocus) {
    const Refusal& c = GetParam();
    TextWindow w({c.amount, c.days, c.rate, c.interval});
    const auto outcome = Berechnen(w);
    EXPECT_EQ(outcome.kind, CommandOutcome::Kind::Warned);
    // The whole log is compared, so reading one entry too many, or warning in another order, fails
    // too.
    EXPECT_EQ(logOf(w), c.log);
    EXPECT_EQ(w.text(Control::Zinsertrag), "0");
    EXPECT_EQ(w.text(Control::EffZinssatz), "0");
}

// The restored 0 is below the smallest amount and is refused itself, so running again without a
// new amount warns again.
const Log amountRefused{"read Anlagebetrag", "beep", "box Anlage-Betrag ungültig!",
                        "write Anlagebetrag 0", "focus Anlagebetrag"};
// The typed count is not written back first; that happens only once it has been accepted.
const Log durationRefused{
    "read Anlagebetrag",          "read Anlagedauer",      "beep",
    "box Anlage-Dauer ungültig!", "write Anlagedauer 360", "focus Anlagedauer"};
// By now the day count has been accepted and written back as a whole number: " 45 " gives "45",
// "30,9" gives "30" and "1e3" gives "1000".
Log rateRefused(const char* days) {
    return {"read Anlagebetrag",
            "read Anlagedauer",
            std::string("write Anlagedauer ") + days,
            "read Zinssatz",
            "beep",
            "box Zinssatz ungültig!",
            "write Zinssatz 1,00",
            "focus Zinssatz"};
}
// There is no default to restore here, so the warning is followed by the focus alone.
Log intervalRefused() {
    return {"read Anlagebetrag",
            "read Anlagedauer",
            "write Anlagedauer 360",
            "read Zinssatz",
            "read Zinsverrechnung",
            "beep",
            "box Bitte Zinsverrechnung auswählen!",
            "focus Zinsverrechnung"};
}

// "50000,99e1" is 500009,9 and so far above the limit, while "0,9" truncates to 0. The amount
// "0,99" stands before days and a rate of "x" to show that the first bad entry ends the run. The
// last row spells ä as the single byte E4, which does not match the UTF-8 text.
INSTANTIATE_TEST_SUITE_P(
    Entries, Refuses,
    ::testing::Values(
        // amount: invalid, below 1, beyond a double; nothing after it is read
        Refusal{"0", "360", "1,00", "", amountRefused},
        Refusal{"0,99", "x", "x", "", amountRefused},
        Refusal{"1.000", "360", "1,00", "monatlich", amountRefused},
        Refusal{",", "360", "1,00", "monatlich", amountRefused},
        Refusal{"-5", "360", "1,00", "monatlich", amountRefused},
        Refusal{"", "360", "1,00", "monatlich", amountRefused},
        Refusal{"1e400", "360", "1,00", "monatlich", amountRefused},
        Refusal{"1,8e308", "360", "1,00", "monatlich", amountRefused},
        Refusal{"-1e400", "360", "1,00", "monatlich", amountRefused},
        // duration: whole days 1 to 50000 after truncation
        Refusal{"500", "0,9", "1,00", "monatlich", durationRefused},
        Refusal{"500", "50001", "1,00", "monatlich", durationRefused},
        Refusal{"500", "50000,99e1", "1,00", "monatlich", durationRefused},
        Refusal{"500", "1e4000", "1,00", "monatlich", durationRefused},
        Refusal{"500", "-1", "1,00", "monatlich", durationRefused},
        Refusal{"500", "", "1,00", "monatlich", durationRefused},
        Refusal{"500", "30 Tage", "1,00", "monatlich", durationRefused},
        // rate: daily rate 3e-8 to 0.0025; the day count stays written back
        Refusal{"500", "360", "90,01", "monatlich", rateRefused("360")},
        Refusal{"500", " 45 ", "0,001", "monatlich", rateRefused("45")},
        Refusal{"500", "30,9", "0", "monatlich", rateRefused("30")},
        Refusal{"500", "1e3", "1e400", "monatlich", rateRefused("1000")},
        Refusal{"500", "360", "1e4000", "monatlich", rateRefused("360")},
        Refusal{"500", "360", "-1", "monatlich", rateRefused("360")},
        Refusal{"500", "360", "1.00", "monatlich", rateRefused("360")},
        // interval: none chosen, or a text that is none of the four
        Refusal{"500", "360", "1,00", "", intervalRefused()},
        Refusal{"500", "360", "1,00", "Monatlich", intervalRefused()},
        Refusal{"500", "360", "1,00", "monatlich ", intervalRefused()},
        Refusal{"500", "360", "1,00", "j\xE4hrlich", intervalRefused()}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        const Refusal& c = info.param;
        // gtest wants unique names of letters, digits and underscores, which entries such as
        // "1,00" are not.
        return testnames::name(info.index, {c.amount, c.days, c.rate, c.interval});
    });

struct Accepted {
    const char* amount;
    const char* days;
    const char* rate;
    const char* interval;
    // The count as the command writes it back: trimmed, without exponent and cut to whole days.
    const char* writtenDays;
};

void PrintTo(const Accepted& c, std::ostream* os) {
    *os << '"' << c.amount << "\" \"" << c.days << "\" \"" << c.rate << "\" \"" << c.interval
        << '"';
}

class Accepts : public Command, public ::testing::WithParamInterface<Accepted> {};

TEST_P(Accepts, AndComputes) {
    const Accepted& c = GetParam();
    TextWindow w({c.amount, c.days, c.rate, c.interval});
    EXPECT_EQ(Berechnen(w).kind, CommandOutcome::Kind::Computed);
    EXPECT_EQ(w.text(Control::Anlagedauer), c.writtenDays);
    ASSERT_FALSE(logOf(w).empty());
    EXPECT_EQ(logOf(w).back(), "beep");
}

// Several rows sit on a limit: amount 1, 1 day, 90 percent, and "50000,99", which truncates to
// 50000 and just fits.
INSTANTIATE_TEST_SUITE_P(
    Entries, Accepts,
    ::testing::Values(Accepted{"1", "360", "1,00", "monatlich", "360"},
                      Accepted{" 500 ", "30,9", "90", "jährlich", "30"},
                      Accepted{"1e3", " 45 ", "0,002", "halbjährlich", "45"},
                      Accepted{"500", "5e4", "0,00108", "vierteljährlich", "50000"},
                      Accepted{"500", "1e3", "6,00", "monatlich", "1000"},
                      Accepted{"500", "50000,99", "1", "monatlich", "50000"},
                      Accepted{"500", "1", "1", "monatlich", "1"}),
    [](const ::testing::TestParamInfo<Accepted>& info) {
        const Accepted& c = info.param;
        return testnames::name(info.index, {c.amount, c.days, c.rate, c.interval});
    });

// 90 times K is 0.0025, so K is 1/36000: one percent spread over a year of 360 days.
TEST_F(Command, RateBoundsAreTheDoublesNearestTheirDailyRates) {
    EXPECT_EQ(dbl(ext(90) * K), HighestDailyRate); // 90 percent is exactly the bound
    EXPECT_EQ(dbl(ext(1) * K), K);
    // 0.00108/36000 is 3e-8, the lower limit itself, so the rounding of the product must not fall
    // below it. 0.001/36000 is about 2.8e-8 and too small.
    EXPECT_GE(dbl(StrToFloat("0,00108", ',') * K), LowestDailyRate);
    EXPECT_LT(dbl(StrToFloat("0,001", ',') * K), LowestDailyRate);
}

TEST_F(Command, OtherSeparatorReadsWritesAndRestoresWithIt) {
    TextWindow ok({"500", "360", "1.00", "monatlich"}, '.');
    Berechnen(ok);
    EXPECT_EQ(ok.text(Control::Zinsertrag), "5.02");
    EXPECT_EQ(ok.text(Control::EffZinssatz), "1.00");

    // The restored default is one the command itself accepts afterwards.
    TextWindow w({"500", "360", "1,00", "monatlich"}, '.');
    // With a point as separator "1,00" is no number, so the command restores its default, written
    // with the point.
    EXPECT_EQ(Berechnen(w).kind, CommandOutcome::Kind::Warned);
    EXPECT_EQ(w.text(Control::Zinssatz), "1.00");
    EXPECT_EQ(Berechnen(w).kind, CommandOutcome::Kind::Computed);
    EXPECT_EQ(w.text(Control::Zinsertrag), "5.02");
}

// 1e308 over 360 days at 90 percent grows by 1.075 to the 12th, about 2.38, and passes the largest
// double of about 1.8e308. 1e300 needs the full 50000 days to do so.
TEST_F(Command, OverflowLeavesBeforeAnyResultAndWithoutBeep) {
    for (const char* amount : {"1e308", "1e300"}) {
        TextWindow w({amount, amount == std::string("1e308") ? "360" : "5e4", "90", "monatlich"});
        try {
            Berechnen(w);
            FAIL() << amount;
        } catch (const EOverflow& e) {
            EXPECT_EQ(e.Message, "Gleitkommaüberlauf");
        }
        ASSERT_FALSE(logOf(w).empty());
        // The error leaves after the last entry is read and before a result is written, so neither
        // a write nor the beep follows.
        EXPECT_EQ(logOf(w).back(), "read Zinsverrechnung");
        EXPECT_EQ(w.text(Control::Zinsertrag), "0");
        EXPECT_EQ(w.text(Control::EffZinssatz), "0");
        EXPECT_NE(w.text(Control::Anlagedauer), "5e4"); // the written-back count stays
    }
}

// Highest rate and longest duration together give the largest growth the limits allow with monthly
// interest, about 2.2e52, so an overflow needs a large amount as well.
TEST_F(Command, LargestGrowthDoesNotOverflow) {
    TextWindow w({"1", "50000", "90", "monatlich"});
    const auto outcome = Berechnen(w);
    ASSERT_EQ(outcome.kind, CommandOutcome::Kind::Computed);
    EXPECT_EQ(outcome.result.Endkapital, 2.2268488627830657e52);
    // A result this large is written with an exponent and 15 significant digits.
    EXPECT_EQ(w.text(Control::Zinsertrag), "2,22684886278307E52");
}

TEST_F(Command, FailedRunKeepsEarlierResults) {
    TextWindow w({"500", "360", "1,00", "monatlich"});
    Berechnen(w);
    // The second run is refused at its first entry. It must restore that entry but leave the
    // results of the first run standing.
    w.text(Control::Anlagebetrag) = "abc";
    Berechnen(w);
    EXPECT_EQ(w.text(Control::Zinsertrag), "5,02");
    EXPECT_EQ(w.text(Control::EffZinssatz), "1,00");
    EXPECT_EQ(w.text(Control::Anlagebetrag), "0");
}

} // namespace
