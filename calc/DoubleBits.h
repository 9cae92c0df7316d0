// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The layout of an IEEE 754 binary64 double, named once, and the one way
// this program looks at a double's bits.

#include <cstdint>
#include <version>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace ostavel::doublebits {

constexpr int FractionWidth = 52;            // stored significand bits
constexpr int Precision = FractionWidth + 1; // with the hidden bit
constexpr int ExponentBias = 1023;
constexpr int MaxBiasedExponent = 0x7FF; // infinities and NaNs
constexpr std::uint64_t SignBit = 0x8000000000000000u;
constexpr std::uint64_t ExponentField = static_cast<std::uint64_t>(MaxBiasedExponent)
                                        << FractionWidth;
constexpr std::uint64_t FractionField = (std::uint64_t{1} << FractionWidth) - 1;
constexpr std::uint64_t HiddenBit = std::uint64_t{1} << FractionWidth;
constexpr std::uint64_t QuietNaNBit = HiddenBit >> 1;

// std::bit_cast where the C++ library has it (some, such as the one of
// Debian's emscripten, do not); the compiler's builtin otherwise.
template <class To, class From> constexpr To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

constexpr std::uint64_t bits(double v) noexcept {
    return bitCast<std::uint64_t>(v);
}
constexpr double fromBits(std::uint64_t b) noexcept {
    return bitCast<double>(b);
}
constexpr int biasedExponent(std::uint64_t b) noexcept {
    return static_cast<int>((b & ExponentField) >> FractionWidth);
}

// A double's fields: the sign, the biased exponent, and the significand with
// its hidden bit where it has one (not for zero and the subnormals).
struct Fields {
    bool negative;
    int biasedExponent;
    std::uint64_t significand;

    // A finite value is significand * 2^lastBitExponent(); exponent 0 holds
    // the subnormals, on the grid of exponent 1.
    constexpr int lastBitExponent() const noexcept {
        return (biasedExponent == 0 ? 1 : biasedExponent) - ExponentBias - FractionWidth;
    }
};

constexpr Fields fields(double v) noexcept {
    const std::uint64_t b = bits(v);
    const int biased = biasedExponent(b);
    return {(b & SignBit) != 0, biased, (b & FractionField) | (biased != 0 ? HiddenBit : 0)};
}

} // namespace ostavel::doublebits
