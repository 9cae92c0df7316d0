// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts against MPFR and the C library: reading a text rounds its
// decimal value once to extended (MPFR's mpfr_strtofr with the extended
// range); the exact form of a value is printf's "%.20Le" (glibc's own
// correctly rounded conversion, and MPFR's); "0.00" follows the rules as
// the fuzz reference writes them on long double.

#include "MpfrRounding.h"
#include "tests/support/Random.h"
#include "tests/support/X87.h"

#include "calc/NumberText.h"
#include "fuzz/Reference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace ostavel;

namespace {

using testsupport::coin;
using testsupport::Rng;
using testsupport::uniform;

#ifdef OSTAVEL_ORACLE_SANITIZED
constexpr int Cases = 3'000;
#else
constexpr int Cases = 100'000;
#endif

// Any finite extended value, zero and subnormals included, or one where
// doubles and the program's values live.
Extended drawExtended(Rng& rng) {
    const bool negative = coin(rng);
    std::uint64_t significand = rng() | (1ULL << 63);
    if (coin(rng))
        significand &= ~((1ULL << uniform(rng, 1, 63)) - 1); // short: ties in the digits
    switch (uniform(rng, 0, 3)) {
    case 0: {
        const auto biased = static_cast<std::uint16_t>(uniform(rng, 0, 0x7FFE));
        return Extended::fromBits(negative, biased,
                                  biased == 0 ? significand >> uniform(rng, 1, 64) : significand);
    }
    case 1: // whole numbers with 19 to 21 digits: exact ties of the 18-digit cut
        return Extended::fromBits(
            negative, static_cast<std::uint16_t>(16383 + uniform(rng, 60, 69)), significand);
    default:
        return Extended::fromBits(
            negative, static_cast<std::uint16_t>(16383 + uniform(rng, -80, 80)), significand);
    }
}

TEST(NumberTextOracle, ExactFormIsPrintfsAndMpfrs) {
    Rng rng(0xE8AC7);
    oracle::useExtendedRange();
    oracle::Number x(64);
    int mismatches = 0;
    std::vector<std::string> examples;
    for (int k = 0; k < Cases; ++k) {
        const Extended v = drawExtended(rng);
        const long double ld = x87::toLongDouble(v);
        char glibc[64];
        std::snprintf(glibc, sizeof glibc, "%.20Le", ld);
        char viaMpfr[64];
        mpfr_set_ld(x, ld, MPFR_RNDN);
        mpfr_snprintf(viaMpfr, sizeof viaMpfr, "%.20Re", x.get());
        const std::string got = FormatExtendedExact(v);
        if ((got != glibc || got != viaMpfr) && ++mismatches <= 5)
            examples.push_back(oracle::describe(ld) + ": " + got + ", printf " + glibc + ", MPFR " +
                               viaMpfr);
    }
    EXPECT_EQ(mismatches, 0) << ::testing::PrintToString(examples);
}

TEST(NumberTextOracle, TwoDecimalsFollowTheRulesOnLongDouble) {
    Rng rng(0x7D0);
    int mismatches = 0;
    std::vector<std::string> examples;
    for (int k = 0; k < Cases; ++k) {
        Extended v = drawExtended(rng);
        if (coin(rng)) // amounts of money with a tie in the third decimal
            v = StrToFloat(std::to_string(uniform(rng, 0, 1000000)) + "," +
                               std::to_string(uniform(rng, 100, 999)) + "5",
                           ',');
        const std::string got = FormatFloat("0.00", v, ',');
        const std::string want = fuzz::writeTwoDecimals(x87::toLongDouble(v), ',');
        if (got != want && ++mismatches <= 5)
            examples.push_back(oracle::describe(x87::toLongDouble(v)) + ": " + got + ", rules " +
                               want);
    }
    EXPECT_EQ(mismatches, 0) << ::testing::PrintToString(examples);
}

std::string digits(Rng& rng, int count) {
    std::string s;
    for (int k = 0; k < count; ++k)
        s += static_cast<char>('0' + uniform(rng, 0, 9));
    return s;
}

// A decimal text with '.' (for MPFR); the program reads it with ','.
std::string drawText(Rng& rng, oracle::Number& scratch) {
    switch (uniform(rng, 0, 5)) {
    case 5: { // short texts at a 64-bit tie: c * 10^j with c * 5^j odd and of 65 bits
        const int j = uniform(rng, 10, 19);
        std::uint64_t five = 1;
        for (int k = 0; k < j; ++k)
            five *= 5;
        const std::uint64_t lo = ~0ULL / five + 1; // c * 5^j >= 2^64
        const std::uint64_t hi = lo * 2 - 1;       // below 2^65, about
        std::uint64_t c = lo + rng() % (hi - lo);
        c |= 1;
        return std::to_string(c) + ".e" + std::to_string(j);
    }
    case 0: { // the exact decimal form of a midpoint between two extended values, or beside it
        const Extended v =
            Extended::fromBits(false, static_cast<std::uint16_t>(16383 + uniform(rng, -150, 150)),
                               rng() | (1ULL << 63));
        mpfr_set_prec(scratch, 66);
        mpfr_set_ld(scratch, x87::toLongDouble(v), MPFR_RNDN);
        mpfr_nextabove(scratch); // the 65-bit midpoint, exactly
        mpfr_nextabove(scratch);
        char buf[1024];
        mpfr_snprintf(buf, sizeof buf, "%.400Re", scratch.get()); // enough digits to be exact
        std::string text = buf;
        const auto e = text.find('e');
        std::string mantissa = text.substr(0, e);
        while (mantissa.back() == '0')
            mantissa.pop_back();
        switch (uniform(rng, 0, 3)) {
        case 0:
            mantissa += "000000000000000000001"; // just above
            break;
        case 1:
            if (mantissa.back() > '1') // just below
                --mantissa.back();
            break;
        default:
            break;
        }
        return mantissa + text.substr(e);
    }
    case 1: // long texts
        return digits(rng, uniform(rng, 1, 30)) + "." + digits(rng, uniform(rng, 0, 2000)) + "e" +
               std::to_string(uniform(rng, -600, 600));
    case 2: // the ends of the range: overflow, subnormals, zero
        return digits(rng, uniform(rng, 1, 3)) + "." + digits(rng, uniform(rng, 0, 30)) + "e" +
               std::to_string(coin(rng) ? uniform(rng, 4925, 4935) : uniform(rng, -4975, -4925));
    default: // what users type
        return digits(rng, uniform(rng, 1, 12)) + "." + digits(rng, uniform(rng, 0, 8)) +
               (coin(rng) ? "" : "e" + std::to_string(uniform(rng, -40, 40)));
    }
}

TEST(NumberTextOracle, ReadingRoundsTheDecimalValueOnce) {
    Rng rng(0x5E7);
    oracle::useExtendedRange();
    oracle::Number scratch(66), want(64);
    int mismatches = 0, subnormals = 0, overflows = 0;
    std::vector<std::string> examples;
    for (int k = 0; k < Cases; ++k) {
        const std::string text = drawText(rng, scratch);
        oracle::finishExtended(want, mpfr_strtofr(want, text.c_str(), nullptr, 10, MPFR_RNDN));
        std::string comma = text;
        comma[comma.find('.')] = ',';
        const auto got = TryStrToFloat(comma, ',');
        if (mpfr_inf_p(want)) {
            ++overflows;
            if (got && ++mismatches <= 5)
                examples.push_back(text + ": read, MPFR overflows");
            continue;
        }
        const long double w = mpfr_get_ld(want, MPFR_RNDN);
        if (w != 0 && x87::toExtended(w).biasedExponent() == 0)
            ++subnormals;
        if ((!got || !(oracle::bitsOf(x87::toLongDouble(*got)) == oracle::bitsOf(w))) &&
            ++mismatches <= 5)
            examples.push_back(text.substr(0, 120) + ": " +
                               (got ? oracle::describe(x87::toLongDouble(*got)) : "refused") +
                               ", MPFR " + oracle::describe(w));
    }
    EXPECT_EQ(mismatches, 0) << ::testing::PrintToString(examples);
    EXPECT_GT(subnormals, Cases / 100);
    EXPECT_GT(overflows, Cases / 100);
}

} // namespace
