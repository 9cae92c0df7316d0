// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// UTF-8 for the number texts: the separator's bytes.

#include <array>
#include <cstddef>
#include <string_view>

namespace ostavel::numbertext {

// Writes the UTF-8 of one code point into out (room for 4 bytes); returns the
// number of bytes. An invalid code point gives U+FFFD.
std::size_t encodeUtf8(char32_t c, char* out);

// The separator's UTF-8 bytes, without allocating.
struct SeparatorBytes {
    std::array<char, 4> bytes{};
    std::size_t size;

    explicit SeparatorBytes(char32_t c) : size(encodeUtf8(c, bytes.data())) {}
    std::string_view view() const { return {bytes.data(), size}; }
};

} // namespace ostavel::numbertext
