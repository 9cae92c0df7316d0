// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberText.h"

#include "BigUnsigned.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace ostavel {

namespace {

// Writes the UTF-8 of one code point into out (room for 4 bytes); returns the
// number of bytes. An invalid code point gives U+FFFD.
std::size_t encodeUtf8(char32_t c, char* out) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// The separator's UTF-8 bytes, without allocating.
struct SeparatorBytes {
    std::array<char, 4> bytes{};
    std::size_t size;

    explicit SeparatorBytes(char32_t c) : size(encodeUtf8(c, bytes.data())) {}
    std::string_view view() const { return {bytes.data(), size}; }
};

} // namespace

std::string Utf8(char32_t c) {
    const SeparatorBytes bytes(c);
    return std::string(bytes.view());
}

std::optional<char32_t> SingleCharacter(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    const auto b0 = static_cast<unsigned char>(text[0]);
    std::size_t length;
    char32_t c;
    if (b0 < 0x80) {
        length = 1;
        c = b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() != length)
        return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        if ((b & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000) || c > 0x10FFFF ||
        (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return c;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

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
// is taken to 66 or 67 bits, and the remainder says whether more follows.
Extended quotientToExtended(BigUnsigned& numerator, BigUnsigned& denominator) {
    const long long shift = 66 + static_cast<long long>(denominator.bitLength()) -
                            static_cast<long long>(numerator.bitLength());
    if (shift >= 0)
        numerator.shiftLeft(static_cast<std::size_t>(shift));
    else
        denominator.shiftLeft(static_cast<std::size_t>(-shift));
    const U128 q = divideSmallQuotient(numerator, denominator, 68);
    const int leading = countLeadingZeros(q);
    U128 significand = shiftLeft(q, static_cast<unsigned>(leading));
    significand.lo |= numerator.isZero() ? 0u : 1u;
    return detail::roundToExtended(false, 127 - leading - static_cast<int>(shift), significand.hi,
                                   significand.lo);
}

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

    if (digits <= 19 && power >= -17 && power <= 19) {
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
            return detail::roundToExtended(false, 127 - leading, top.hi, top.lo);
        }
        // whole * 2^64 / scale with whole's leading bit at bit 63: more than
        // 70 quotient bits, as scale is at most 10^17; the remainder says
        // whether more follows.
        const int wholeShift = countLeadingZeros(whole);
        std::uint64_t remainder = 0;
        const U128 q = divideWide(U128{whole << wholeShift, 0}, scale, remainder);
        const int leading = countLeadingZeros(q);
        U128 significand = shiftLeft(q, static_cast<unsigned>(leading));
        significand.lo |= remainder != 0 ? 1u : 0u;
        return detail::roundToExtended(false, 127 - leading - 64 - wholeShift, significand.hi,
                                       significand.lo);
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
        value = detail::roundToExtended(false, static_cast<int>(number.bitLength()) - 1, top.hi,
                                        top.lo);
    } else {
        BigUnsigned divisor(1);
        divisor.multiplyByPowerOfTen(static_cast<std::size_t>(-power));
        value = quotientToExtended(number, divisor);
    }
    if (value.isInfinite())
        return std::nullopt;
    return value;
}

} // namespace

