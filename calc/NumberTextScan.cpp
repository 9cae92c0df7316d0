// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberTextScan.h"

#include <cstddef>

namespace ostavel::numbertext {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<DecimalParts> scanNumber(std::string_view text, std::string_view separator) {
    DecimalParts parts;
    const std::size_t n = text.size();
    std::size_t i = 0;
    // Moves the shared cursor i past a run of digits and returns the run as a view into text;
    // start is passed by value, so it keeps the old position.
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
    // The separator alone counts as a mantissa: with ',' the text "," passes with both digit runs
    // empty, which decimalToExtended turns into zero, while "e5" is refused.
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
        // The stop keeps the sum from growing without bound; digits still unread then fail the end
        // check, so the text is refused. Leading zeros don't bring the stop nearer.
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

} // namespace ostavel::numbertext
