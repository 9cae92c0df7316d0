// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "0.00" at the edges where the number of digits changes: just below and at
// the powers of ten, at the 18-digit point (where the first 18 digits carry
// into a new digit) and at the 15-digit point of the exponent form. Each
// value is given by its exact bits and each text exactly, so the table means
// the same on every CPU.
//
// The rule, for a magnitude m with 10^e <= m < 10^(e+1): D = m / 10^(e-17)
// rounded to a whole number, half to even (18 digits; D = 10^18 is 10^17
// with e + 1). If e < 18, the text is D * 10^(e-17) cut to two decimals, the
// first dropped digit 5 or more rounding up. Otherwise it is the exponent
// form of D cut to 15 digits by the same first-dropped-digit rule.
//
// In the comments u is the spacing of extended values at the value (2^(k-63)
// in the binade [2^k, 2^(k+1))), and "P - d" a value d below the power P.

#include "calc/NumberText.h"

#include "TestNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

using namespace ostavel;

namespace {

struct Edge {
    bool negative;
    std::uint16_t biasedExponent;
    std::uint64_t significand;
    const char* text;
};

void PrintTo(const Edge& e, std::ostream* os) {
    *os << (e.negative ? "-" : "+") << std::hex << e.biasedExponent << ':' << e.significand
        << std::dec << " \"" << e.text << '"';
}

class FormatFloatEdge : public ::testing::TestWithParam<Edge> {};

TEST_P(FormatFloatEdge, WritesTheTextOfTheRule) {
    const Edge& e = GetParam();
    const Extended value = Extended::fromBits(e.negative, e.biasedExponent, e.significand);
    EXPECT_EQ(FormatFloat(value, ','), e.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Values, FormatFloatEdge,
    ::testing::Values(
        // Wrong once: the exponent taken one too high from a rounded quotient.
        // 10^16 - 13/1024 (u = 1/1024; neighbours 10^16 - 14/1024, - 12/1024):
        // 9999999999999999.987..., e = 15, D = 999999999999999999 (.987 up),
        // 18 digits with two decimals: nothing more to cut.
        Edge{false, 0x4034, 0x8E1BC9BF03FFFFF3, "9999999999999999,99"},
        Edge{true, 0x4034, 0x8E1BC9BF03FFFFF3, "-9999999999999999,99"},
        // 10^17 - 43/128 (u = 1/128): 99999999999999999.664..., e = 16,
        // D = 999999999999999997 (.64 up), one decimal kept, the second is 0.
        Edge{false, 0x4037, 0xB1A2BC2EC4FFFFD5, "99999999999999999,70"},
        Edge{true, 0x4037, 0xB1A2BC2EC4FFFFD5, "-99999999999999999,70"},
        // 10^18 - 2.5 (u = 1/16): e = 17, D = 999999999999999997.5 to even,
        // 999999999999999998; 18 integer digits, so not the exponent form.
        Edge{false, 0x403A, 0xDE0B6B3A763FFFD8, "999999999999999998,00"},
        Edge{true, 0x403A, 0xDE0B6B3A763FFFD8, "-999999999999999998,00"},

        // 10^15 (u = 2^-14 below it). P - u: e = 14, D = 10^18 - 0.06 rounds
        // up to 10^18, so the 18 digits are 10^15 itself.
        Edge{false, 0x4030, 0xE35FA9319FFFFFFF, "1000000000000000,00"},
        Edge{false, 0x4030, 0xE35FA931A0000000, "1000000000000000,00"},
        // The text changes where D ends in 995: m * 1000 > 10^18 - 5.5, that
        // is m > P - 0.0055 = P - 90.1u. P - 91u: D = ...994.45, rounded to
        // ...994, the third decimal 4 keeps .99; P - 90u: ...994.51 to ...995,
        // which carries.
        Edge{false, 0x4030, 0xE35FA9319FFFFFA5, "999999999999999,99"},
        Edge{false, 0x4030, 0xE35FA9319FFFFFA6, "1000000000000000,00"},
        Edge{true, 0x4030, 0xE35FA9319FFFFFA5, "-999999999999999,99"},

        // 10^16 (u = 2^-10 below it). P - u: e = 15, D = (P - u) * 100 =
        // 10^18 - 0.098 rounds up to 10^18.
        Edge{false, 0x4034, 0x8E1BC9BF03FFFFFF, "10000000000000000,00"},
        Edge{false, 0x4034, 0x8E1BC9BF04000000, "10000000000000000,00"},
        // D = m * 100 reaches 10^18 from m >= P - 0.005 (the tie goes to the
        // even 10^18): P - 6u = P - 0.00586 stays, P - 5u = P - 0.00488 carries.
        Edge{false, 0x4034, 0x8E1BC9BF03FFFFFA, "9999999999999999,99"},
        Edge{false, 0x4034, 0x8E1BC9BF03FFFFFB, "10000000000000000,00"},

        // 10^17 (u = 2^-7 below it). P - u: D = (P - u) * 10 = 10^18 - 0.078
        // rounds up.
        Edge{false, 0x4037, 0xB1A2BC2EC4FFFFFF, "100000000000000000,00"},
        Edge{false, 0x4037, 0xB1A2BC2EC5000000, "100000000000000000,00"},
        // D = m * 10 reaches 10^18 from m >= P - 0.05: P - 7u = P - 0.0547
        // gives D = ...999.453 down to ...999, P - 6u = P - 0.0469 carries.
        Edge{false, 0x4037, 0xB1A2BC2EC4FFFFF9, "99999999999999999,90"},
        Edge{false, 0x4037, 0xB1A2BC2EC4FFFFFA, "100000000000000000,00"},

        // 10^18 (u = 2^-4 below it): the plain form ends here. P - u: D = m
        // rounds up to 10^18, which has 19 integer digits: exponent form.
        Edge{false, 0x403A, 0xDE0B6B3A763FFFFF, "1E18"},
        Edge{false, 0x403A, 0xDE0B6B3A76400000, "1E18"},
        Edge{true, 0x403A, 0xDE0B6B3A76400000, "-1E18"},
        // P - 0.5 is a tie between ...999 (odd) and 10^18 (even): 1E18.
        // P - 0.5625 = P - 9u rounds down to 999999999999999999.
        Edge{false, 0x403A, 0xDE0B6B3A763FFFF7, "999999999999999999,00"},
        Edge{false, 0x403A, 0xDE0B6B3A763FFFF8, "1E18"},
        Edge{true, 0x403A, 0xDE0B6B3A763FFFF7, "-999999999999999999,00"},
        Edge{true, 0x403A, 0xDE0B6B3A763FFFF8, "-1E18"},

        // 10^19 (u = 1 below it): P - 1 gives D = 10^18 - 0.1, rounded up.
        Edge{false, 0x403E, 0x8AC7230489E7FFFF, "1E19"},
        Edge{false, 0x403E, 0x8AC7230489E80000, "1E19"},
        // The 15-digit point below 10^19: the 15 digits carry when D ends in
        // 500 or more, D = m / 10 >= ...499.5, m >= P - 5005 (the tie
        // ...499.5 goes to the even ...500). P - 5006: D = ...499.4 down to
        // ...499, cut to 9.99999999999999; P - 5005 carries to 1E19.
        Edge{false, 0x403E, 0x8AC7230489E7EC72, "9,99999999999999E18"},
        Edge{false, 0x403E, 0x8AC7230489E7EC73, "1E19"},
        Edge{true, 0x403E, 0x8AC7230489E7EC72, "-9,99999999999999E18"},
        Edge{true, 0x403E, 0x8AC7230489E7EC73, "-1E19"},

        // 10^20 (u = 8 below and above it): P - 8 rounds up at 18 digits.
        Edge{false, 0x4041, 0xAD78EBC5AC61FFFF, "1E20"},
        Edge{false, 0x4041, 0xAD78EBC5AC620000, "1E20"},
        // The 15-digit point below it: D = m / 100 >= ...499.5 from m >=
        // P - 50050. P - 50056 (a multiple of u below that) gives D =
        // ...499.44 down to ...499: 9.99999999999999; P - 50048 carries.
        Edge{false, 0x4041, 0xAD78EBC5AC61E78F, "9,99999999999999E19"},
        Edge{false, 0x4041, 0xAD78EBC5AC61E790, "1E20"},

        // A 15-digit point inside a binade: 123456789012345500000 is the tie
        // of the 15-digit cut, which rounds up; D = m / 1000 reaches ...500
        // from m >= 123456789012345499500. The multiples of u = 8 beside it:
        // ...499496 gives D = ...499 (down), ...499504 gives ...500 (up).
        Edge{false, 0x4041, 0xD629D3F025E675ED, "1,23456789012345E20"},
        Edge{false, 0x4041, 0xD629D3F025E675EE, "1,23456789012346E20"},
        Edge{false, 0x4041, 0xD629D3F025E6762C, "1,23456789012346E20"},

        // The 18-digit point under a half cent: the digits first rounded to
        // 18 can make a 5 that the two-decimal cut then rounds up.
        // 0.005 (u = 2^-71): D = m * 10^20 reaches 5 * 10^17 from
        // m >= 0.005 - 0.5e-20 = 0.005 - 11.8u; the values 12.24u and 11.24u
        // below 0.005 lie either side.
        Edge{false, 0x3FF7, 0xA3D70A3D70A3D6FE, "0,00"},
        Edge{false, 0x3FF7, 0xA3D70A3D70A3D6FF, "0,01"},
        // 1.005 (u = 2^-63): D = m * 10^17 reaches 100500000000000000 from
        // m >= 1.005 - 0.5e-17 = 1.005 - 46.1u; 47.04u and 46.04u below 1.005
        // lie either side.
        Edge{false, 0x3FFF, 0x80A3D70A3D70A3A8, "1,00"},
        Edge{false, 0x3FFF, 0x80A3D70A3D70A3A9, "1,01"},
        Edge{true, 0x3FFF, 0x80A3D70A3D70A3A9, "-1,01"},
        // 123456789.005 (u = 2^-37): D = m * 10^9 reaches ...005000000000
        // from m >= 123456789.005 - 0.5e-9 = 123456789.005 - 68.7u; 69.36u
        // and 68.36u below it lie either side.
        Edge{false, 0x4019, 0xEB79A2A028F5C24A, "123456789,00"},
        Edge{false, 0x4019, 0xEB79A2A028F5C24B, "123456789,01"}),
    [](const ::testing::TestParamInfo<Edge>& info) {
        return testnames::name(info.index, {info.param.text});
    });
// clang-format on

} // namespace
