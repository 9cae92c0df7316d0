// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz targets share besides the rules they hold the program to
// (tests/support/Reference.h): the failure report that stops a fuzzer, the
// start-up settings, and the separator an input chooses.

#include "calc/FloatEnvironment.h"
#include "tests/support/Reference.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

using ostavel::DecimalSeparator;

[[noreturn]] inline void fail(const char* file, int line, const char* what,
                              const std::string& detail) {
    std::fprintf(stderr, "%s:%d: property violated: %s\n  %s\n", file, line, what, detail.c_str());
    std::abort();
}

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::fail(__FILE__, __LINE__, #condition, (detail));                                \
    } while (false)

// Once per process: the floating-point settings the program starts with.
inline void initOnce() {
    static const bool done = [] {
        ostavel::InitFloatEnvironment();
        return true;
    }();
    (void)done;
}

// The first byte of an input chooses the decimal separator: one of the
// separators worth trying (the usual ones, characters the grammar uses
// itself, multi-byte ones), or with 0xF0..0xFF any code point from the next
// three bytes, invalid ones included.
inline DecimalSeparator takeSeparator(const std::uint8_t*& data, std::size_t& size) {
    static constexpr std::array<DecimalSeparator, 16> usual = {
        U',', U'.',  U' ',  U'+',      U'-',      U'e',      U'E',      U'0',
        U'9', U'\t', U'\'', U'\u00A0', U'\u066B', U'\u2019', U'\u00B7', U'\U0001F4B6'};
    if (size == 0)
        return U',';
    const std::uint8_t first = data[0];
    ++data;
    --size;
    if (first < 0xF0 || size < 3)
        return usual[first % usual.size()];
    const DecimalSeparator c = (static_cast<DecimalSeparator>(first & 0x0F) << 24) |
                               (static_cast<DecimalSeparator>(data[0]) << 16) |
                               (static_cast<DecimalSeparator>(data[1]) << 8) | data[2];
    data += 3;
    size -= 3;
    return c;
}

} // namespace fuzz
