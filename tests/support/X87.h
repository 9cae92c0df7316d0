// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The x87 unit as a second opinion: on x86-64 with GCC or Clang, long double
// is the 80-bit extended format, and its arithmetic rounds every operation
// once to 64 bits (the precision Linux sets at program start). Tests move
// values between the program's Extended and long double bit for bit.

#include "calc/Extended.h"

#include <cstdint>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "these tests need the x87 80-bit extended format as long double");

namespace x87 {

inline ostavel::Extended toExtended(long double v) {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, &v, 8);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&v) + 8, 2);
    return ostavel::Extended::fromBits((signExponent & 0x8000u) != 0,
                                       static_cast<std::uint16_t>(signExponent & 0x7FFFu),
                                       significand);
}

inline long double toLongDouble(ostavel::Extended e) {
    long double v = 0;
    const std::uint64_t significand = e.significand();
    const auto signExponent =
        static_cast<std::uint16_t>((e.negative() ? 0x8000u : 0u) | e.biasedExponent());
    std::memcpy(&v, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &signExponent, 2);
    return v;
}

} // namespace x87
