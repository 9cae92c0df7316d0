// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>

namespace ostavel {

// An unsigned 128-bit number as two halves, for the exact products and the
// rounding of the extended arithmetic. Only the 64 x 64 -> 128-bit product
// uses a compiler's own 128-bit type, where there is one.
struct U128 {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    friend constexpr bool operator==(U128, U128) = default;
    friend constexpr bool operator<(U128 a, U128 b) {
        return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
    }
    friend constexpr bool operator>=(U128 a, U128 b) { return !(a < b); }
    constexpr bool isZero() const { return (hi | lo) == 0; }
};

constexpr U128 operator+(U128 a, U128 b) {
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
}

constexpr U128 operator-(U128 a, U128 b) {
    return {a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo};
}

constexpr U128 shiftLeft(U128 a, unsigned n) {
    if (n == 0)
        return a;
    if (n >= 128)
        return {};
    if (n >= 64)
        return {a.lo << (n - 64), 0};
    return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
}

constexpr U128 shiftRight(U128 a, unsigned n) {
    if (n == 0)
        return a;
    if (n >= 128)
        return {};
    if (n >= 64)
        return {0, a.hi >> (n - 64)};
    return {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
}

// Shifts right; the bits shifted out leave a 1 in the lowest bit if any of
// them was set, so that rounding still sees them.
constexpr U128 shiftRightSticky(U128 a, unsigned n) {
    if (n == 0)
        return a;
    if (n >= 128)
        return {0, a.isZero() ? 0u : 1u};
    U128 r;
    std::uint64_t lost;
    if (n >= 64) {
        r = {0, n == 64 ? a.hi : a.hi >> (n - 64)};
        lost = a.lo | (n == 64 ? 0 : a.hi << (128 - n));
    } else {
        r = {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
        lost = a.lo << (64 - n);
    }
    r.lo |= lost != 0 ? 1u : 0u;
    return r;
}

// 64 for zero.
constexpr int countLeadingZeros(std::uint64_t v) {
    return std::countl_zero(v);
}

constexpr int countLeadingZeros(U128 v) {
    return v.hi != 0 ? countLeadingZeros(v.hi) : 64 + countLeadingZeros(v.lo);
}

// The exact product of two 64-bit numbers.
inline U128 multiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Native;
    const Native p = static_cast<Native>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    const std::uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
#endif
}

// n / d and n % d, for d not zero.
inline U128 divideWide(U128 n, std::uint64_t d, std::uint64_t& remainder) {
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Native;
    const Native value = (static_cast<Native>(n.hi) << 64) | n.lo;
    remainder = static_cast<std::uint64_t>(value % d);
    const Native q = value / d;
    return {static_cast<std::uint64_t>(q >> 64), static_cast<std::uint64_t>(q)};
#else
    U128 q;
    std::uint64_t r = 0;
    for (int k = 127; k >= 0; --k) {
        const bool carry = (r >> 63) != 0;
        r = (r << 1) | ((k >= 64 ? n.hi >> (k - 64) : n.lo >> k) & 1);
        q = shiftLeft(q, 1);
        if (carry || r >= d) {
            r -= d;
            q.lo |= 1;
        }
    }
    remainder = r;
    return q;
#endif
}

} // namespace ostavel
