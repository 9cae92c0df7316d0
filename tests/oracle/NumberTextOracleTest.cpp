// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts against MPFR and the C library: reading a text rounds its
// decimal value once to extended (MPFR's mpfr_strtofr with the extended
// range); the exact form of a value is printf's "%.20Le" (glibc's own
// correctly rounded conversion, and MPFR's); "0.00" follows the rules as
// the fuzz reference writes them on long double, and, at the edges where the
// number of digits changes, an exact rational model of the rule on GMP
// integers.

#include "MpfrRounding.h"
#include "tests/support/Random.h"
#include "tests/support/X87.h"

#include "calc/NumberText.h"
#include "tests/support/Reference.h"

#include <gtest/gtest.h>

#include <gmp.h>

#include <cmath>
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
        const std::string got = FormatFloat(v, ',');
        const std::string want = reference::writeTwoDecimals(x87::toLongDouble(v), ',');
        if (got != want && ++mismatches <= 5)
            examples.push_back(oracle::describe(x87::toLongDouble(v)) + ": " + got + ", rules " +
                               want);
    }
    EXPECT_EQ(mismatches, 0) << ::testing::PrintToString(examples);
}

// One GMP integer that frees itself.
class Integer {
public:
    Integer() { mpz_init(v_); }
    ~Integer() { mpz_clear(v_); }
    Integer(const Integer&) = delete;
    Integer& operator=(const Integer&) = delete;
    operator mpz_ptr() { return v_; }
    operator mpz_srcptr() const { return v_; }

private:
    mpz_t v_;
};

// "0.00" by an exact rational model of the rule, in whole numbers: the
// magnitude is n / d; e is the exponent with 10^e <= n/d < 10^(e+1), found
// by comparing n with d * 10^e; D = n/d * 10^(17-e) rounded half to even
// (D = 10^18 is 10^17 with e + 1). Below 10^18 the text is the number of
// hundredths floor(D * 10^(e-15) + 1/2); from there the exponent form of
// floor(D / 1000 + 1/2) (the first dropped digit 5 or more rounds up).
std::string ruleText(Extended v) {
    if (v.isZero())
        return "0,00";
    Integer n, d, p, q, r, t;
    mpz_set_ui(t, static_cast<unsigned long>(v.significand() >> 32));
    mpz_mul_2exp(t, t, 32);
    mpz_add_ui(n, t, static_cast<unsigned long>(v.significand() & 0xFFFFFFFFu));
    const int biased = v.biasedExponent();
    const long binary = (biased == 0 ? 1 : biased) - 16383 - 63;
    mpz_set_ui(d, 1);
    if (binary >= 0)
        mpz_mul_2exp(n, n, static_cast<mp_bitcnt_t>(binary));
    else
        mpz_mul_2exp(d, d, static_cast<mp_bitcnt_t>(-binary));

    const auto compareScaled = [&](long e) { // sign of n/d - 10^e
        mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(e < 0 ? -e : e));
        if (e >= 0) {
            mpz_mul(t, d, p);
            return mpz_cmp(n, t);
        }
        mpz_mul(t, n, p);
        return mpz_cmp(t, d);
    };
    long e = static_cast<long>(mpz_sizeinbase(n, 10)) - static_cast<long>(mpz_sizeinbase(d, 10));
    while (compareScaled(e) < 0)
        --e;
    while (compareScaled(e + 1) >= 0)
        ++e;

    // D = round(n * 10^(17-e) / d), half to even.
    mpz_set(q, n);
    mpz_set(r, d);
    mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(e <= 17 ? 17 - e : e - 17));
    if (e <= 17)
        mpz_mul(q, q, p);
    else
        mpz_mul(r, r, p);
    Integer D, rest;
    mpz_fdiv_qr(D, rest, q, r);
    mpz_mul_2exp(rest, rest, 1);
    const int half = mpz_cmp(rest, r);
    if (half > 0 || (half == 0 && mpz_odd_p(static_cast<mpz_srcptr>(D))))
        mpz_add_ui(D, D, 1);
    mpz_ui_pow_ui(p, 10, 18);
    if (mpz_cmp(D, p) == 0) {
        mpz_ui_pow_ui(D, 10, 17);
        ++e;
    }

    const std::string sign = v.negative() ? "-" : "";
    if (e >= 18) {
        mpz_add_ui(D, D, 500);
        mpz_fdiv_q_ui(D, D, 1000);
        mpz_ui_pow_ui(p, 10, 15);
        if (mpz_cmp(D, p) == 0) {
            mpz_ui_pow_ui(D, 10, 14);
            ++e;
        }
        char buf[32];
        gmp_snprintf(buf, sizeof buf, "%Zd", static_cast<mpz_srcptr>(D));
        std::string head = buf;
        while (head.size() > 1 && head.back() == '0')
            head.pop_back();
        return sign + head.substr(0, 1) + (head.size() > 1 ? "," + head.substr(1) : "") + "E" +
               std::to_string(e);
    }
    // hundredths = floor(D * 10^(e-15) + 1/2) = floor((2 D 10^(e-15) + 1) / 2)
    if (e >= 15) {
        mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(e - 15));
        mpz_mul(D, D, p);
    } else {
        mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(15 - e));
        mpz_mul_2exp(D, D, 1);
        mpz_add(D, D, p);
        mpz_mul_2exp(p, p, 1);
        mpz_fdiv_q(D, D, p);
    }
    if (mpz_sgn(static_cast<mpz_srcptr>(D)) == 0)
        return "0,00";
    char buf[64];
    gmp_snprintf(buf, sizeof buf, "%03Zd", static_cast<mpz_srcptr>(D));
    const std::string cents = buf;
    return sign + cents.substr(0, cents.size() - 2) + "," + cents.substr(cents.size() - 2);
}

