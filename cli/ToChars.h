// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// std::to_chars for a double, shortest form, where the C++ library has it;
// elsewhere (the library of Debian's emscripten has it only for integers) a
// stand-in that writes the same text: the fewest significant digits that read
// back as the same double, the nearest such digits to the value, in fixed or
// exponent form, whichever is shorter, fixed on a tie; a whole number in
// fixed form with all its exact digits.

#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000 || defined(OSTAVEL_TO_CHARS_STAND_IN)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#endif

namespace ostavel::cli {

#if !(defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000 || defined(OSTAVEL_TO_CHARS_STAND_IN))

using std::to_chars;

#else

inline std::to_chars_result to_chars(char* first, char* last, double value) {
    std::string text;
    if (value != value) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (value == 0 || value - value != 0) { // zero or infinite
        text = std::signbit(value) ? "-" : "";
        text += value == 0 ? "0" : "inf";
    } else {
        const bool negative = value < 0;
        const double magnitude = negative ? -value : value;
        // Significant digits and the power of ten of the first one.
        std::string digits;
        int exponent = 0;
        for (int precision = 1; precision <= 17; ++precision) {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
            // "d.ddde±xx": the digits without the point, then the exponent.
            std::string candidate(1, buffer[0]);
            const char* p = buffer + 1;
            if (*p == '.')
                for (++p; *p != 'e'; ++p)
                    candidate += *p;
            else
                p = std::strchr(buffer, 'e');
            exponent = std::atoi(p + 1);
            const auto readsBack = [&](const std::string& d, int e) {
                const std::string text =
                    d.substr(0, 1) + "." + d.substr(1) + "e" + std::to_string(e);
                return std::strtod(text.c_str(), nullptr) == magnitude;
            };
            if (readsBack(candidate, exponent)) {
                digits = candidate;
                break;
            }
            // The nearest digits do not read back; at the bottom of a binade the
            // neighbour on the other side of the value still may (its half
            // spacing there is twice as wide).
            const std::string text =
                candidate.substr(0, 1) + "." + candidate.substr(1) + "e" + std::to_string(exponent);
            const bool below = std::strtod(text.c_str(), nullptr) < magnitude;
            std::string other = candidate;
            int otherExponent = exponent;
            if (below) {
                int k = static_cast<int>(other.size()) - 1;
                while (k >= 0 && other[k] == '9')
                    other[k--] = '0';
                if (k < 0) {
                    other.insert(other.begin(), '1');
                    other.pop_back();
                    ++otherExponent;
                } else {
                    ++other[k];
                }
            } else {
                int k = static_cast<int>(other.size()) - 1;
                while (k >= 0 && other[k] == '0')
                    other[k--] = '9';
                --other[k]; // the leading digit is not 0: k >= 0
                if (other[0] == '0') {
                    other.erase(other.begin());
                    other += '9';
                    --otherExponent;
                }
            }
            if (readsBack(other, otherExponent)) {
                digits = other;
                exponent = otherExponent;
                break;
            }
        }
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        const int count = static_cast<int>(digits.size());

        std::string fixed;
        if (exponent >= count - 1) {
            // A whole number: its exact digits, as "%.0f" writes them, not the
            // shortest digits padded with zeros (the length is the same).
            char buffer[320];
            std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
            fixed = buffer;
        } else if (exponent >= 0) {
            fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                    digits.substr(static_cast<std::size_t>(exponent + 1));
        } else {
            fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        std::string scientific = digits.substr(0, 1);
        if (count > 1)
            scientific += "." + digits.substr(1);
        const int shown = exponent < 0 ? -exponent : exponent;
        scientific += exponent < 0 ? "e-" : "e+";
        if (shown < 10)
            scientific += '0';
        scientific += std::to_string(shown);

        text = negative ? "-" : "";
        text += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

#endif

} // namespace ostavel::cli
