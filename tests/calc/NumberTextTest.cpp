// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/NumberText.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <cstdio>
#include <string>

using namespace ostavel;

namespace {

// Checks the conversions between text and numbers in both directions, and the reading of a single
// UTF-8 character such as a decimal separator. Tables of cases drive the reading, refusing and
// writing tests, and single tests cover separators, very long texts and special values. Expected
// numbers are given as raw bits through X and compared as strings from bits(), so a wrong last bit
// shows. Most inputs of the writing table come from decimal(), which itself calls StrToFloat, so a
// reading error can also appear as a writing failure.
constexpr std::uint16_t Bias = Extended::ExponentBias;
// The leading one of a normal significand is stored, not implied, so 1 is exponent Bias with
// significand Top. A value is significand * 2^(exponent - Bias - 63): 500 is 0xFA << 56 at Bias +
// 8, that is 250 * 2^56 * 2^-55.
constexpr std::uint64_t Top = 1ULL << 63;

// An extended value by its bits: sign, biased exponent, significand.
constexpr Extended X(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
    return Extended::fromBits(negative, biasedExponent, significand);
}

// Bits as sign, biased exponent, significand, for exact and readable
// comparisons (-0 is not +0 here).
std::string bits(Extended v) {
    char buf[64];
    // The cast is needed because %llx takes unsigned long long, while std::uint64_t is unsigned
    // long on some platforms.
    std::snprintf(buf, sizeof buf, "%c %04x %016llx", v.negative() ? '-' : '+', v.biasedExponent(),
                  static_cast<unsigned long long>(v.significand()));
    return buf;
}

// The value nearest to a decimal text written with '.', as the compiler
// rounds a literal; ReadsNumber holds that reading against exact bits.
Extended decimal(const char* text) {
    // Throws EConvertError on a text that is refused. The tables call this while their parameters
    // are being made, so such an error strikes before the tests of the suite run.
    return StrToFloat(text, '.');
}

struct ReadCase {
    const char* text;
    Extended value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Without it a failure would show the raw bytes of the struct, pointer included.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ReadsNumber : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadsNumber, ToTheNearestExtended) {
    const auto& c = GetParam();
    EXPECT_EQ(bits(StrToFloat(c.text, ',')), bits(c.value)) << '"' << c.text << '"';
}

// One separator with no digits reads as zero, and an exponent mark without digits counts as
// exponent 0. 1e-4960 is below the smallest subnormal and is still accepted, as zero: a value that
// is too small is not in itself an error.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadsNumber,
    ::testing::Values(
        ReadCase{"0", X(false, 0, 0)}, ReadCase{"500", X(false, Bias + 8, 0xFAULL << 56)},
        ReadCase{" 500 ", X(false, Bias + 8, 0xFAULL << 56)},
        ReadCase{"   45", X(false, Bias + 5, 0xB4ULL << 56)},
        ReadCase{"+5", X(false, Bias + 2, 0xAULL << 60)},
        ReadCase{"-5", X(true, Bias + 2, 0xAULL << 60)}, ReadCase{"-0", X(true, 0, 0)},
        ReadCase{"1,5", X(false, Bias, 0xCULL << 60)}, ReadCase{",5", X(false, Bias - 1, Top)},
        ReadCase{"5,", X(false, Bias + 2, 0xAULL << 60)}, ReadCase{",", X(false, 0, 0)},
        ReadCase{"-,", X(true, 0, 0)}, ReadCase{"1,00", X(false, Bias, Top)},
        // 0.1 = 0x0.CCC...C|CCC... * 2^-3: the dropped part is above half, up
        ReadCase{"0,1", X(false, Bias - 4, 0xCCCCCCCCCCCCCCCD)},
        // 3.3 = 0xD.333...3|333... * 2^-2: below half, down
        ReadCase{"3,3", X(false, Bias + 1, 0xD333333333333333)},
        ReadCase{"3,89", X(false, Bias + 1, 0xF8F5C28F5C28F5C3)},
        ReadCase{"0,00108", X(false, Bias - 10, 0x8D8EC95BFF04577E)},
        ReadCase{"1e3", X(false, Bias + 9, 0xFAULL << 56)},
        ReadCase{"1E3", X(false, Bias + 9, 0xFAULL << 56)}, ReadCase{"1e", X(false, Bias, Top)},
        ReadCase{"1e+", X(false, Bias, Top)}, ReadCase{"1e-", X(false, Bias, Top)},
        ReadCase{"2,5e-1", X(false, Bias - 2, Top)},
        ReadCase{"1,e2", X(false, Bias + 6, 0xC8ULL << 56)}, ReadCase{",e5", X(false, 0, 0)},
        ReadCase{"5e4 ", X(false, Bias + 15, 0xC35ULL << 52)},
        // exponent digits stop counting only at 500; leading zeros never get there
        ReadCase{"1e0000000000000005", X(false, Bias + 16, 0xC35ULL << 52)},
        ReadCase{"1e499", X(false, 0x4678, 0xC7C265EA160544AC)},
        ReadCase{"1e500", X(false, 0x467B, 0xF9B2FF649B8695D7)},
        ReadCase{"1e4932", X(false, 0x7FFE, 0xD72CB2A95C7EF6CD)},
        ReadCase{"1e-4960", X(false, 0, 0)},
        // below 2^63 and even, so exact in 64 bits (not in a double)
        ReadCase{"123456789012345678", X(false, Bias + 56, 0xDB4DA5D31879A700)},
        ReadCase{"0,000000000000000000000000000001", X(false, 0x3F9B, 0xA2425FF75E14FC32)}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
        // Parameter names must be unique within a suite. The index keeps apart texts such as "500"
        // and " 500 ", which differ just in characters a test name cannot hold.
        return testnames::name(info.index, {info.param.text});
    });