// The extended value nearest to a decimal text, by MPFR.
long double nearest(const std::string& text) {
    oracle::Number x(64);
    oracle::finishExtended(x, mpfr_set_str(x, text.c_str(), 10, MPFR_RNDN));
    return mpfr_get_ld(x, MPFR_RNDN);
}

// steps extended values above (or below, if negative) v.
long double stepped(long double v, int steps) {
    for (; steps > 0; --steps)
        v = std::nextafter(v, HUGE_VALL);
    for (; steps < 0; ++steps)
        v = std::nextafter(v, -HUGE_VALL);
    return v;
}

// The values where the number of digits changes: within 64 steps of every
// power of ten from 10^-3 to 10^40, and of the 18-digit rounding points
// (d + 1/2) * 10^(e-17), the 15-digit ones of the exponent form
// (h + 1/2) * 10^(e-14) and the half cents (c + 1/2) / 100.
std::vector<long double> edgeValues(Rng& rng, int draws) {
    std::vector<long double> values;
    for (int k = -3; k <= 40; ++k) {
        const long double power = nearest("1e" + std::to_string(k));
        for (int j = -64; j <= 64; ++j)
            values.push_back(stepped(power, j));
    }
    for (int k = 0; k < draws; ++k) {
        std::string text;
        switch (uniform(rng, 0, 2)) {
        case 0: // an 18-digit point anywhere from 10^-3 to 10^40
            text = std::to_string(100'000'000'000'000'000ULL + rng() % 900'000'000'000'000'000ULL) +
                   ".5e" + std::to_string(uniform(rng, -20, 23));
            break;
        case 1: // a 15-digit point of the exponent form
            text = std::to_string(100'000'000'000'000ULL + rng() % 900'000'000'000'000ULL) + ".5e" +
                   std::to_string(uniform(rng, 4, 26));
            break;
        default: // a half cent, up to 10^17
            text = std::to_string(rng() % 10'000'000'000'000'000'000ULL) + ".5e-2";
            break;
        }
        values.push_back(stepped(nearest(text), uniform(rng, -64, 64)));
    }
    for (std::size_t k = 0, n = values.size(); k < n; ++k)
        values.push_back(-values[k]);
    return values;
}

TEST(NumberTextOracle, AtTheEdgesOfTheDigitCountTextsFollowTheExactModel) {
    Rng rng(0x10E18);
    oracle::useExtendedRange();
    int mismatches = 0, exponentForms = 0, exactMismatches = 0;
    std::vector<std::string> examples;
    for (const long double ld : edgeValues(rng, Cases / 5)) {
        const Extended v = x87::toExtended(ld);
        const std::string got = FormatFloat(v, ',');
        const std::string model = ruleText(v);
        const std::string rules = reference::writeTwoDecimals(ld, ',');
        exponentForms += got.find('E') != std::string::npos;
        if ((got != model || got != rules) && ++mismatches <= 5)
            examples.push_back(oracle::describe(ld) + ": " + got + ", model " + model + ", rules " +
                               rules);
        char glibc[64];
        std::snprintf(glibc, sizeof glibc, "%.20Le", ld);
        if (FormatExtendedExact(v) != glibc && ++exactMismatches <= 5)
            examples.push_back(oracle::describe(ld) + ": " + FormatExtendedExact(v) + ", printf " +
                               glibc);
    }
    EXPECT_EQ(mismatches, 0) << ::testing::PrintToString(examples);
    EXPECT_EQ(exactMismatches, 0) << ::testing::PrintToString(examples);
    EXPECT_GT(exponentForms, Cases / 20);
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
