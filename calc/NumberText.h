// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Made in stages, a file each: NumberTextUtf8 (the separator's bytes, one
// character), NumberTextScan (taking a text apart), NumberTextRead (its value
// rounded once to extended), NumberTextDigits (a value's significant digits
// and exponent, decided exactly), NumberTextWrite (the two-decimal cut, the
// exponent form, the exact form). All of it is integer arithmetic: no
// floating-point approximation decides a digit or a branch.

#include "Exceptions.h"
#include "Extended.h"

#include <optional>
#include <string>
#include <string_view>

namespace ostavel {

// The decimal separator is one character, a Unicode code point; texts are UTF-8.
using DecimalSeparator = char32_t;

// UTF-8 of one code point (an invalid code point gives U+FFFD).
std::string Utf8(char32_t c);

// The code point if the text is exactly one well-formed UTF-8 character.
std::optional<char32_t> SingleCharacter(std::string_view text);

// Reads a number text: spaces, one sign, digits, the separator and digits, an
// exponent, spaces, nothing else. The value is the decimal number rounded once
// to extended. A text that is not a number, or a number too large for
// extended, raises EConvertError.
Extended StrToFloat(std::string_view text, DecimalSeparator separator);

// Like StrToFloat, but reports failure by the result instead of an exception.
std::optional<Extended> TryStrToFloat(std::string_view text, DecimalSeparator separator);

// Writes a value by the format pattern "0.00", the one pattern the program
// uses: two decimals, the cut decided by the first dropped digit of the
// value's 18 significant digits, exponent form past 18 integer digits.
std::string FormatFloat(Extended value, DecimalSeparator separator);

// The exact form of a value, as printf's "%.20Le" writes it: 21 significant
// digits, correctly rounded, '.' as the point, then 'e', the exponent's sign
// and at least two digits, e.g. "5.02298044359099549180e+00".
std::string FormatExtendedExact(Extended value);

// Decimal digits of a whole number, '-' in front of a negative one.
std::string IntToStr(long long value);

} // namespace ostavel