class RefusesText : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusesText, WithTheConversionError) {
    const std::string text = GetParam();
    try {
        StrToFloat(text, ',');
        // FAIL() returns from the test at once, so the check of TryStrToFloat below runs only
        // after the expected exception.
        FAIL() << "accepted \"" << text << '"';
    } catch (const EConvertError& e) {
        // The message quotes the text as it was passed in, with its spaces: three blanks appear as
        // three blanks between the quotes.
        EXPECT_EQ(e.Message, "'" + text + "' ist kein gültiger Gleitkommawert");
    }
    EXPECT_FALSE(TryStrToFloat(text, ',').has_value());
}

// Spaces may stand at the ends but not inside, and tabs nowhere. A mantissa needs a digit or a
// separator: "e5" is refused although ",e5" reads as zero. 1,2e4932 is well formed but lies above
// the largest extended value, about 1,1897e4932.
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
    EXPECT_EQ(bits(StrToFloat("1.5", '.')), bits(X(false, Bias, 0xCULL << 60)));
    EXPECT_FALSE(TryStrToFloat("1,5", '.'));
    // the Arabic decimal separator
    EXPECT_EQ(bits(StrToFloat("1\u066B5", U'\u066B')), bits(X(false, Bias, 0xCULL << 60)));
    // U+066B takes two bytes in UTF-8, so the separator has to be matched as a whole character,
    // not byte by byte.
    EXPECT_FALSE(TryStrToFloat("1\u066B5", ','));
}

TEST(StrToFloat, EmbeddedZeroByteIsRefused) {
    // The explicit length 2 keeps the zero byte in the string. Built from the literal alone, it
    // would end at that byte and hold "5", which is a valid number.
    EXPECT_FALSE(TryStrToFloat(std::string("5\0", 2), ','));
}

// Long texts: the digits past those that can matter still decide the
// rounding through whether any of them is not zero.
TEST(StrToFloat, RoundsLongTextsCorrectly) {
    // 1 + 2^-64 lies exactly halfway between 1 and the next extended value.
    const std::string halfway =
        "1,0000000000000000000542101086242752217003726400434970855712890625";
    const Extended one = X(false, Bias, Top), next = X(false, Bias, Top | 1);
    EXPECT_EQ(bits(StrToFloat(halfway, ',')), bits(one)); // tie goes to even
    EXPECT_EQ(bits(StrToFloat(halfway + std::string(20000, '0') + "1", ',')), bits(next));
    // The same zeros without the final 1 leave the exact tie, so length alone must not push the
    // result up.
    EXPECT_EQ(bits(StrToFloat(halfway + std::string(20000, '0'), ',')), bits(one));
    // Leading zeros must not use up the room for significant digits, or the 7 behind 30000 of them
    // would be lost.
    EXPECT_EQ(bits(StrToFloat(std::string(30000, '0') + "7" + ",0", ',')),
              bits(X(false, Bias + 2, 0xEULL << 60)));

    // 1/3 = 0x0.AAA...A|AAA... * 2^0: the dropped part is above half, up; the
    // 30000 threes are 1/3 less 10^-30000 / 3, far closer than that decides.
    EXPECT_EQ(bits(StrToFloat("0," + std::string(30000, '3'), ',')),
              bits(X(false, Bias - 2, 0xAAAAAAAAAAAAAAAB)));
}

TEST(StrToFloat, LargestExtendedIsReadAndTheNextIsTooLarge) {
    // the largest extended: 64 ones at 2^16383
    EXPECT_EQ(bits(StrToFloat("1,18973149535723176502e4932", ',')), bits(X(false, 0x7FFE, ~0ULL)));
    // In units of 10^4932 the spacing at the top is about 6.4e-20. This text lies about 7e-20
    // above the largest value, past the midpoint at 3.2e-20, so it would round to 2^16384, which
    // has no finite form.
    EXPECT_FALSE(TryStrToFloat("1,18973149535723176509e4932", ','));
}

