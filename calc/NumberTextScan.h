// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Scanning a number text: taking it apart, before any value is worked out.

#include <optional>
#include <string_view>

namespace ostavel::numbertext {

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
std::optional<DecimalParts> scanNumber(std::string_view text, std::string_view separator);

} // namespace ostavel::numbertext
