// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// FormatFloat("0.00", ...) on any finite extended value with any separator:
// the text has the pattern's shape and says what the rules say.

#include "Fuzz.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::initOnce();
    const fuzz::DecimalSeparator separator = fuzz::takeSeparator(data, size);
    if (size < 10)
        return 0;
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, data, 8);
    std::memcpy(&signExponent, data + 8, 2);
    const unsigned exponent = signExponent & 0x7FFF;
    // Only the encodings the format defines for finite values: the explicit
    // leading bit is set exactly when the exponent is not zero.
    if (exponent == 0x7FFF || ((significand >> 63) != 0) != (exponent != 0))
        return 0;
    long double value = 0;
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &signExponent, 2);

    char shown[64];
    std::snprintf(shown, sizeof shown, "%La", value);
    const std::string text = ostavel::FormatFloat("0.00", x87::toExtended(value), separator);
    FUZZ_CHECK(reference::hasResultShape(text, separator), text + " for " + shown);
    const std::string want = reference::writeTwoDecimals(value, separator);
    FUZZ_CHECK(text == want, text + " for " + shown + ", expected " + want);
    return 0;
}
