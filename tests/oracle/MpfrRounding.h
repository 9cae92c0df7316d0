// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two roundings of the computation, written a second time on MPFR: an
// exact result rounded once to the 80-bit extended format, and an extended
// value rounded once more to a double, each with the format's exponent range
// and its subnormals. The tests compare the program's arithmetic with these.

#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace oracle {

// Exponent ranges in MPFR's convention (significand in [1/2, 1)): the largest
// finite value lies below 2^emax, the smallest subnormal is 2^(emin - 1).
inline constexpr mpfr_exp_t ExtendedEmin = -16444; // 2^-16445, smallest subnormal
inline constexpr mpfr_exp_t ExtendedEmax = 16384;
inline constexpr mpfr_exp_t DoubleEmin = -1073; // 2^-1074
inline constexpr mpfr_exp_t DoubleEmax = 1024;

inline void useExtendedRange() {
    mpfr_set_emin(ExtendedEmin);
    mpfr_set_emax(ExtendedEmax);
}

// One MPFR number that frees itself.
class Number {
public:
    explicit Number(mpfr_prec_t precision) { mpfr_init2(v_, precision); }
    ~Number() { mpfr_clear(v_); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;

    mpfr_ptr get() { return v_; }
    mpfr_srcptr get() const { return v_; }
    operator mpfr_ptr() { return v_; }
    operator mpfr_srcptr() const { return v_; }

private:
    mpfr_t v_;
};

// Finishes an operation that MPFR rounded to 64 bits within the extended
// range: overflow to infinity, subnormal results to the bits they keep.
inline void finishExtended(mpfr_ptr y, int ternary) {
    ternary = mpfr_check_range(y, ternary, MPFR_RNDN);
    mpfr_subnormalize(y, ternary, MPFR_RNDN);
}

// dbl: x (64 bits, in the extended range) rounded to nearest even to a
// double, with the double's range. `overflow` tells whether a finite x
// rounded beyond the largest double. Leaves the extended range in force.
inline double roundToDouble(mpfr_srcptr x, bool& overflow) {
    Number y(53);
    // Round the significand first, in the wide range, and let the double's
    // range act on that result with its ternary value: no double rounding.
    int ternary = mpfr_set(y, x, MPFR_RNDN);
    mpfr_set_emin(DoubleEmin);
    mpfr_set_emax(DoubleEmax);
    ternary = mpfr_check_range(y, ternary, MPFR_RNDN);
    mpfr_subnormalize(y, ternary, MPFR_RNDN);
    overflow = mpfr_inf_p(y) && !mpfr_inf_p(x);
    const double d = mpfr_get_d(y, MPFR_RNDN); // exact
    useExtendedRange();
    return d;
}

// The 80 bits of an extended value, for bit-for-bit comparison.
struct ExtendedBits {
    std::uint64_t significand;
    std::uint16_t signExponent;
    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

inline ExtendedBits bitsOf(long double v) {
    ExtendedBits b{};
    std::memcpy(&b.significand, &v, 8);
    std::memcpy(&b.signExponent, reinterpret_cast<const char*>(&v) + 8, 2);
    return b;
}

inline long double extendedFromBits(bool negative, unsigned biasedExponent,
                                    std::uint64_t significand) {
    long double v = 0;
    const auto se = static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | biasedExponent);
    std::memcpy(&v, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &se, 2);
    return v;
}

inline std::uint64_t bitsOf(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, 8);
    return b;
}

inline std::string describe(long double v) {
    char buf[96];
    const ExtendedBits b = bitsOf(v);
    std::snprintf(buf, sizeof buf, "%La [%04x:%016llx]", v, b.signExponent,
                  static_cast<unsigned long long>(b.significand));
    return buf;
}

inline std::string describe(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a [%016llx]", v, static_cast<unsigned long long>(bitsOf(v)));
    return buf;
}

} // namespace oracle
