// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// StrToFloat on any bytes with any separator: a text either converts, to the
// value its digits say, or raises EConvertError with its message; nothing
// else. TryStrToFloat gives the same answer without the exception.

#include "Fuzz.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::initOnce();
    const fuzz::DecimalSeparator separator = fuzz::takeSeparator(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::optional<long double> converted;
    try {
        converted = x87::toLongDouble(ostavel::StrToFloat(text, separator));
    } catch (const ostavel::EConvertError& error) {
        FUZZ_CHECK(error.Message == "'" + std::string(text) + "' ist kein gültiger Gleitkommawert",
                   error.Message);
    } catch (const std::exception& error) {
        fuzz::fail(__FILE__, __LINE__, "only EConvertError", error.what());
    } catch (...) {
        fuzz::fail(__FILE__, __LINE__, "only EConvertError", "an object of an unknown type");
    }

    const auto tried = ostavel::TryStrToFloat(text, separator);
    FUZZ_CHECK(tried.has_value() == converted.has_value(), std::string(text));
    const auto want = reference::readNumber(text, separator);
    FUZZ_CHECK(want.has_value() == converted.has_value(),
               std::string(text) + (want ? " is a number" : " is no number"));
    if (converted) {
        char got[64], expected[64];
        std::snprintf(got, sizeof got, "%La", *converted);
        std::snprintf(expected, sizeof expected, "%La", *want);
        FUZZ_CHECK(std::memcmp(&*converted, &*want, 10) == 0,
                   std::string(text) + ": " + got + ", expected " + expected);
        const long double again = x87::toLongDouble(*tried);
        FUZZ_CHECK(std::memcmp(&*converted, &again, 10) == 0, std::string(text));
        FUZZ_CHECK(std::isfinite(*converted), std::string(text));
    }
    return 0;
}