struct WriteCase {
    Extended value;
    const char* text;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class WritesTwoDecimals : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WritesTwoDecimals, ByThePattern) {
    const auto& c = GetParam();
    // The bits are added to the message because neighbouring values can have the same two-decimal
    // text.
    EXPECT_EQ(FormatFloat(c.value, ','), c.text) << bits(c.value);
}

// Extended(1.005) widens the double, which is 1.00499999999999989..., hence "1,00"; the double
// 0.005 lies slightly above 0.005, hence "0,01". A negative value that rounds to zero loses its
// sign, as -0.004 does. 12345678901234567.89 has 19 digits: rounded to 18 it ends in 7.9, and the
// second decimal is filled with 0. 9.9999999999999996e20 carries through all 15 digits of the
// exponent form and becomes 1E21.
INSTANTIATE_TEST_SUITE_P(
    Values, WritesTwoDecimals,
    ::testing::Values(WriteCase{decimal("5.02298"), "5,02"}, WriteCase{decimal("0.5"), "0,50"},
                      WriteCase{decimal("0.125"), "0,13"}, WriteCase{decimal("99.999"), "100,00"},
                      WriteCase{decimal("123456789.004"), "123456789,00"},
                      WriteCase{decimal("0.0"), "0,00"}, WriteCase{decimal("-0.0"), "0,00"},
                      WriteCase{Extended(1.005), "1,00"}, WriteCase{Extended(0.005), "0,01"},
                      WriteCase{decimal("0.004999"), "0,00"}, WriteCase{decimal("0.0001"), "0,00"},
                      WriteCase{decimal("-0.004"), "0,00"}, WriteCase{decimal("-0.005"), "-0,01"},
                      WriteCase{decimal("-1.5"), "-1,50"}, WriteCase{decimal("9.995"), "10,00"},
                      WriteCase{decimal("1e-4000"), "0,00"},
                      // the cut sees the 18 significant digits, not the binary value
                      WriteCase{decimal("0.0149999999999999999"), "0,01"},
                      WriteCase{decimal("0.01499999999999999999"), "0,02"},
                      WriteCase{decimal("1e17"), "100000000000000000,00"},
                      WriteCase{decimal("12345678901234567.89"), "12345678901234567,90"},
                      WriteCase{decimal("123456789012345678.9"), "123456789012345679,00"},
                      WriteCase{decimal("999999999999999999.7"), "1E18"},
                      WriteCase{decimal("1e18"), "1E18"}, WriteCase{decimal("1.5e20"), "1,5E20"},
                      WriteCase{decimal("-1.5e20"), "-1,5E20"}, WriteCase{decimal("2e52"), "2E52"},
                      WriteCase{decimal("1.23456789012345678e20"), "1,23456789012346E20"},
                      WriteCase{decimal("9.9999999999999996e20"), "1E21"},
                      WriteCase{decimal("1e4000"), "1E4000"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) {
        return testnames::name(info.index, {info.param.text});
    });

TEST(FormatFloat, WritesTheSeparatorInForceAndSpecialValues) {
    EXPECT_EQ(FormatFloat(Extended(5.02298), '.'), "5.02");
    EXPECT_EQ(FormatFloat(Extended(1.5e20), '.'), "1.5E20");
    EXPECT_EQ(FormatFloat(Extended(0.5), U'\u066B'), "0\u066B50");
    EXPECT_EQ(FormatFloat(X(false, 0x7FFF, Top), ','), "INF");
    EXPECT_EQ(FormatFloat(X(true, 0x7FFF, Top), ','), "-INF");
    // At exponent 0x7FFF the significand decides: Top alone is infinity, and a further bit makes
    // it a NaN. The shift binds tighter than the |, so this sets the two highest bits.
    EXPECT_EQ(FormatFloat(X(false, 0x7FFF, Top | Top >> 1), ','), "NAN"); // quiet NaN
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
    // Besides the empty text and two characters, these are malformed UTF-8: a lead byte with
    // nothing after it, a two-byte overlong form of the comma, the surrogate U+D800, U+110000
    // beyond the last code point, and a lone continuation byte. A decoder that just joined the
    // payload bits would take the overlong form for a valid ','.
    for (const char* bad :
         {"", ",,", "\xC3", "\xC0\xAC", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"})
        EXPECT_FALSE(SingleCharacter(bad)) << bad;
    // The way back: the code point becomes the same two bytes, D9 AB, that SingleCharacter read
    // above.
    EXPECT_EQ(Utf8(U'\u066B'), "\u066B");
}

} // namespace
