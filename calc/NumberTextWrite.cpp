// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a value: its significant digits, then the two-decimal cut or the
// exponent form ("0.00"), or the exact form; and whole numbers.
#include "NumberText.h"
#include "NumberTextDigits.h"
#include "NumberTextUtf8.h"

#include <algorithm>
#include <array>
#include <string>

namespace ostavel {

namespace {

using numbertext::significantDigits;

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

std::string FormatFloat(Extended value, DecimalSeparator separator) {
    if (value.isNaN())
        return "NAN";
    if (value.isInfinite())
        return value.negative() ? "-INF" : "INF";

    const numbertext::SeparatorBytes sep(separator);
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
