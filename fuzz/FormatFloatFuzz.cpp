// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// FormatFloat(...) on any finite extended value with any separator:
// the text has the pattern's shape and says what the rules say.
//
// After the separator's byte, ten bytes are the value's bits. Shorter inputs
// (three to nine bytes) aim at the edges where the number of digits changes,
// which random bits almost never reach: the first byte picks a power of ten
// from 10^-10 to 10^49, the next two an offset of up to 512 steps from the
// extended value nearest to it, a fourth byte (if any) the sign.

#include "Fuzz.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int LowestPower = -10;
constexpr int Powers = 60;
constexpr int MostSteps = 512;

long double nearPowerOfTen(const std::uint8_t* data, std::size_t size) {
    const int power = LowestPower + data[0] % Powers;
    const int steps = static_cast<int>((data[1] << 8 | data[2]) % (2 * MostSteps + 1)) - MostSteps;
    long double value = std::strtold(("1e" + std::to_string(power)).c_str(), nullptr);
    for (int k = 0; k < steps; ++k)
        value = std::nextafter(value, HUGE_VALL);
    for (int k = 0; k > steps; --k)
        value = std::nextafter(value, 0.0L);
    return size > 3 && (data[3] & 1) != 0 ? -value : value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::initOnce();
    const fuzz::DecimalSeparator separator = fuzz::takeSeparator(data, size);
    if (size < 3)
        return 0;
    long double value = 0;
    if (size < 10) {
        value = nearPowerOfTen(data, size);
    } else {
        std::uint64_t significand;
        std::uint16_t signExponent;
        std::memcpy(&significand, data, 8);
        std::memcpy(&signExponent, data + 8, 2);
        const unsigned exponent = signExponent & 0x7FFF;
        // Only the encodings the format defines for finite values: the
        // explicit leading bit is set exactly when the exponent is not zero.
        if (exponent == 0x7FFF || ((significand >> 63) != 0) != (exponent != 0))
            return 0;
        std::memcpy(&value, &significand, 8);
        std::memcpy(reinterpret_cast<char*>(&value) + 8, &signExponent, 2);
    }

    char shown[64];
    std::snprintf(shown, sizeof shown, "%La", value);
    const std::string text = ostavel::FormatFloat(x87::toExtended(value), separator);
    FUZZ_CHECK(reference::hasResultShape(text, separator), text + " for " + shown);
    const std::string want = reference::writeTwoDecimals(value, separator);
    FUZZ_CHECK(text == want, text + " for " + shown + ", expected " + want);
    return 0;
}