namespace {

// The exponent's digits are taken only while the exponent read so far is
// below this; a digit left over then makes the text invalid.
constexpr long long ExponentDigitsStop = 500;

// A number text taken apart: its sign, its digits before and after the
// separator, and its exponent.
struct DecimalParts {
    bool negative = false;
    std::string_view intDigits;
    std::string_view fracDigits;
    long long exponent = 0;
};

// Scanning: spaces, one sign, digits, the separator and digits, an exponent,
// spaces, and nothing else; nothing where the text is not a number.
std::optional<DecimalParts> scanNumber(std::string_view text, std::string_view separator) {
    DecimalParts parts;
    const std::size_t n = text.size();
    std::size_t i = 0;
    const auto digitsFrom = [&](std::size_t start) {
        while (i < n && isDigit(text[i]))
            ++i;
        return text.substr(start, i - start);
    };

    while (i < n && text[i] == ' ')
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    parts.intDigits = digitsFrom(i);
    bool tookMantissa = !parts.intDigits.empty();
    if (text.substr(i).starts_with(separator)) {
        i += separator.size();
        tookMantissa = true;
        parts.fracDigits = digitsFrom(i);
    }
    if (!tookMantissa)
        return std::nullopt;

    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        while (i < n && isDigit(text[i]) && parts.exponent < ExponentDigitsStop) {
            parts.exponent = parts.exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (exponentNegative)
            parts.exponent = -parts.exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return std::nullopt;
    return parts;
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
    const SeparatorBytes sep(separator);
    const auto parts = scanNumber(text, sep.view());
    if (!parts)
        return std::nullopt;
    return partsToExtended(*parts);
}

Extended StrToFloat(std::string_view text, DecimalSeparator separator) {
    if (auto value = TryStrToFloat(text, separator))
        return *value;
    throw EConvertError("'" + std::string(text) + "' ist kein gültiger Gleitkommawert");
}

namespace {

// Adds one unit in the last place of a run of decimal digits; true when the
// carry runs out of the front (all nines became zeros).
bool incrementDigits(char* first, char* last) {
    while (last != first) {
        --last;
        if (*last != '9') {
            ++*last;
            return false;
        }
        *last = '0';
    }
    return true;
}

} // namespace

namespace {

// 10^n for n up to 38, the largest below 2^128.
constexpr U128 powerOfTen(std::size_t n) {
    U128 p{0, 1};
    for (std::size_t k = 0; k < n; ++k)
        p = shiftLeft(p, 3) + shiftLeft(p, 1);
    return p;
}

// The largest power of ten below 2^64: 10^19.
constexpr int MaxU64PowerOfTen = 19;

// log10(2) in 32-bit fixed point, rounded down: 1292913986 / 2^32 lies less
// than 1.2e-10 below log10(2).
constexpr long long Log10Of2Fixed32 = 1292913986;

// A first guess at the decimal exponent e of a magnitude m with 2^top <= m <
// 2^(top+1), in integers only: est = floor(top * Log10Of2Fixed32 / 2^32).
// With f = floor(top * log10 2): e is f or f + 1. For top >= 0 the fixed
// point is below top * log10 2 by less than 2e-6, so est is f or f - 1; for
// top < 0 it is above, so est >= f. Either way est >= e - 2, which is all the
// exact decision needs (it bounds the first quotient); est decides nothing.
constexpr int decimalExponentEstimate(int top) {
    return static_cast<int>((static_cast<long long>(top) * Log10Of2Fixed32) >> 32);
}

// The width of the quotient t below for a guess up to two below the exponent:
// t < 10^(Count+2) < 2^(4 * (Count+3)).
template <std::size_t Count> constexpr unsigned QuotientBits = 4 * (Count + 3);

// The first `count` significant digits of a finite nonzero magnitude,
// correctly rounded (an exact tie to the even last digit), and the decimal
// exponent of the first: magnitude ~ d0.d1d2... * 10^exponent.
//
// The exponent is decided exactly, with no floating-point estimate in the
// decision. With m the magnitude, s = e - Count + 1 and t = floor(m / 10^s),
// and since floor(x) >= N exactly when x >= N for a whole number N:
//
//   t >= 10^(Count-1)  <=>  m >= 10^e,
//   t <  10^Count      <=>  m <  10^(e+1).
//
// So the loop below stops only at the e with 10^e <= m < 10^(e+1). Only then
// is t rounded, to q = round(m / 10^s), half to even; 10^(Count-1) <= q <=
// 10^Count. q = 10^Count means the rounding carried into a new digit: the
// Count-digit value is 10^(e+1), written 100...0 with the exponent e + 1.
// (Deciding the exponent from the rounded q instead accepts a q that rounding
// at the next coarser place carried up to 10^(Count-1), as for 10^18 - 2.5.)
template <std::size_t Count>
int significantDigits(Extended magnitude, std::array<char, Count>& digits) {
    const int biased = magnitude.biasedExponent();
    const std::uint64_t significand = magnitude.significand();
    // magnitude = significand * 2^binary, exactly, and its leading bit is
    // 2^top: 2^top <= m < 2^(top+1).
    const int binary = (biased == 0 ? 1 : biased) - Extended::ExponentBias - 63;
    const int top = binary + 63 - countLeadingZeros(significand);
    int exponent = decimalExponentEstimate(top);

    const U128 upper = powerOfTen(Count);
    const U128 lower = powerOfTen(Count - 1);

    for (;;) {
        // truncated = t = floor(magnitude / 10^scale), and how the rest compares with half
        // of 10^scale: below (-1), equal (0) or above (1).
        const int scale = exponent - static_cast<int>(Count) + 1;
        U128 truncated;
        int restAgainstHalf;
        if (scale <= 0 && -scale <= MaxU64PowerOfTen && binary <= 0 && -binary < 128) {
            // Values near 1, the ones shown: significand * 10^-scale fits 128
            // bits (10^19 < 2^64), and the division by 2^-binary is a shift.
            const U128 product = multiplyWide(significand, powerOfTen(-scale).lo);
            const auto shift = static_cast<unsigned>(-binary);
            truncated = shiftRight(product, shift);
            if (shift == 0) {
                restAgainstHalf = -1;
            } else {
                const U128 remainder = product - shiftLeft(truncated, shift);
                const U128 half = shiftLeft(U128{0, 1}, shift - 1);
                restAgainstHalf = remainder < half ? -1 : remainder == half ? 0 : 1;
            }
        } else {
            BigUnsigned numerator(significand), denominator(1);
            if (binary >= 0)
                numerator.shiftLeft(static_cast<std::size_t>(binary));
            else
                denominator.shiftLeft(static_cast<std::size_t>(-binary));
            if (scale >= 0)
                denominator.multiplyByPowerOfTen(static_cast<std::size_t>(scale));
            else
                numerator.multiplyByPowerOfTen(static_cast<std::size_t>(-scale));
            // The estimate is at most two below the exponent, so t < 10^(Count+2).
            truncated = divideSmallQuotient(numerator, denominator, QuotientBits<Count>);
            numerator.shiftLeft(1); // twice the remainder against the divisor
            restAgainstHalf = compare(numerator, denominator);
        }
        if (truncated >= upper) {
            ++exponent;
            continue;
        }
        if (truncated < lower) {
            --exponent;
            continue;
        }
        U128 q = truncated;
        if (restAgainstHalf > 0 || (restAgainstHalf == 0 && (q.lo & 1) != 0))
            q = q + U128{0, 1};
        if (q == upper) {
            q = lower;
            ++exponent;
        }
        for (std::size_t k = Count; k-- > 0;) {
            // q % 10 and q / 10 in 32-bit pieces
            std::uint64_t rest = 0;
            std::uint32_t parts[4] = {
                static_cast<std::uint32_t>(q.hi >> 32), static_cast<std::uint32_t>(q.hi),
                static_cast<std::uint32_t>(q.lo >> 32), static_cast<std::uint32_t>(q.lo)};
            for (auto& part : parts) {
                const std::uint64_t t = (rest << 32) | part;
                part = static_cast<std::uint32_t>(t / 10);
                rest = t % 10;
            }
            q = {(static_cast<std::uint64_t>(parts[0]) << 32) | parts[1],
                 (static_cast<std::uint64_t>(parts[2]) << 32) | parts[3]};
            digits[k] = static_cast<char>('0' + rest);
        }
        return exponent;
    }
}

} // namespace

namespace {

// "0.00" writes a value from its first SignificantDigits digits, correctly
// rounded; past MaxIntegerDigits digits before the point it switches to the
// exponent form, which keeps at most ExponentFormDigits of them.
constexpr int SignificantDigits = 18;
constexpr int MaxIntegerDigits = 18;
constexpr int ExponentFormDigits = 15;
constexpr int Decimals = 2;

using RoundedDigits = std::array<char, SignificantDigits>;

// Digits: the magnitude to SignificantDigits digits, and the decimal exponent
// of the first (magnitude ~ d0.d1d2... * 10^exponent; 0 for zero).
int roundedDigits(Extended magnitude, RoundedDigits& digits) {
    if (magnitude.isZero()) {
        digits.fill('0');
        return 0;
    }
    return significantDigits(magnitude, digits);
}

// The exponent form: the first digit, the separator and the further digits
// of the first ExponentFormDigits (cut by the same rule, trailing zeros
// dropped) where there are any, then 'E' and the power of ten.
std::string exponentForm(const RoundedDigits& digits, int exponent, bool negative,
                         std::string_view separator) {
    std::array<char, ExponentFormDigits> head;
    std::copy(digits.begin(), digits.begin() + ExponentFormDigits, head.begin());
    if (digits[ExponentFormDigits] >= '5' &&
        incrementDigits(head.data(), head.data() + head.size())) {
        head.fill('0');
        head[0] = '1';
        ++exponent;
    }
    std::size_t used = head.size();
    while (used > 1 && head[used - 1] == '0')
        --used;
    std::string out;
    if (negative)
        out += '-';
    out += head[0];
    if (used > 1) {
        out += separator;
        out.append(head.data() + 1, used - 1);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
}

// The two-decimal cut: the kept digits, which read as one whole number are
// the magnitude times 100. The first dropped digit decides, 5 or more rounds
// away from zero; where the rounded digits end before the second decimal,
// zeros stand in for the rest.
struct Cents {
    std::array<char, SignificantDigits + Decimals + 1> digits; // one more for a carry
    std::size_t length = 0;
    std::string_view view() const { return {digits.data(), length}; }
};

Cents cutToCents(const RoundedDigits& digits, int exponent, bool zero) {
    Cents cents;
    const int kept = exponent + 1 + Decimals; // integer digits and the decimals
    if (zero || kept < 0) {
        cents.digits[0] = '0';
        cents.length = 1;
    } else if (kept == 0) {
        cents.digits[0] = digits[0] >= '5' ? '1' : '0';
        cents.length = 1;
    } else if (kept >= SignificantDigits) {
        std::copy(digits.begin(), digits.end(), cents.digits.begin());
        std::fill(cents.digits.begin() + SignificantDigits, cents.digits.begin() + kept, '0');
        cents.length = static_cast<std::size_t>(kept);
    } else {
        cents.digits[0] = '0'; // room for a carry out of the front
        std::copy(digits.begin(), digits.begin() + kept, cents.digits.begin() + 1);
        cents.length = static_cast<std::size_t>(kept) + 1;
        if (digits[static_cast<std::size_t>(kept)] >= '5')
            incrementDigits(cents.digits.data(), cents.digits.data() + cents.length);
    }
    return cents;
}

// The plain form of the cut: sign, integer digits (at least a '0'), the
// separator, two decimals; a value that comes out as zero has no sign.
std::string twoDecimalForm(std::string_view cents, bool negative, std::string_view separator) {
    const std::size_t first = std::min(cents.find_first_not_of('0'), cents.size());
    if (first == cents.size())
        return "0" + std::string(separator) + std::string(Decimals, '0');
    const std::string_view significant = cents.substr(first);
    std::string out;
    if (negative)
        out += '-';
    if (significant.size() <= Decimals)
        out += '0';
    else
        out += significant.substr(0, significant.size() - Decimals);
    out += separator;
    if (significant.size() < Decimals)
        out.append(Decimals - significant.size(), '0');
    out += significant.substr(significant.size() >= Decimals ? significant.size() - Decimals : 0);
    return out;
}

} // namespace

std::string FormatFloat(std::string_view format, Extended value, DecimalSeparator separator) {
    if (format != "0.00")
        throw std::invalid_argument("FormatFloat: only the pattern \"0.00\" is supported");
    if (value.isNaN())
        return "NAN";
    if (value.isInfinite())
        return value.negative() ? "-INF" : "INF";

    const SeparatorBytes sep(separator);
    const bool negative = value.negative();
    const Extended magnitude = negative ? -value : value;
    RoundedDigits digits;
    const int exponent = roundedDigits(magnitude, digits);
    if (!magnitude.isZero() && exponent >= MaxIntegerDigits)
        return exponentForm(digits, exponent, negative, sep.view());
    return twoDecimalForm(cutToCents(digits, exponent, magnitude.isZero()).view(), negative,
                          sep.view());
}

std::string FormatExtendedExact(Extended value) {
    const bool negative = value.negative();
    if (value.isNaN())
        return negative ? "-nan" : "nan";
    if (value.isInfinite())
        return negative ? "-inf" : "inf";
    std::array<char, 21> digits;
    int exponent = 0;
    if (value.isZero())
        digits.fill('0');
    else
        exponent = significantDigits(negative ? -value : value, digits);
    std::string out;
    if (negative)
        out += '-';
    out += digits[0];
    out += '.';
    out.append(digits.data() + 1, digits.size() - 1);
    out += exponent < 0 ? "e-" : "e+";
    const std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    if (power.size() < 2)
        out += '0';
    out += power;
    return out;
}

std::string IntToStr(long long value) {
    return std::to_string(value);
}

} // namespace ostavel
