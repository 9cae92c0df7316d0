// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/NumberText.h"
#include "tests/support/X87.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using namespace ostavel;

namespace {

struct ReadCase {
    const char* text;
    long double value;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ReadsNumber : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadsNumber, ToTheNearestExtended) {
    const auto& c = GetParam();
    const Extended v = StrToFloat(c.text, ',');
    EXPECT_EQ(x87::toLongDouble(v), c.value) << '"' << c.text << '"';
    EXPECT_EQ(std::signbit(x87::toLongDouble(v)), std::signbit(c.value)) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadsNumber,
    ::testing::Values(ReadCase{"0", 0.0L}, ReadCase{"500", 500.0L}, ReadCase{" 500 ", 500.0L},
                      ReadCase{"   45", 45.0L}, ReadCase{"+5", 5.0L}, ReadCase{"-5", -5.0L},
                      ReadCase{"-0", -0.0L}, ReadCase{"1,5", 1.5L}, ReadCase{",5", 0.5L},
                      ReadCase{"5,", 5.0L}, ReadCase{",", 0.0L}, ReadCase{"-,", -0.0L},
                      ReadCase{"1,00", 1.0L}, ReadCase{"0,1", 0.1L}, ReadCase{"3,3", 3.3L},
                      ReadCase{"3,89", 3.89L}, ReadCase{"0,00108", 0.00108L},
                      ReadCase{"1e3", 1000.0L}, ReadCase{"1E3", 1000.0L}, ReadCase{"1e", 1.0L},
                      ReadCase{"1e+", 1.0L}, ReadCase{"1e-", 1.0L}, ReadCase{"2,5e-1", 0.25L},
                      ReadCase{"1,e2", 100.0L}, ReadCase{",e5", 0.0L}, ReadCase{"5e4 ", 50000.0L},
                      // exponent digits stop counting only at 500; leading zeros never get there
                      ReadCase{"1e0000000000000005", 1e5L}, ReadCase{"1e499", 1e499L},
                      ReadCase{"1e500", 1e500L}, ReadCase{"1e4932", 1e4932L},
                      ReadCase{"1e-4960", 0.0L},
                      ReadCase{"123456789012345678", 123456789012345678.0L},
                      ReadCase{"0,000000000000000000000000000001", 1e-30L}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
        return testnames::name(info.index, {info.param.text});
    });

class RefusesText : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusesText, WithTheConversionError) {
    const std::string text = GetParam();
    try {
        StrToFloat(text, ',');
        FAIL() << "accepted \"" << text << '"';
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'" + text + "' ist kein gültiger Gleitkommawert");
    }
    EXPECT_FALSE(TryStrToFloat(text, ',').has_value());
}

INSTANTIATE_TEST_SUITE_P(Texts, RefusesText,
                         ::testing::Values("", " ", "   ", "-", "+", "- 5", "1.000", "1 000", "\t5",
                                           "5\t", "--5", "+-5", "5-", "e5", "E", "5e5e5", "1,5,",
                                           ",,", "5a", "0x10", "€5", "5€", "1e5000", "1e-5000",
                                           "1e4999", "1,2e4932", "inf", "nan", "1e 5", "5 e3",
                                           "1'000"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return testnames::name(info.index, {info.param});
                         });

TEST(StrToFloat, TakesTheSeparatorItIsGiven) {
    EXPECT_EQ(x87::toLongDouble(StrToFloat("1.5", '.')), 1.5L);
    EXPECT_FALSE(TryStrToFloat("1,5", '.'));
    EXPECT_EQ(x87::toLongDouble(StrToFloat("1\u066B5", U'\u066B')),
              1.5L); // Arabic decimal separator
    EXPECT_FALSE(TryStrToFloat("1\u066B5", ','));
}

TEST(StrToFloat, EmbeddedZeroByteIsRefused) {
    EXPECT_FALSE(TryStrToFloat(std::string("5\0", 2), ','));
}

// Long texts: the digits past those that can matter still decide the
// rounding through whether any of them is not zero.
TEST(StrToFloat, RoundsLongTextsCorrectly) {
    // 1 + 2^-64 lies exactly halfway between 1 and the next extended value.
    const std::string halfway =
        "1,0000000000000000000542101086242752217003726400434970855712890625";
    const long double next = std::nextafter(1.0L, 2.0L);
    EXPECT_EQ(x87::toLongDouble(StrToFloat(halfway, ',')), 1.0L); // tie goes to even
    EXPECT_EQ(x87::toLongDouble(StrToFloat(halfway + std::string(20000, '0') + "1", ',')), next);
    EXPECT_EQ(x87::toLongDouble(StrToFloat(halfway + std::string(20000, '0'), ',')), 1.0L);
    EXPECT_EQ(x87::toLongDouble(StrToFloat(std::string(30000, '0') + "7" + ",0", ',')), 7.0L);

    const std::string threes = "0," + std::string(30000, '3');
    std::string dotted = threes;
    dotted[1] = '.';
    EXPECT_EQ(x87::toLongDouble(StrToFloat(threes, ',')), std::strtold(dotted.c_str(), nullptr));
}

