// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Wide.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace ostavel {

// A whole number of fixed capacity for the exact conversions between
// decimal texts and extended values: enough for the digits a text keeps
// against the power of ten that scales them (NumberTextRead.cpp asserts it
// from its digit bound), and for every extended value with its power of ten.
// Lives on the stack; never allocates.
class BigUnsigned {
public:
    static constexpr std::size_t Capacity = 1800; // 32-bit limbs: 57600 bits

    BigUnsigned() = default;
    BigUnsigned(const BigUnsigned& other) : size_(other.size_) {
        std::copy_n(other.limbs_.begin(), size_, limbs_.begin());
    }
    BigUnsigned& operator=(const BigUnsigned& other) {
        size_ = other.size_;
        std::copy_n(other.limbs_.begin(), size_, limbs_.begin());
        return *this;
    }
    explicit BigUnsigned(std::uint64_t v) {
        while (v != 0) {
            limbs_[size_++] = static_cast<std::uint32_t>(v);
            v >>= 32;
        }
    }

    bool isZero() const { return size_ == 0; }

    std::size_t bitLength() const {
        if (size_ == 0)
            return 0;
        return 32 * size_ - static_cast<std::size_t>(countLeadingZeros(limbs_[size_ - 1]) - 32);
    }

    bool bit(std::size_t k) const {
        const std::size_t limb = k / 32;
        return limb < size_ && ((limbs_[limb] >> (k % 32)) & 1) != 0;
    }

    // this = this * m + add
    void multiplyAdd(std::uint32_t m, std::uint32_t add = 0) {
        std::uint64_t carry = add;
        for (std::size_t k = 0; k < size_; ++k) {
            const std::uint64_t t = static_cast<std::uint64_t>(limbs_[k]) * m + carry;
            limbs_[k] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0)
            push(static_cast<std::uint32_t>(carry));
    }

    void multiplyByPowerOfTen(std::size_t n) {
        static constexpr std::uint32_t Small[10] = {
            1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
        for (; n >= 9 && !isZero(); n -= 9)
            multiplyAdd(Small[9]);
        if (n > 0 && !isZero())
            multiplyAdd(Small[n]);
    }

    void shiftLeft(std::size_t n) {
        if (size_ == 0 || n == 0)
            return;
        const std::size_t limbs = n / 32;
        const unsigned bits = static_cast<unsigned>(n % 32);
        std::size_t newSize = size_ + limbs + (bits != 0 ? 1 : 0);
        grow(newSize);
        for (std::size_t k = newSize; k-- > 0;) {
            std::uint32_t v = 0;
            if (k >= limbs) {
                const std::size_t from = k - limbs;
                if (from < size_)
                    v = bits == 0 ? limbs_[from] : limbs_[from] << bits;
                if (bits != 0 && from >= 1 && from - 1 < size_)
                    v |= limbs_[from - 1] >> (32 - bits);
            }
            limbs_[k] = v;
        }
        size_ = newSize;
        trim();
    }

    void shiftRightOne() {
        for (std::size_t k = 0; k < size_; ++k) {
            limbs_[k] >>= 1;
            if (k + 1 < size_)
                limbs_[k] |= limbs_[k + 1] << 31;
        }
        trim();
    }

    friend int compare(const BigUnsigned& a, const BigUnsigned& b) {
        if (a.size_ != b.size_)
            return a.size_ < b.size_ ? -1 : 1;
        for (std::size_t k = a.size_; k-- > 0;)
            if (a.limbs_[k] != b.limbs_[k])
                return a.limbs_[k] < b.limbs_[k] ? -1 : 1;
        return 0;
    }

    // this -= b, for b <= this.
    void subtract(const BigUnsigned& b) {
        std::uint32_t borrow = 0;
        for (std::size_t k = 0; k < size_; ++k) {
            const std::uint64_t sub =
                static_cast<std::uint64_t>(k < b.size_ ? b.limbs_[k] : 0) + borrow;
            borrow = limbs_[k] < sub ? 1 : 0;
            limbs_[k] = static_cast<std::uint32_t>(limbs_[k] - sub);
        }
        trim();
    }

    // The top 128 bits, leading bit at bit 127, with every lower bit folded
    // into bit 0. The number must not be zero.
    U128 top128() const {
        const std::size_t length = bitLength();
        U128 r;
        for (std::size_t k = 0; k < 128; ++k) {
            const bool b = length >= 1 + k && bit(length - 1 - k);
            r = ostavel::shiftLeft(r, 1);
            r.lo |= b ? 1u : 0u;
        }
        if (length > 128) {
            bool rest = false;
            const std::size_t below = length - 128; // bits 0 .. below-1
            for (std::size_t k = 0; k < below / 32 && !rest; ++k)
                rest = limbs_[k] != 0;
            for (std::size_t k = below / 32 * 32; k < below && !rest; ++k)
                rest = bit(k);
            r.lo |= rest ? 1u : 0u;
        }
        return r;
    }

private:
    void push(std::uint32_t v) {
        grow(size_ + 1);
        limbs_[size_++] = v;
    }
    void grow(std::size_t n) const {
        if (n > Capacity)
            throw CapacityExceeded{};
    }
    void trim() {
        while (size_ > 0 && limbs_[size_ - 1] == 0)
            --size_;
    }

public:
    struct CapacityExceeded {};

private:
    std::array<std::uint32_t, Capacity> limbs_;
    std::size_t size_ = 0;
};

// Divides `remainder` by `divisor`, leaving the remainder in place, for a
// quotient known to be below 2^bits (bits at most 127).
inline U128 divideSmallQuotient(BigUnsigned& remainder, BigUnsigned divisor, unsigned bits) {
    divisor.shiftLeft(bits - 1);
    U128 q;
    for (unsigned k = 0; k < bits; ++k) {
        q = shiftLeft(q, 1);
        if (compare(remainder, divisor) >= 0) {
            remainder.subtract(divisor);
            q.lo |= 1;
        }
        divisor.shiftRightOne();
    }
    return q;
}

} // namespace ostavel
