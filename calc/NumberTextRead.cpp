// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a number text: scanning it, then its decimal value rounded once to
// extended.
#include "BigUnsigned.h"
#include "NumberText.h"
#include "NumberTextScan.h"
#include "NumberTextUtf8.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace ostavel {

namespace {

using numbertext::DecimalParts;

// A text may carry any number of digits. Rounding to extended needs only as
// many as the longest exact decimal expansion of a point halfway between two
// extended values (about 11500 for the smallest subnormals): past that, the
// dropped digits only tell whether the value lies above the kept ones, which
// one extra nonzero digit says just as well.
constexpr std::size_t KeptDigits = 11600;

// Decimal powers beyond these make any number of kept digits too large for
// extended (above 1.19e4932), or smaller than half its least subnormal
// (1.8e-4951), which is zero.
constexpr long long TooLargePower = 4933;
constexpr long long ZeroPower = -4951;

// The quotient of two whole numbers rounded once to extended: the quotient
// is taken to QuotientBits or one more (the 64 kept, the rounding bit and
// one to spare), below 2^QuotientLimitBits, and the remainder says whether
// more follows.
constexpr long long QuotientBits = 66;
constexpr unsigned QuotientLimitBits = 68;

// The largest number a conversion builds is the divisor 10^n of the most
// kept digits at the smallest power, n = KeptDigits + 1 - ZeroPower, shifted
// up by QuotientBits; a limb more for a carry. log2(10) < 3.3219280949.
constexpr unsigned long long bitsOfPowerOfTen(unsigned long long n) {
    return n * 33219280949ULL / 10000000000ULL + 1;
}
static_assert(BigUnsigned::Capacity * 32 >=
                  bitsOfPowerOfTen(KeptDigits + 1 + static_cast<unsigned long long>(-ZeroPower)) +
                      QuotientBits + 32,
              "BigUnsigned must hold the divisor of the longest text's smallest power");

Extended quotientToExtended(BigUnsigned& numerator, BigUnsigned& denominator) {
    const long long shift = QuotientBits + static_cast<long long>(denominator.bitLength()) -
                            static_cast<long long>(numerator.bitLength());
    if (shift >= 0)
        numerator.shiftLeft(static_cast<std::size_t>(shift));
    else
        denominator.shiftLeft(static_cast<std::size_t>(-shift));
    const U128 q = divideSmallQuotient(numerator, denominator, QuotientLimitBits);
    const int leading = countLeadingZeros(q);
    U128 significand = shiftLeft(q, static_cast<unsigned>(leading));
    significand.lo |= numerator.isZero() ? 0u : 1u;
    return detail::roundToExtended(false, 127 - leading - static_cast<int>(shift), significand);
}

// Short texts, the ones typed, take a fast path in 64- and 128-bit
// arithmetic: up to ShortTextDigits digits fit 64 bits (10^19 - 1 < 2^64),
// so does 10^ShortTextMaxPower, and dividing a 64-bit whole number shifted
// up by 64 bits by at most 10^-ShortTextMinPower (< 2^57) leaves more than
// 70 quotient bits, enough to round to 64.
constexpr long long ShortTextDigits = 19;
constexpr long long ShortTextMaxPower = 19;
constexpr long long ShortTextMinPower = -17;

// The digits, read as one whole number, times 10^power, rounded once to
// extended; nothing if that is too large for extended.
std::optional<Extended> decimalToExtended(std::string_view intDigits, std::string_view fracDigits,
                                          long long power) {
    const std::size_t total = intDigits.size() + fracDigits.size();
    auto digitAt = [&](std::size_t k) {
        return k < intDigits.size() ? intDigits[k] : fracDigits[k - intDigits.size()];
    };
    std::size_t first = 0;
    while (first < total && digitAt(first) == '0')
        ++first;
    if (first == total)
        return Extended();
    std::size_t last = total; // trailing zeros only scale
    while (digitAt(last - 1) == '0')
        --last;
    power += static_cast<long long>(total - last);

    const std::size_t significant = last - first;
    const std::size_t kept = std::min(significant, KeptDigits);
    power += static_cast<long long>(significant - kept);
    // Dropped digits that are not all zero act as one more digit 1.
    bool sticky = false;
    for (std::size_t k = first + kept; k < last && !sticky; ++k)
        sticky = digitAt(k) != '0';
    const long long digits = static_cast<long long>(kept) + (sticky ? 1 : 0);
    if (sticky)
        --power;
    if (digits - 1 + power >= TooLargePower)
        return std::nullopt;
    if (digits + power <= ZeroPower)
        return Extended();

    if (digits <= ShortTextDigits && power >= ShortTextMinPower && power <= ShortTextMaxPower) {
        // Short texts, the ones typed: the digits and the power of ten fit
        // 64 bits each, and 128-bit arithmetic gives the exact value.
        std::uint64_t whole = 0;
        for (std::size_t k = first; k < first + kept; ++k)
            whole = whole * 10 + static_cast<std::uint64_t>(digitAt(k) - '0');
        if (sticky)
            whole = whole * 10 + 1;
        std::uint64_t scale = 1;
        for (long long k = power < 0 ? -power : power; k > 0; --k)
            scale *= 10;
        if (power >= 0) {
            const U128 product = multiplyWide(whole, scale);
            const int leading = countLeadingZeros(product);
            const U128 top = shiftLeft(product, static_cast<unsigned>(leading));
            return detail::roundToExtended(false, 127 - leading, top);
        }
        // whole * 2^64 / scale with whole's leading bit at bit 63: more than
        // 70 quotient bits (see ShortTextMinPower); the remainder says
        // whether more follows.
        const int wholeShift = countLeadingZeros(whole);
        std::uint64_t remainder = 0;
        const U128 q = divideWide(U128{whole << wholeShift, 0}, scale, remainder);
        const int leading = countLeadingZeros(q);
        U128 significand = shiftLeft(q, static_cast<unsigned>(leading));
        significand.lo |= remainder != 0 ? 1u : 0u;
        return detail::roundToExtended(false, 127 - leading - 64 - wholeShift, significand);
    }

    BigUnsigned number;
    std::uint32_t chunk = 0;
    std::uint32_t scale = 1;
    auto take = [&](std::uint32_t digit) {
        chunk = chunk * 10 + digit;
        scale *= 10;
        if (scale == 1000000000) {
            number.multiplyAdd(scale, chunk);
            chunk = 0;
            scale = 1;
        }
    };
    for (std::size_t k = first; k < first + kept; ++k)
        take(static_cast<std::uint32_t>(digitAt(k) - '0'));
    if (sticky)
        take(1);
    if (scale > 1)
        number.multiplyAdd(scale, chunk);

    Extended value;
    if (power >= 0) {
        number.multiplyByPowerOfTen(static_cast<std::size_t>(power));
        const U128 top = number.top128();
        value = detail::roundToExtended(false, static_cast<int>(number.bitLength()) - 1, top);
    } else {
        BigUnsigned divisor(1);
        divisor.multiplyByPowerOfTen(static_cast<std::size_t>(-power));
        value = quotientToExtended(number, divisor);
    }
    if (value.isInfinite())
        return std::nullopt;
    return value;
}

// Conversion: the parts' value rounded once to extended; nothing where it is
// too large for extended.
std::optional<Extended> partsToExtended(const DecimalParts& parts) {
    const long long power = parts.exponent - static_cast<long long>(parts.fracDigits.size());
    const auto magnitude = decimalToExtended(parts.intDigits, parts.fracDigits, power);
    if (!magnitude)
        return std::nullopt;
    return parts.negative ? -*magnitude : *magnitude;
}

} // namespace

std::optional<Extended> TryStrToFloat(std::string_view text, DecimalSeparator separator) {
    const numbertext::SeparatorBytes sep(separator);
    const auto parts = numbertext::scanNumber(text, sep.view());
    if (!parts)
        return std::nullopt;
    return partsToExtended(*parts);
}

Extended StrToFloat(std::string_view text, DecimalSeparator separator) {
    if (auto value = TryStrToFloat(text, separator))
        return *value;
    throw EConvertError("'" + std::string(text) + "' ist kein gültiger Gleitkommawert");
}

} // namespace ostavel