TEST(StrToFloat, LargestExtendedIsReadAndTheNextIsTooLarge) {
    EXPECT_EQ(x87::toLongDouble(StrToFloat("1,18973149535723176502e4932", ',')), LDBL_MAX);
    EXPECT_FALSE(TryStrToFloat("1,18973149535723176509e4932", ','));
}

struct WriteCase {
    long double value;
    const char* text;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class WritesTwoDecimals : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WritesTwoDecimals, ByThePattern) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatFloat("0.00", x87::toExtended(c.value), ','), c.text)
        << static_cast<double>(c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, WritesTwoDecimals,
    ::testing::Values(
        WriteCase{5.02298L, "5,02"}, WriteCase{0.5L, "0,50"}, WriteCase{0.125L, "0,13"},
        WriteCase{99.999L, "100,00"}, WriteCase{123456789.004L, "123456789,00"},
        WriteCase{0.0L, "0,00"}, WriteCase{-0.0L, "0,00"}, WriteCase{1.005, "1,00"},
        WriteCase{0.005, "0,01"}, WriteCase{0.004999L, "0,00"}, WriteCase{0.0001L, "0,00"},
        WriteCase{-0.004L, "0,00"}, WriteCase{-0.005L, "-0,01"}, WriteCase{-1.5L, "-1,50"},
        WriteCase{9.995L, "10,00"}, WriteCase{1e-4000L, "0,00"},
        // the cut sees the 18 significant digits, not the binary value
        WriteCase{0.0149999999999999999L, "0,01"}, WriteCase{0.01499999999999999999L, "0,02"},
        WriteCase{1e17L, "100000000000000000,00"},
        WriteCase{12345678901234567.89L, "12345678901234567,90"},
        WriteCase{123456789012345678.9L, "123456789012345679,00"},
        WriteCase{999999999999999999.7L, "1E18"}, WriteCase{1e18L, "1E18"},
        WriteCase{1.5e20L, "1,5E20"}, WriteCase{-1.5e20L, "-1,5E20"}, WriteCase{2e52L, "2E52"},
        WriteCase{1.23456789012345678e20L, "1,23456789012346E20"},
        WriteCase{9.9999999999999996e20L, "1E21"}, WriteCase{1e4000L, "1E4000"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) {
        return testnames::name(info.index, {info.param.text});
    });

TEST(FormatFloat, WritesTheSeparatorInForceAndSpecialValues) {
    EXPECT_EQ(FormatFloat("0.00", Extended(5.02298), '.'), "5.02");
    EXPECT_EQ(FormatFloat("0.00", Extended(1.5e20), '.'), "1.5E20");
    EXPECT_EQ(FormatFloat("0.00", Extended(0.5), U'\u066B'), "0\u066B50");
    EXPECT_EQ(FormatFloat("0.00", x87::toExtended(INFINITY), ','), "INF");
    EXPECT_EQ(FormatFloat("0.00", x87::toExtended(-INFINITY), ','), "-INF");
    EXPECT_EQ(FormatFloat("0.00", x87::toExtended(NAN), ','), "NAN");
    EXPECT_THROW(FormatFloat("0.000", Extended(1.0), ','), std::invalid_argument);
}

TEST(IntToStr, WritesPlainDigits) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(360), "360");
    EXPECT_EQ(IntToStr(50000), "50000");
    EXPECT_EQ(IntToStr(-1), "-1");
}

TEST(SingleCharacter, AcceptsExactlyOneWellFormedCharacter) {
    EXPECT_EQ(SingleCharacter(","), U',');
    EXPECT_EQ(SingleCharacter("\u066B"), U'\u066B');
    EXPECT_EQ(SingleCharacter("\U0001F4B6"), U'\U0001F4B6');
    for (const char* bad :
         {"", ",,", "\xC3", "\xC0\xAC", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"})
        EXPECT_FALSE(SingleCharacter(bad)) << bad;
    EXPECT_EQ(Utf8(U'\u066B'), "\u066B");
}

} // namespace
